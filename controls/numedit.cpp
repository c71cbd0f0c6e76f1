/*
 * A hand-drawn numeric entry field. Its value lives in FRaw as ASCII digits with an optional
 * leading minus and at most one dot, without separators. Typing goes through AddChar, AddDot,
 * AddMinus and OneCharDelete, which apply the integer and decimal lengths and then call Store.
 * Text() is what programs read, and DisplayText() what is painted, with zero fill, separators and
 * fixed decimals added only when painting. ValueFirst, taken on focus entry or by SetVFirst, is
 * the value that Escape and OnlyEnterOK return to and that decides ChangeValue. A linked
 * TKComboBox is asked to re-match its row when a value is set by the program, and on Enter and
 * Escape. The caret always stands after the value, and selection is all or nothing.
 */
#include "controls/numedit.h"

#include "controls/fieldfocus.h"
#include "controls/kcombobox.h"
#include "controls/numtext.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// "0012" gives "12", "00" gives "0", "." gives "0.", "-007.5" gives "-7.5".
QString removeLeadingZeros(const QString &raw)
{
    const bool negative = raw.startsWith(QLatin1Char('-'));
    QString body = negative ? raw.mid(1) : raw;
    qsizetype zeros = 0;
    while (zeros < body.size() && body[zeros] == QLatin1Char('0'))
        ++zeros;
    body.remove(0, zeros);
    // Only input made of zeros becomes "0"; an empty string stays empty, and a lone "-" stays "-"
    // while it is being typed.
    if (body.isEmpty() && zeros > 0)
        body = QStringLiteral("0");
    if (body.startsWith(QLatin1Char('.')))
        body.prepend(QLatin1Char('0'));
    return negative ? QLatin1Char('-') + body : body;
}

int integerDigits(const QString &raw)
{
    // Counts the characters before the dot, not counting a leading sign. For example, "-123.45"
    // gives 3, and both "" and "-" give 0.
    const qsizetype dot = raw.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? raw : raw.left(dot);
    return int(intPart.size() - (intPart.startsWith(QLatin1Char('-')) ? 1 : 0));
}

int decimalDigits(const QString &raw)
{
    const qsizetype dot = raw.indexOf(QLatin1Char('.'));
    // "12.5" gives 1 and "12." gives 0.
    return dot < 0 ? 0 : int(raw.size() - dot - 1);
}

QString withSeparators(const QString &digits)
{
    QString out = digits;
    // Callers pass digits without a sign. A comma goes in every three digits from the right:
    // "1234567" becomes "1,234,567".
    for (qsizetype i = out.size() - 3; i > 0; i -= 3)
        out.insert(i, QLatin1Char(','));
    return out;
}

