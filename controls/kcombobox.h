#pragma once
// The multi-column combo box: each item is one row of comma text; the list shows the columns side by
// side, the edit part shows the target column, and the key column is the value programs read.
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QList>
#include <QPointer>

class TKComboBox;

class TKComboBoxColumn
{
public:
    explicit TKComboBoxColumn(const TKComboBox *ArgOwner);

    int Width = 60;
    Qt::Alignment Alignment = Qt::AlignLeft;

    // The column's background; setting it clears ParentColor.
    QColor Color() const;
    void SetColor(const QColor &ArgColor);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool ArgOn) { FParentColor = ArgOn; }

    // The column's font; setting it clears ParentFont, so later font changes of the control pass it by.
    QFont Font() const;
    void SetFont(const QFont &ArgFont);
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool ArgOn) { FParentFont = ArgOn; }

private:
    const TKComboBox *FOwner;
    QColor FColor;
    QFont FFont;
    bool FParentColor = true;
    bool FParentFont = true;
};

class TKComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(int TargetColumn MEMBER TargetColumn)
    Q_PROPERTY(int TargetInput MEMBER TargetInput)
    Q_PROPERTY(QWidget *InputName READ InputName WRITE SetInputName)

public:
    explicit TKComboBox(QWidget *parent = nullptr);

    // Column descriptions in display order.
    QList<TKComboBoxColumn> Columns;
    TKComboBoxColumn &AddColumn(int ArgWidth);

    int TargetColumn = 0;
    int TargetInput = 0;
    int TargetOutput = 0;
    bool GoInput = false;
    int Indent = 2;
    bool ColorChg = false;
    QColor ColorF;
    QColor ColorUnF;
    bool ChangeValue = false;

    // The linked input control: a line edit, a numeric edit or a label.
    QWidget *InputName() const { return FInputName; }
    void SetInputName(QWidget *ArgControl) { FInputName = ArgControl; }

    QString GetText2A() const { return GetText2ARow(-1); }
    QString GetText2ARow(int ArgRow) const;
    QString GetText2B() const { return GetText2BRow(-1); }
    QString GetText2BRow(int ArgRow) const;
    QString GetTextX(int ArgCol, int ArgRow) const;
    QString GetColumnText(int ArgIdx, int ArgCol) const;
    void SetItemIndexByValue(const QString &ArgValue);
    bool SetItemIndexByKeyValue(const QString &ArgValue);
    bool SearchIndex();
    bool ChangeItem();
    void ChgTextIndex();
    void SetFirstValue();

    // Chooses a row by program (-1: none); the linked control takes the row's value.
    Q_INVOKABLE void SetItemIndex(int ArgIndex);
    // The text of the edit part (or of the drawn edit part of a list-only box).
    QString Text() const;
    void SetText(const QString &ArgText);

    void showPopup() override;
    void hidePopup() override;

    // Columns of a row as drawn and read: the comma-text split of the item.
    Q_INVOKABLE QStringList RowColumns(int ArgRow) const;
    // The width of the drop-down list: the sum of the column widths.
    int DropDownWidth() const;

signals:
    void OnChange();
    void OnCloseUp();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Change();
    void WriteLinked(const QString &ArgValue, bool ArgAsFirst);
    QString LinkedValue() const;
    void ShowTargetText();
    void NoteChange();
    void ApplyColor(const QColor &ArgColor);
    void UserEdited();
    void CloseUp();

    QPointer<QWidget> FInputName;
    int FSavedRow = -1;
    QString FSavedText;
    bool FTyping = false;
    bool FSettingText = false;
    bool FInChange = false;
    bool FPopupClosing = false;
};
