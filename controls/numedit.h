#pragma once
// The numeric edit: keeps a signed decimal number as a short raw text and draws it itself; digits are
// only ever appended at the end, like a calculator, and a change counts once it is confirmed with Enter.
#include "controls/combolink.h"

#include <QBasicTimer>
#include <QColor>
#include <QPointer>
#include <QWidget>

class TKComboBox;

class TNumEdit : public QWidget, public TComboLinkedField
{
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    int IntegerLength() const { return FIntegerLength; }
    void SetIntegerLength(int ArgLength);
    int DecimalLength() const { return FDecimalLength; }
    void SetDecimalLength(int ArgLength);
    bool Minus() const { return FMinus; }
    void SetMinus(bool ArgOn);
    bool Comma() const { return FComma; }
    void SetComma(bool ArgOn);
    bool ZeroFixed() const { return FZeroFixed; }
    void SetZeroFixed(bool ArgOn);

    bool ZeroDisp = true;
    bool IntegerFixed = false;
    bool DecimalFixed = false;
    QString LeftMark;
    QString RightMark;
    Qt::Alignment Alignment = Qt::AlignRight;
    Qt::Alignment VertAlignment = Qt::AlignVCenter;
    int LeftMargin = 2;
    int TopMargin = 2;
    int RightMargin = 2;
    int BottomMargin = 2;
    bool AutoSelect = true;
    bool ReadOnly = false;
    bool OnlyEnterOK = true;
    bool EscapeUndo = true;
    bool DelAllClear = true;
    bool ColorChg = false;
    QColor ColorF;
    QColor ColorUnF;
    QColor ColorNI;
    QPointer<TKComboBox> ComboBox;
    QString ValueFirst;
    QString ValueEnter;
    bool ChangeValue = false;
    bool ErrSwitch = false;

    // The raw value: an optional leading "-", digits and at most one "."; empty for no input.
    QString RawValue() const { return FRaw; }
    // The value text: the raw value with leading zeros (ZeroFixed) or the zero shown or hidden.
    QString Text() const;
    QString LinkedText() const override { return Text(); }
    void SetLinkedText(const QString &ArgValue, bool ArgAsFirst) override;
    // Filters the given text into the raw value; no change event.
    void SetText(const QString &ArgText);
    // What the field shows between its marks.
    QString DisplayText() const;
    bool Selected() const { return FSelected; }

    qint64 ValueI() const;
    double ValueC() const;

    Q_INVOKABLE void Clear();
    void ClearSelection();
    void ClearUndo() { FUndo.clear(); }
    void SelectAll();
    void Undo();
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    QString GetVFirst() const { return ValueFirst; }
    QString GetVEnter() const { return ValueEnter; }
    void SetVFirst(const QString &ArgValue, bool ArgNoCombo = false);
    void SetVFirst(qint64 ArgValue, bool ArgNoCombo = false);
    void SetVEnter(const QString &ArgValue);
    void SetVEnter(qint64 ArgValue);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void OnChange();
    void OnEnter();
    void OnExit();
    void OnDblClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool TypeChar(QChar ArgChar);
    void AddChar(QChar ArgDigit);
    void AddDot();
    void AddMinus();
    void OneCharDelete();
    void Store(const QString &ArgRaw);
    QString TypingBase();
    QString Filter(const QString &ArgText, bool ArgLeadingZeros) const;
    QColor Background() const;
    QString WidestText() const;
    QRect CaretRect() const;
    void RestartCaret();

    int FIntegerLength = 9;
    int FDecimalLength = 3;
    bool FMinus = true;
    bool FComma = true;
    bool FZeroFixed = false;
    QString FRaw;
    QString FUndo;
    bool FSelected = false;
    bool FModified = false;
    bool FCaretOn = false;
    QBasicTimer FCaretTimer;
    int FCaretX = 0;
};
