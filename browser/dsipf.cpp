/*
 * Shows and edits the process-wide FormatSettings in a dialog registered in FormDispFormat through
 * FInstance. The constructor builds 18 labelled edits, check boxes beside the first six and three
 * buttons bound to the read, write and close handlers, then calls FormCreate. Each showing copies
 * the first 14 settings into the edits. "書込" copies back only the ticked ones of the first six and
 * then emits Written. Edits 15 to 18 are never filled or read in this file.
 */
#include "browser/dsipf.h"
#include "common/zu_com09.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TFormDispFormat *FormDispFormat = nullptr;

namespace {

// Row labels in Edit order; the first 14 line up with the values listed in SpeedButtonReadClick.
const char *const CnsLabels[18] = {
    "CurrencyString", "CurrencyFormat", "NegCurrFormat", "数値３桁区切り", "小数点", "小数桁数",
    "DateSeparator", "ShortDateFormat", "LongDateFormat", "TimeSeparator", "TimeAMString", "TimePMString",
    "ShortTimeFormat", "LongTimeFormat", "ShortMonthNames", "LongMonthNames", "ShortDayNames", "LongDayNames"};

int integerOf(const QLineEdit *edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    // Empty or non-numeric text gives 0: " 2 " gives 2, and "2x" gives 0.
    return ok ? n : 0;
}

} // namespace

TFormDispFormat::TFormDispFormat(QWidget *parent) : QDialog(parent), FInstance(FormDispFormat, this)
{
    setObjectName(QStringLiteral("FormDispFormat"));
    setWindowTitle(QStringLiteral("DsipF(グリッド表示変数メンテナンス部)"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 18; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(CnsLabels[i]), this), i, 0);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        grid->addWidget(edit, i, 1);
        Edit[static_cast<size_t>(i)] = edit;
        if (i < 6) {
            auto *box = new QCheckBox(this);
            box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
            // Only the sixth box, decimal places, starts ticked, so an untouched "書込" writes
            // CurrencyDecimals alone.
            box->setChecked(i == 5);
            grid->addWidget(box, i, 2);
            CheckBox[static_cast<size_t>(i)] = box;
        }
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    struct Action {
        const char *name;
        const char *caption;
        void (TFormDispFormat::*handler)();
    };
    const Action actions[] = {{"SpeedButtonRead", "読込", &TFormDispFormat::SpeedButtonReadClick},
                              {"SpeedButtonWrite", "書込", &TFormDispFormat::SpeedButtonWriteClick},
                              {"SpeedButtonClose", "Exit", &TFormDispFormat::SpeedButtonCloseClick}};
    for (const auto &[name, caption, handler] : actions) {
        auto *button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // Runs last, once all the child widgets exist.
    FormCreate();
}

void TFormDispFormat::FormCreate()
{
    Zu_FormItemClear(this, 0);
    setWindowTitle(windowTitle() + QStringLiteral(" V0.7A"));
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
    Zu_FormItemClear(this, 0);
}

void TFormDispFormat::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing reloads the edits from FormatSettings, dropping whatever was typed and not
    // written.
    SpeedButtonReadClick();
}

void TFormDispFormat::SpeedButtonReadClick()
{
    const TZuFormatSettings &f = FormatSettings;
    const QString values[14] = {f.CurrencyString, QString::number(f.CurrencyFormat), QString::number(f.NegCurrFormat),
                                f.ThousandSeparator, f.DecimalSeparator, QString::number(f.CurrencyDecimals),
                                f.DateSeparator, f.ShortDateFormat, f.LongDateFormat, f.TimeSeparator,
                                f.TimeAMString, f.TimePMString, f.ShortTimeFormat, f.LongTimeFormat};
    for (int i = 0; i < 14; ++i)
        Edit[static_cast<size_t>(i)]->setText(values[i]);
}

void TFormDispFormat::SpeedButtonWriteClick()
{
    TZuFormatSettings &f = FormatSettings;
    // Both helpers take the 1-based numbers used in the Edit1 and CheckBox1 names.
    auto ticked = [&](int n) { return CheckBox[static_cast<size_t>(n - 1)]->isChecked(); };
    auto edit = [&](int n) { return Edit[static_cast<size_t>(n - 1)]; };
    // A separator needs one character: an empty one stops the writing there, as in the order of the fields.
    auto firstChar = [&](int n, QString &target) {
        if (edit(n)->text().isEmpty()) {
            QMessageBox::critical(this, QString(), QStringLiteral("*E:区切り文字が空です。"));
            return false;
        }
        target = edit(n)->text().left(1);
        return true;
    };
    // The guard emits Written on every exit, including the early returns, and also when nothing
    // was ticked.
    const auto announce = qScopeGuard([this] { emit Written(); });
    if (ticked(1))
        f.CurrencyString = edit(1)->text();
    if (ticked(2))
        f.CurrencyFormat = integerOf(edit(2));
    if (ticked(3))
        f.NegCurrFormat = integerOf(edit(3));
    // Example: with boxes 1, 4 and 6 ticked and edit 4 empty, CurrencyString is written, the error
    // shows, and CurrencyDecimals is left alone. Only the first character of a separator is kept,
    // so ",," gives ",".
    if (ticked(4) && !firstChar(4, f.ThousandSeparator))
        return;
    if (ticked(5) && !firstChar(5, f.DecimalSeparator))
        return;
    if (ticked(6))
        f.CurrencyDecimals = integerOf(edit(6));
}

void TFormDispFormat::SpeedButtonCloseClick()
{
    close();
}