// The raw value of a value the program sets, or that was set before and comes back: only a number
// is kept ("1,234.5 yen" reads 1234.5, a text without digits reads as no input), not cut to the
// lengths, which bind what the user types.
QString setValueRaw(const QString &value)
{
    const bool hasDigit = std::any_of(value.begin(), value.end(),
                                      [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    return hasDigit ? CleanNumberText(value, true) : QString();
}

// Full-width digits, minus and period from an input method count as their ASCII forms.
QChar asciiForm(QChar c)
{
    const char16_t u = c.unicode();
    // U+FF15, for example, becomes '5'.
    if (u >= 0xFF10 && u <= 0xFF19)
        return QChar(char16_t(u - 0xFF10 + '0'));
    if (u == 0xFF0D || u == 0x2212 || u == 0x30FC)
        return QLatin1Char('-');
    if (u == 0xFF0E)
        return QLatin1Char('.');
    return c;
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    // All three colours start as the palette Base, so ColorChg has no visible effect until they
    // are set.
    ColorF = ColorUnF = ColorNI = palette().color(QPalette::Base);
    ValueFirst = ValueEnter = Text();
}

void TNumEdit::SetIntegerLength(int ArgLength)
{
    // Clamped to 0 through 14. The value is filtered again: one with more integer digits than the
    // new length is cleared, not cut, so 12345 with length 3 becomes empty.
    FIntegerLength = qBound(0, ArgLength, 14);
    FRaw = Filter(FRaw, false);
    updateGeometry();
    update();
}

void TNumEdit::SetDecimalLength(int ArgLength)
{
    // Lowering the length cuts extra decimals: 1.2345 with 2 gives 1.23. With 0, Filter stops at
    // the dot, so the value becomes 1.
    FDecimalLength = qMax(0, ArgLength);
    FRaw = Filter(FRaw, false);
    updateGeometry();
    update();
}

void TNumEdit::SetMinus(bool ArgOn)
{
    // The setters keep zero fill apart from minus and comma: turning either of them on turns zero
    // fill off.
    FMinus = ArgOn;
    if (ArgOn)
        FZeroFixed = false;
    // Turning minus off clears a negative value entirely, because Filter stops at the sign.
    FRaw = Filter(FRaw, false);
    update();
}

void TNumEdit::SetComma(bool ArgOn)
{
    // Not filtered again, since separators are added only when painting.
    FComma = ArgOn;
    if (ArgOn)
        FZeroFixed = false;
    updateGeometry();
    update();
}

void TNumEdit::SetZeroFixed(bool ArgOn)
{
    if (ArgOn) {
        FComma = false;
        SetMinus(false);
    }
    FZeroFixed = ArgOn;
    update();
}

QString TNumEdit::Text() const
{
    // Zero fill pads the integer part to the length. With length 5, "42" reads "00042", "42.5"
    // reads "00042.5" and an empty value reads "00000".
    if (FZeroFixed) {
        const qsizetype dot = FRaw.indexOf(QLatin1Char('.'));
        const QString intPart = dot < 0 ? FRaw : FRaw.left(dot);
        return intPart.rightJustified(FIntegerLength, QLatin1Char('0')) + (dot < 0 ? QString() : FRaw.mid(dot));
    }
    // An empty value and "0" read alike: both "0" with ZeroDisp, both empty without it.
    if (FRaw.isEmpty())
        return ZeroDisp ? QStringLiteral("0") : QString();
    if (FRaw == QLatin1String("0") && !ZeroDisp)
        return QString();
    return FRaw;
}

void TNumEdit::SetText(const QString &ArgText)
{
    // The comparison is with the raw value, before filtering.
    if (ArgText == FRaw)
        return;
    FRaw = Filter(ArgText.trimmed(), true);
    update();
}

// Reads characters until the first one it cannot take, skipping commas. For example, "1,234abc"
// gives "1234", and "12.3.4" gives "12.3". A minus is taken only in first position.
QString TNumEdit::Filter(const QString &ArgText, bool ArgLeadingZeros) const
{
    QString out;
    bool dot = false;
    for (qsizetype i = 0; i < ArgText.size(); ++i) {
        const QChar c = ArgText[i];
        if (c == QLatin1Char(','))
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            out += c;
        } else if (c == QLatin1Char('.') && !dot && FDecimalLength > 0) {
            dot = true;
            out += c;
        } else if (c == QLatin1Char('-') && i == 0 && FMinus) {
            out += c;
        } else {
            break;
        }
    }
    const qsizetype dotAt = out.indexOf(QLatin1Char('.'));
    // Extra decimals are cut, not rounded: 1.239 with 2 decimals gives 1.23.
    if (dotAt >= 0 && out.size() - dotAt - 1 > FDecimalLength)
        out.truncate(dotAt + 1 + FDecimalLength);
    // Too many integer digits clear the whole value rather than cutting it.
    if (integerDigits(out) > FIntegerLength)
        return QString();
    return ArgLeadingZeros ? removeLeadingZeros(out) : out;
}

QString TNumEdit::DisplayText() const
{
    // A raw "0" shows nothing without ZeroDisp, even when zero fill is on.
    if (FRaw.isEmpty() && !ZeroDisp && !FZeroFixed)
        return QString();
    if (FRaw == QLatin1String("0") && !ZeroDisp)
        return QString();
    const bool negative = FRaw.startsWith(QLatin1Char('-'));
    const QString body = negative ? FRaw.mid(1) : FRaw;
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    QString intPart = dot < 0 ? body : body.left(dot);
    QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    bool showDot = dot >= 0;
    if (DecimalFixed) {
        // DecimalFixed pads or cuts the fraction to the length: with 2, "3.5" shows "3.50" and "3"
        // shows "3.00". With length 0, no dot is shown.
        fraction = fraction.leftJustified(FDecimalLength, QLatin1Char('0'), true);
        showDot = FDecimalLength > 0;
    }
    // A value without integer digits, such as a lone "-", shows "-0" under these flags.
    if (intPart.isEmpty() && (IntegerFixed || DecimalFixed || ZeroDisp))
        intPart = QStringLiteral("0");
    // Zero fill takes the place of separators.
    if (FZeroFixed)
        intPart = intPart.rightJustified(FIntegerLength, QLatin1Char('0'));
    else if (FComma)
        intPart = withSeparators(intPart);
    return (negative ? QStringLiteral("-") : QString()) + intPart
        + (showDot ? QLatin1Char('.') + fraction : QString());
}

qint64 TNumEdit::ValueI() const
{
    // Both read Text(), so a zero-filled value converts as the digits it shows.
    return NumberTextInteger(CleanNumberText(Text(), true));
}

double TNumEdit::ValueC() const
{
    return NumberTextCurrency(CleanNumberText(Text(), true));
}

void TNumEdit::Store(const QString &ArgRaw)
{
    // Only one undo step is kept; Undo swaps between the two values.
    FUndo = FRaw;
    FRaw = ArgRaw;
    FModified = true;
    // The caret shows at once after each change instead of waiting for the next blink.
    RestartCaret();
    update();
    emit OnChange();
}

// The value that typing appends to. Typing over the selected value replaces it, but the value
// remembered on entering stays, so that Tab and Esc can still bring it back.
QString TNumEdit::TypingBase()
{
    if (!FSelected)
        return FRaw;
    // Each call uses up the selection.
    FSelected = false;
    return QString();
}

void TNumEdit::AddChar(QChar ArgDigit)
{
    if (ReadOnly)
        return;
    const QString base = TypingBase();
    // With a dot present, only the decimal places count toward full; before the dot, the integer
    // digits do. With 3 integer digits, "123" ignores a fourth digit, while "123." still takes
    // decimals.
    const bool full = FDecimalLength > 0 && base.contains(QLatin1Char('.'))
        ? decimalDigits(base) >= FDecimalLength
        : integerDigits(base) >= FIntegerLength;
    // removeLeadingZeros turns "0" plus '5' into "5". When the value is full but a selection was
    // being typed over, the emptied value is still stored.
    if (!full)
        Store(removeLeadingZeros(base + ArgDigit));
    else if (base != FRaw)
        Store(base);
}

void TNumEdit::AddDot()
{
    if (ReadOnly || FDecimalLength == 0)
        return;
    const QString base = TypingBase();
    // A second dot is ignored, and a dot on empty input gives "0.".
    if (!base.contains(QLatin1Char('.')))
        Store(removeLeadingZeros(base + QLatin1Char('.')));
    else if (base != FRaw)
        Store(base);
}

void TNumEdit::AddMinus()
{
    if (ReadOnly || !FMinus)
        return;
    const QString base = TypingBase();
    // The minus toggles "12" to "-12" and back; over a selection, the result is just "-".
    Store(base.startsWith(QLatin1Char('-')) ? base.mid(1) : QLatin1Char('-') + base);
}

void TNumEdit::OneCharDelete()
{
    if (ReadOnly || FRaw.isEmpty())
        return;
    QString next = TypingBase();
    // Deletes from the end, and a dot left last goes too: "12.5" becomes "12". Over a selection,
    // the base is already empty, so the whole value is cleared.
    if (next == FRaw) {
        next.chop(1);
        if (next.endsWith(QLatin1Char('.')))
            next.chop(1);
    }
    Store(next);
}

void TNumEdit::Clear()
{
    // ValueFirst and ValueEnter become the empty text, so leaving afterwards does not count as a
    // change.
    ChangeValue = false;
    ErrSwitch = false;
    const QString before = FRaw;
    FUndo = FRaw;
    FRaw.clear();
    ValueEnter = ValueFirst = Text();
    // OnChange is emitted only when there was a value to clear.
    if (!before.isEmpty())
        emit OnChange();
    FSelected = false;
    FModified = false;
    update();
}

void TNumEdit::ClearSelection()
{
    if (FSelected)
        Clear();
}

void TNumEdit::SelectAll()
{
    FSelected = true;
    update();
}

void TNumEdit::Undo()
{
    // A second Undo brings the value back; neither OnChange nor FModified is touched.
    std::swap(FRaw, FUndo);
    update();
}

void TNumEdit::CopyToClipboard()
{
    // Copies Text(), so a zero-filled value is copied padded.
    if (FSelected)
        QApplication::clipboard()->setText(Text());
}

void TNumEdit::CutToClipboard()
{
    if (ReadOnly || !FSelected)
        return;
    CopyToClipboard();
    FSelected = false;
    Store(QString());
}

void TNumEdit::PasteFromClipboard()
{
    const QString clip = QApplication::clipboard()->text();
    if (ReadOnly || clip.isEmpty())
        return;
    // Without a selection, the clipboard text is appended: "12" and "3,4" give "1234". A result
    // with too many integer digits is stored empty.
    const QString next = Filter(FSelected ? clip.trimmed() : FRaw + clip.trimmed(), true);
    FSelected = false;
    Store(next);
}

void TNumEdit::SetVFirst(const QString &ArgValue, bool ArgNoCombo)
{
    FRaw = setValueRaw(ArgValue);
    // A selection survives only while the field has focus.
    FSelected = FSelected && hasFocus();
    ChangeValue = false;
    ValueFirst = Text();
    // ArgNoCombo is true when the combo itself writes the value, through SetLinkedText, so it is
    // not asked to re-match its own write.
    if (!ArgNoCombo && ComboBox)
        ComboBox->ChangeItem();
    update();
}

void TNumEdit::SetVFirst(qint64 ArgValue, bool)
{
    // The flag is not passed on; the combo is always asked to re-match.
    SetVFirst(QString::number(ArgValue), false);
}

void TNumEdit::SetLinkedText(const QString &ArgValue, bool ArgAsFirst)
{
    // A first value from the combo is taken without asking it back; a change goes through
    // SetVEnter, and only when the text differs.
    if (ArgAsFirst)
        SetVFirst(ArgValue, true);
    else if (Text() != ArgValue)
        SetVEnter(ArgValue);
}

void TNumEdit::SetVEnter(const QString &ArgValue)
{
    // ChangeValue ends true only when the new starting text differs from the one before,
    // overriding the reset in SetVFirst. With ValueFirst "5", setting 5 leaves it false and
    // setting 7 makes it true.
    const QString previous = ValueFirst;
    SetVFirst(ArgValue, false);
    ChangeValue = ValueFirst != previous;
}

void TNumEdit::SetVEnter(qint64 ArgValue)
{
    SetVEnter(QString::number(ArgValue));
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // Shift+Delete clears the whole value when DelAllClear is set, and consumes the key even if
    // nothing is cleared.
    if (key == Qt::Key_Delete && mods == Qt::ShiftModifier && DelAllClear) {
        if (!ReadOnly && !FRaw.isEmpty()) {
            FSelected = false;
            Store(QString());
        }
        return;
    }
    if (key == Qt::Key_Escape && EscapeUndo) {
        // Escape goes back to the value set on entering and forgets the change; the combo then
        // re-matches its row to that value.
        FRaw = setValueRaw(ValueFirst);
        FSelected = false;
        ChangeValue = false;
        if (ComboBox)
            ComboBox->ChangeItem();
        update();
        return;
    }
    // Shift with Left or Right does nothing, since only whole-value selection exists.
    if (mods == Qt::ShiftModifier && (key == Qt::Key_Left || key == Qt::Key_Right))
        return;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_A: SelectAll(); return;
        case Qt::Key_C: CopyToClipboard(); return;
        case Qt::Key_V: PasteFromClipboard(); return;
        case Qt::Key_X: CutToClipboard(); return;
        default: break;
        }
    }
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
            // The caret always stands after the last character: nothing to move.
            if (FSelected) {
                FSelected = false;
                update();
            }
            // Up and Down are ignored, so they pass on to the parent widget.
            if (key == Qt::Key_Up || key == Qt::Key_Down)
                event->ignore();
            return;
        case Qt::Key_Backspace: case Qt::Key_Delete:
            // Backspace and Delete both remove the last character.
            OneCharDelete();
            return;
        default: break;
        }
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !(mods & Qt::ShiftModifier)) {
        if (!ReadOnly) {
            // Enter counts a difference from the entry value as a change and records it in
            // ValueEnter.
            if (ValueFirst != Text()) {
                ChangeValue = true;
                ValueEnter = FRaw;
            }
            if (ComboBox) {
                // ChangeItem can write back through SetLinkedText and SetVEnter, which replace
                // ValueFirst. The entry value is then restored and the change flagged, so Escape
                // still returns to it.
                const QString remembered = ValueFirst;
                ComboBox->ChangeItem();
                if (ValueFirst != remembered) {
                    ChangeValue = true;
                    ValueFirst = remembered;
                }
            }
        }
        // The window moves on to its next field.
        event->ignore();
        return;
    }
    const QString text = event->text();
    // Only single-character text is typed; characters that TypeChar accepts stop here, and others
    // go to the parent.
    if (text.size() == 1 && TypeChar(text[0]))
        return;
    event->ignore();
}

bool TNumEdit::TypeChar(QChar ArgChar)
{
    const QChar c = asciiForm(ArgChar);
    if (c == QLatin1Char('-'))
        AddMinus();
    else if (c == QLatin1Char('.'))
        AddDot();
    else if (c.isDigit() && c.unicode() < 128) {
        // A 0 on empty input is ignored unless zero fill is on or a selection is being replaced,
        // so no leading zero is typed.
        if (c != QLatin1Char('0') || !FRaw.isEmpty() || FZeroFixed || FSelected)
            AddChar(c);
    } else
        return ReadOnly && c.isPrint();
    return true;
}

void TNumEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Committed text from an input method is typed one character at a time; preedit text is not
    // shown.
    for (const QChar c : event->commitString())
        TypeChar(c);
    event->accept();
}

QVariant TNumEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    // The caret rectangle lets the input method place its window beside the caret.
    case Qt::ImCursorRectangle: return CaretRect();
    case Qt::ImHints: return int(Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText);
    case Qt::ImSurroundingText: return QString();
    case Qt::ImCursorPosition: case Qt::ImAnchorPosition: return 0;
    default: return QWidget::inputMethodQuery(query);
    }
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    RestartCaret();
    // Focus changes that IsFieldFocusChange rejects only redraw, keeping the entry value and
    // selection.
    if (!IsFieldFocusChange(event))
        return update();
    // ChangeValue starts as ErrSwitch rather than false.
    ChangeValue = ErrSwitch;
    ValueFirst = Text();
    if (ComboBox)
        ComboBox->SetFirstValue();
    if (AutoSelect)
        FSelected = true;
    update();
    emit OnEnter();
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    FCaretTimer.stop();
    FCaretOn = false;
    if (!IsFieldFocusChange(event))
        return update();
    // A lone minus left on leaving is dropped.
    if (FRaw == QLatin1String("-"))
        FRaw.clear();
    FSelected = false;
    // Without OnlyEnterOK, any difference from the entry value counts as a change on leaving. With
    // it, a value whose ChangeValue is still false goes back to the entry value.
    if (!OnlyEnterOK) {
        if (Text() != ValueFirst)
            ChangeValue = true;
    } else if (!ChangeValue) {
        FRaw = setValueRaw(ValueFirst);
    }
    update();
    emit OnExit();
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A click focuses and drops the selection; with AutoSelect, the release selects the whole
        // value again.
        setFocus(Qt::MouseFocusReason);
        FSelected = false;
        update();
    }
    QWidget::mousePressEvent(event);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && AutoSelect && !FSelected)
        SelectAll();
    QWidget::mouseReleaseEvent(event);
}

void TNumEdit::mouseDoubleClickEvent(QMouseEvent *)
{
    update();
    emit OnDblClick();
}

void TNumEdit::changeEvent(QEvent *event)
{
    // A font change also changes the size hint.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange)
        update();
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}

void TNumEdit::RestartCaret()
{
    if (!hasFocus())
        return;
    FCaretOn = true;
    // The caret toggles every half flash period; a flash time of 0 or less leaves it steadily on.
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0)
        FCaretTimer.start(flash / 2, this);
}

void TNumEdit::timerEvent(QTimerEvent *event)
{
    // Other timers go to the base class.
    if (event->timerId() != FCaretTimer.timerId())
        return QWidget::timerEvent(event);
    FCaretOn = !FCaretOn;
    // Only the caret's strip is repainted, at the position recorded by the last paint.
    update(CaretRect());
}

QColor TNumEdit::Background() const
{
    // Without ColorChg, the palette Base of the enabled state is used. With it, disabled or
    // read-only fields use ColorNI, and others ColorF or ColorUnF according to focus.
    if (!ColorChg)
        return palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Base);
    if (!isEnabled() || ReadOnly)
        return ColorNI;
    return hasFocus() ? ColorF : ColorUnF;
}

// The widest text the value could reach, so that a value right-aligned within it does not move.
QString TNumEdit::WidestText() const
{
    // With IntegerFixed, 5 digits, comma and minus, this gives "-00,000", and DecimalFixed with 2
    // adds ".00". Without IntegerFixed, the width follows the current digits only.
    QString intPart = IntegerFixed ? QString(FIntegerLength, QLatin1Char('0'))
                                   : QString(qMax(0, integerDigits(FRaw)), QLatin1Char('0'));
    if (FComma)
        intPart = withSeparators(intPart);
    QString text = (IntegerFixed && FMinus ? QStringLiteral("-") : QString()) + intPart;
    if (DecimalFixed && FDecimalLength > 0)
        text += QLatin1Char('.') + QString(FDecimalLength, QLatin1Char('0'));
    return text;
}

QSize TNumEdit::sizeHint() const
{
    const QFontMetrics fm(font());
    // Room for the longest value the lengths allow: with 7 digits, comma, minus and 2 decimals,
    // "-0,000,000.00". The marks, the margins, 2 more pixels and the frame on both sides are
    // added.
    QString widest = QString(FIntegerLength, QLatin1Char('0'));
    if (FComma)
        widest = withSeparators(widest);
    if (FMinus)
        widest.prepend(QLatin1Char('-'));
    if (FDecimalLength > 0)
        widest += QLatin1Char('.') + QString(FDecimalLength, QLatin1Char('0'));
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int width = fm.horizontalAdvance(LeftMark + widest + RightMark) + LeftMargin + RightMargin + 2;
    return {width + frame, fm.height() + TopMargin + BottomMargin + frame};
}

QRect TNumEdit::CaretRect() const
{
    const QFontMetrics fm(font());
    // The caret is 2 pixels wide for a bold font and 1 otherwise, and centred on the widget's
    // height.
    return {FCaretX, (height() - fm.height()) / 2, font().bold() ? 2 : 1, fm.height()};
}

void TNumEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame panel;
    panel.initFrom(this);
    panel.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, this);
    // The frame is drawn with the background that Background() chooses.
    panel.palette.setColor(QPalette::Base, Background());
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const int frame = panel.lineWidth;
    const QRect inner = rect().adjusted(frame + LeftMargin, frame + TopMargin, -frame - RightMargin - 1,
                                        -frame - BottomMargin);
    const QFontMetrics fm(font());
    const QString value = DisplayText();
    // The marks are drawn only when there is a value.
    const QString left = value.isEmpty() ? QString() : LeftMark;
    const QString right = value.isEmpty() ? QString() : RightMark;
    // The value gets at least the width of WidestText and is right-aligned inside it, so its
    // digits stay in place while typing. With "00,000", the value "12" sits at the right end of
    // that width.
    const int valueWidth = qMax(fm.horizontalAdvance(value), fm.horizontalAdvance(WidestText()));
    const int blockWidth = fm.horizontalAdvance(left) + valueWidth + fm.horizontalAdvance(right);
    int x = inner.left();
    if (Alignment & Qt::AlignRight)
        x = inner.right() - blockWidth;
    else if (Alignment & Qt::AlignHCenter)
        x = inner.left() + (inner.width() - blockWidth) / 2;
    int y = inner.top() + (inner.height() - fm.height()) / 2;
    if (VertAlignment & Qt::AlignTop)
        y = inner.top();
    else if (VertAlignment & Qt::AlignBottom)
        y = inner.bottom() - fm.height();

    painter.setFont(font());
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    const int leftWidth = fm.horizontalAdvance(left);
    const int textWidth = fm.horizontalAdvance(value);
    const QRect valueRect(x + leftWidth + valueWidth - textWidth, y, textWidth, fm.height());
    // The highlight shows only while the field has focus.
    if (FSelected && hasFocus() && !value.isEmpty()) {
        painter.fillRect(valueRect, palette().color(group, QPalette::Highlight));
        painter.setPen(palette().color(group, QPalette::HighlightedText));
    } else {
        painter.setPen(palette().color(group, QPalette::Text));
    }
    painter.drawText(valueRect, Qt::AlignLeft | Qt::AlignVCenter, value);
    painter.setPen(palette().color(group, QPalette::Text));
    painter.drawText(QRect(x, y, leftWidth, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(QRect(valueRect.right() + 1, y, fm.horizontalAdvance(right), fm.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, right);
    // CaretRect uses this position, so timer repaints and input method queries follow the last
    // painted value.
    FCaretX = valueRect.right() + 1;
    if (hasFocus() && FCaretOn)
        painter.fillRect(CaretRect(), palette().color(group, QPalette::Text));
}
