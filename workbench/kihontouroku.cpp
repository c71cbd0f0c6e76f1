/*
 * Edits the basic settings kept in the workbench settings file: the password encryption level,
 * whether a database is used, the database kind and that kind's connection, plus a separate
 * encryption and decryption test. The constructor builds the controls, clears them and loads the
 * file through GetFirstValue, which also decodes the stored password at the loaded level. Closing
 * goes through done to FormClose, which encodes the password again only when the level or password
 * changed, and writes only the keys whose file value differs. The window filters its controls'
 * events: Enter and Up walk the fields in FieldOrder, F9 closes, and entering or leaving a
 * connection field shows or clears its guidance in the status bar.
 */
#include "workbench/kihontouroku.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "controls/numedit.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/secretlevel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

TFormKihon *FormKihon = nullptr;

namespace {

// Key in section ALL that holds the encryption level the stored password was written with; loading
// decodes by it and closing encodes by it.
const QString CnsSecretLevel = QStringLiteral("SecretLevel");
// Shown in the provider field when the file's value is empty, so an empty stored provider is
// written back as this name on closing.
const QString CnsDefaultProvider = QStringLiteral("MSDAORA.1");
// Keys of the connection section, in the order that the loaded values and the written items index
// them: 0 database, 1 provider, 2 user, 3 password.
const QStringList CnsConnectKeys = {QStringLiteral("DATABASE"), QStringLiteral("Provider"), QStringLiteral("UserName"),
                                     QStringLiteral("PASSWORD")};
// What Zu_GetIniKeys gives for a key the file lacks: no stored value can hold a line break.
const QString CnsMissing = QStringLiteral("\n");

// The fields in the order Enter walks them; the window lacks the controls from NumEditFaxUse to
// KComboBoxAccUse, which the walk passes over.
QList<Scr_Details_Inf> FieldOrder()
{
    // An empty second name marks a field that has no code combo box beside it.
    const QList<QPair<const char *, const char *>> fields = {
        {"NumEditSecretLevel", "KComboBoxSecretLevel"}, {"NumEditDBUse", "KComboBoxDBUse"},
        {"ComboBoxDBType", ""}, {"EditDBID", ""}, {"EditProvider", ""}, {"EditUserID", ""}, {"EditPassword", ""},
        {"NumEditFaxUse", "KComboBoxFaxUse"}, {"NumEditAcroUse", "KComboBoxAcroUse"}, {"NumEditOO", "KComboBoxOO"},
        {"NumEditExcel", "KComboBoxExcel"}, {"NumEditQRMake", "KComboBoxQRMake"}, {"NumEditQRUse", "KComboBoxQRUse"},
        {"NumEditAccUse", "KComboBoxAccUse"}, {"EditFaxOkuriFileID", ""}};
    QList<Scr_Details_Inf> table;
    for (const auto &[name, combo] : fields) {
        Scr_Details_Inf entry;
        entry.FNm = QLatin1String(name);
        entry.CCN = QLatin1String(combo);
        table << entry;
    }
    return table;
}

// The lines of a memo as the protection test walks them: a final line break ends the last line.
QStringList MemoLines(const QPlainTextEdit *ArgMemo)
{
    // Splitting "a\nb\n" gives a, b and an empty string, and the empty string is dropped; an empty
    // memo gives one empty string and so an empty list. split always yields at least one item, so
    // last() has an element to look at.
    QStringList lines = ArgMemo->toPlainText().split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The named control that holds a focus widget (the edit part of a combo box stands for the box), or
// none when the focus is on no named control of a window.
QWidget *NamedControl(QWidget *ArgWidget)
{
    // Climbs past unnamed widgets and Qt's internal ones, whose names begin with qt_, and stops at
    // the window.
    while (ArgWidget && !ArgWidget->isWindow()
           && (ArgWidget->objectName().isEmpty() || ArgWidget->objectName().startsWith(QLatin1String("qt_"))))
        ArgWidget = ArgWidget->parentWidget();
    // Reaching the window, or a null widget, counts as no named control.
    return ArgWidget && !ArgWidget->isWindow() ? ArgWidget : nullptr;
}

} // namespace

// The field table for the Enter walk is built once here from FieldOrder.
TFormKihon::TFormKihon(QWidget *parent)
    : QDialog(parent), ComCnsScrDtlTbl(FieldOrder()), FInstance(FormKihon, this)
{
    setObjectName(QStringLiteral("FormKihon"));
    setWindowTitle(QStringLiteral("基本情報登録"));
    BuildControls();
    // FormCreate: empty every input, then load.
    Zu_FormItemClear(this, 0);
    GetFirstValue();
}

void TFormKihon::BuildControls()
{
    // Gives each control the object name that FieldOrder's entries and NamedControl go by.
    auto named = [this](QWidget *ArgWidget, const char *ArgName) {
        ArgWidget->setObjectName(QLatin1String(ArgName));
        return ArgWidget;
    };
    auto button = [&](const char *ArgName, const QString &ArgCaption, void (TFormKihon::*ArgHandler)()) {
        auto *b = new QToolButton(this);
        named(b, ArgName);
        b->setText(ArgCaption);
        // Like speed buttons they never take the focus from the field being entered.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, ArgHandler);
        return b;
    };
    // A code field: a one-digit unsigned whole-number edit linked both ways to a two-column combo
    // box whose rows read code,text. The pair shares one row, and the combo takes the spare width.
    auto codeField = [&](TNumEdit *&ArgEdit, TKComboBox *&ArgCombo, const char *ArgEditName, const char *ArgComboName,
                         const QStringList &ArgRows) {
        ArgEdit = new TNumEdit(this);
        named(ArgEdit, ArgEditName);
        ArgEdit->SetIntegerLength(1);
        ArgEdit->SetDecimalLength(0);
        ArgEdit->SetMinus(false);
        ArgEdit->SetComma(false);
        ArgCombo = new TKComboBox(this);
        named(ArgCombo, ArgComboName);
        ArgCombo->AddColumn(24);
        ArgCombo->AddColumn(140);
        ArgCombo->TargetColumn = 1;
        ArgCombo->addItems(ArgRows);
        ArgCombo->SetInputName(ArgEdit);
        ArgEdit->ComboBox = ArgCombo;
        auto *pair = new QHBoxLayout;
        pair->addWidget(ArgEdit);
        pair->addWidget(ArgCombo, 1);
        return pair;
    };
    auto edit = [&](const char *ArgName) {
        auto *e = new QLineEdit(this);
        named(e, ArgName);
        return e;
    };
    auto memo = [&](const char *ArgName) {
        auto *m = new QPlainTextEdit(this);
        named(m, ArgName);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        return m;
    };

    resize(1016, 600);
    auto *layout = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    SpeedButtonKensakuClear = button("SpeedButtonKensakuClear", QStringLiteral("初期値再読込(F6)"),
                                     &TFormKihon::SpeedButtonKensakuClearClick);
    SpeedButtonClose = button("SpeedButtonClose", QStringLiteral("終了"), &TFormKihon::SpeedButtonCloseClick);
    tools->addWidget(SpeedButtonKensakuClear);
    tools->addStretch(1);
    tools->addWidget(SpeedButtonClose);
    layout->addLayout(tools);

    auto *grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString &ArgLabel, QWidget *ArgField) {
        grid->addWidget(new QLabel(ArgLabel, this), row, 0);
        grid->addWidget(ArgField, row++, 1);
    };
    auto addLayoutRow = [&](const QString &ArgLabel, QLayout *ArgFields) {
        grid->addWidget(new QLabel(ArgLabel, this), row, 0);
        grid->addLayout(ArgFields, row++, 1);
    };
    addLayoutRow(QStringLiteral("暗号化レベル"),
                 codeField(NumEditSecretLevel, KComboBoxSecretLevel, "NumEditSecretLevel", "KComboBoxSecretLevel",
                           {QStringLiteral("0,暗号化しない"), QStringLiteral("1,簡単な暗号化"), QStringLiteral("2,AES-256-GCM")}));
    addLayoutRow(QStringLiteral("使用ＤＢ 有無"), codeField(NumEditDBUse, KComboBoxDBUse, "NumEditDBUse", "KComboBoxDBUse",
                                                           {QStringLiteral("0,未使用"), QStringLiteral("1,使　用")}));
    ComboBoxDBType = new QComboBox(this);
    named(ComboBoxDBType, "ComboBoxDBType");
    ComboBoxDBType->setEditable(true);
    // Editable so that any kind can be typed, while NoInsert keeps typed kinds out of the list;
    // that is why GetFirstValue may not find a stored kind.
    ComboBoxDBType->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxDBType->addItems({QStringLiteral("ORACLE"), QStringLiteral("MSSQL2005")});
    addRow(QStringLiteral("使用ＤＢ"), ComboBoxDBType);
    EditDBID = edit("EditDBID");
    addRow(QStringLiteral("接続先名"), EditDBID);
    EditProvider = edit("EditProvider");
    addRow(QStringLiteral("プロバイダ名"), EditProvider);
    EditUserID = edit("EditUserID");
    addRow(QStringLiteral("接続ユーザー名"), EditUserID);
    EditPassword = edit("EditPassword");
    // The password is never shown in the clear.
    EditPassword->setEchoMode(QLineEdit::Password);
    addRow(QStringLiteral("接続パスワード"), EditPassword);
    auto *fileRow = new QHBoxLayout;
    EditFaxOkuriFileID = edit("EditFaxOkuriFileID");
    SpeedButtonFileSelect = button("SpeedButtonFileSelect", QStringLiteral("ファイル読込"), &TFormKihon::SpeedButtonFileSelectClick);
    fileRow->addWidget(EditFaxOkuriFileID, 1);
    fileRow->addWidget(SpeedButtonFileSelect);
    addLayoutRow(QStringLiteral("FAX送り状ファイル名"), fileRow);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    NumEditSecretLevel->setToolTip(QStringLiteral("パスワードの暗号化レベル(0:暗号化しない 1:簡単な暗号化 2:AES-256-GCM)を入力して下さい"));
    NumEditDBUse->setToolTip(QStringLiteral("ＤＢを使用するか(0:未使用 1:使用)を入力して下さい"));
    EditDBID->setToolTip(QStringLiteral("接続先名を入力して下さい"));
    EditProvider->setToolTip(QStringLiteral("プロバイダ名を入力して下さい(空のときはMSDAORA.1)"));
    EditUserID->setToolTip(QStringLiteral("接続ユーザー名を入力して下さい"));
    EditPassword->setToolTip(QStringLiteral("接続パスワードを入力して下さい(暗号化レベルに従って保存します)"));

    // The history switches are placed but not in use.
    auto *history = new QGridLayout;
    const QStringList historyLabels = {QStringLiteral("検索履歴の保存"), QStringLiteral("参照履歴の保存"),
                                       QStringLiteral("取出履歴の保存"), QStringLiteral("印刷履歴の保存"),
                                       QStringLiteral("ＦＡＸ履歴の保存")};
    // Five labels, three per row: i = 4 lands on row 1, column 1.
    for (int i = 0; i < historyLabels.size(); ++i)
        history->addWidget(new QLabel(historyLabels[i], this), i / 3, i % 3);
    history->addWidget(new QLabel(QStringLiteral("操作履歴の保存、、、未実装です"), this), 2, 0, 1, 2);
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    CheckBox1 = new QCheckBox(this);
    named(CheckBox1, "CheckBox1");
    history->addWidget(Edit1, 3, 0);
    history->addWidget(Edit2, 3, 1);
    history->addWidget(CheckBox1, 3, 2);
    layout->addLayout(history);

    auto *test = new QHBoxLayout;
    SpeedButton2 = button("SpeedButton2", QStringLiteral("暗号化テスト"), &TFormKihon::SpeedButton2Click);
    SpeedButton3 = button("SpeedButton3", QStringLiteral("解読テスト"), &TFormKihon::SpeedButton3Click);
    test->addWidget(SpeedButton2);
    test->addWidget(SpeedButton3);
    test->addStretch(1);
    layout->addLayout(test);
    auto *memos = new QHBoxLayout;
    Memo1 = memo("Memo1");
    Memo2 = memo("Memo2");
    Memo3 = memo("Memo3");
    memos->addWidget(Memo1, 1);
    memos->addWidget(Memo2, 2);
    memos->addWidget(Memo3, 1);
    layout->addLayout(memos, 1);

    // Errors and field guidance are written to this bar.
    StatusBarGuid = new TStatusBarPanels({500, 500}, this);
    named(StatusBarGuid, "StatusBarGuid");
    layout->addWidget(StatusBarGuid);

    // The window sees the keys before its controls, and the fields' entering and leaving; the memos keep
    // their keys (Enter starts a line there), and so do the drop-down lists.
    for (QWidget *w : findChildren<QWidget *>()) {
        // A memo's viewport is its child, so the memos' descendants are excluded along with the
        // memos.
        const bool inMemo = w == Memo1 || w == Memo2 || w == Memo3 || Memo1->isAncestorOf(w) || Memo2->isAncestorOf(w)
            || Memo3->isAncestorOf(w);
        if (!inMemo && w->window() == this)
            w->installEventFilter(this);
    }
}

void TFormKihon::GetFirstValue()
{
    // Clears any earlier error, so a decoding failure below is the only message left.
    Zu_ErrMsg(QString(), StatusBarGuid, 0);
    const QString file = GVemraComWrk_Init_File_ID;
    NumEditSecretLevel->SetVFirst(Zu_GetIni(file, QStringLiteral("ALL"), CnsSecretLevel, QStringLiteral("0")));
    const QStringList db = Zu_GetIniKeys(file, QStringLiteral("DB"), {QStringLiteral("DBUSE"), QStringLiteral("DBTYPE1")}, QString());
    // The values come back in the order of the keys asked for: db[0] is DBUSE and db[1] is
    // DBTYPE1.
    NumEditDBUse->SetVFirst(db[0]);
    // A kind typed earlier is not in the list: it is shown as typed, so that closing keeps it.
    const QString kind = db[1];
    // findText gives -1 for an unlisted kind, which clears the selection; setEditText then puts
    // the typed text back.
    ComboBoxDBType->setCurrentIndex(ComboBoxDBType->findText(kind, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ComboBoxDBType->setEditText(kind);
    // The connection section is the kind with 1 appended, for example ORACLE1.
    const QStringList values = Zu_GetIniKeys(file, kind + QStringLiteral("1"), CnsConnectKeys, QString());
    EditDBID->setText(values[0]);
    EditProvider->setText(values[1].isEmpty() ? CnsDefaultProvider : values[1]);
    EditUserID->setText(values[2]);
    // The level, the stored text and the clear password are kept so that FormClose can tell
    // whether anything needs encoding again.
    FLoadedLevel = NumEditSecretLevel->Text();
    FStoredPassword = values[3];
    FLoadedPassword = ConvSecretValue(FLoadedLevel, FStoredPassword);
    EditPassword->setText(FLoadedPassword);
}

// Decodes at the given level. A failure is reported in the status bar, and the decoder's result is
// returned anyway.
QString TFormKihon::ConvSecretValue(const QString &ArgSecretLevel, const QString &ArgSecretValue)
{
    QString error;
    const QString clear = DecodeSecretValue(ArgSecretLevel, ArgSecretValue, error);
    if (!error.isEmpty())
        Zu_ErrMsg(QStringLiteral("*E:接続パスワードを解読できません(%1)").arg(error), StatusBarGuid, 0);
    return clear;
}

void TFormKihon::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// F6 also lands here: the application's display name follows this window, and the caret goes to
// the DB use field.
void TFormKihon::FormShow()
{
    QApplication::setApplicationDisplayName(windowTitle());
    Zu_SetFocus(NumEditDBUse);
}

// Closing with close() reaches here through QDialog's reject(), so the settings are saved before
// the dialog ends, whichever way it ends.
void TFormKihon::done(int ArgResult)
{
    FormClose();
    QDialog::done(ArgResult);
}

void TFormKihon::FormClose()
{
    const QString file = GVemraComWrk_Init_File_ID;
    QString level = NumEditSecretLevel->Text();
    const QString kind = ComboBoxDBType->currentText();
    const QString section = kind + QStringLiteral("1");
    // Unless the password is encoded anew, the text read from the file is written back as it was,
    // so an unchanged password is never encoded again.
    QString stored = FStoredPassword;
    bool storedAnew = true;
    // The comparison is against the clear text shown after loading, so only an edited password or
    // a changed level leads to encoding.
    if (level != FLoadedLevel || EditPassword->text() != FLoadedPassword) {
        QString error;
        const QString encoded = EncodeSecretValue(level, EditPassword->text(), error);
        if (error.isEmpty()) {
            stored = encoded;
        } else {
            // Level and password stay as they are in the file, so the two still belong together.
            Zu_MsgDlg(this, QStringLiteral("*E:接続パスワードを保存できません(%1)").arg(error), mtError, mbOK, 0);
            level = FLoadedLevel;
            storedAnew = false;
        }
    }
    // The seven items are in the same order as the values read below, so index i of both lists
    // names the same key.
    const QList<TZuIniItem> wanted = {
        {QStringLiteral("ALL"), CnsSecretLevel, level},
        {QStringLiteral("DB"), QStringLiteral("DBUSE"), NumEditDBUse->Text()},
        {QStringLiteral("DB"), QStringLiteral("DBTYPE1"), kind},
        {section, CnsConnectKeys[0], EditDBID->text()},
        {section, CnsConnectKeys[1], EditProvider->text()},
        {section, CnsConnectKeys[2], EditUserID->text()},
        {section, CnsConnectKeys[3], stored},
    };
    // A missing key reads as a line break, which no wanted value equals, so a missing key is
    // always written.
    QStringList current = Zu_GetIniKeys(file, QStringLiteral("ALL"), {CnsSecretLevel}, CnsMissing);
    current += Zu_GetIniKeys(file, QStringLiteral("DB"), {QStringLiteral("DBUSE"), QStringLiteral("DBTYPE1")}, CnsMissing);
    current += Zu_GetIniKeys(file, section, CnsConnectKeys, CnsMissing);
    QList<TZuIniItem> changed;
    // For example, if only the user name was edited, changed holds the single UserName item, and
    // only that key is written.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (current[i] != *wanted[i].Value)
            changed << wanted[i];
    }
    if (!changed.isEmpty())
        Zu_PutIniKeys(file, changed);
    FLoadedLevel = level;
    FStoredPassword = stored;
    // After a failed encoding FLoadedPassword keeps its old value, so the next close tries the
    // edited password again.
    if (storedAnew)
        FLoadedPassword = EditPassword->text();
}

bool TFormKihon::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses that FormKeyDown handles are swallowed; other keys and the focus events go on to
    // the watched control.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (FormKeyDown(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::FocusIn:
        // Only the six connection fields show guidance when entered and clear it when left.
        if (watched == NumEditSecretLevel || watched == NumEditDBUse || watched == EditDBID || watched == EditProvider
            || watched == EditUserID || watched == EditPassword)
            NumEditDBUseEnter(static_cast<QWidget *>(watched));
        break;
    case QEvent::FocusOut:
        if (watched == NumEditSecretLevel || watched == NumEditDBUse || watched == EditDBID || watched == EditProvider
            || watched == EditUserID || watched == EditPassword)
            NumEditDBUseExit();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool TFormKihon::FormKeyDown(const QKeyEvent *ArgKey)
{
    // The keypad flag is ignored so that the keypad's Enter counts too; any other modifier leaves
    // the key to the control.
    const Qt::KeyboardModifiers mods = ArgKey->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    switch (ArgKey->key()) {
    case Qt::Key_F6:
        FormShow();
        return true;
    case Qt::Key_F9:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Zu_ErrMsg(QString(), StatusBarGuid, 0);
        // Enter clears the error and walks ComCnsScrDtlTbl with 1 as the last argument; Up calls
        // the same walk with 0.
        Zu_FormNextDtl(15, 0, objectName(), ComCnsScrDtlTbl, 1);
        return true;
    case Qt::Key_Up:
        Zu_FormNextDtl(15, 0, objectName(), ComCnsScrDtlTbl, 0);
        return true;
    default:
        return false;
    }
}

void TFormKihon::NumEditDBUseEnter(QWidget *ArgField)
{
    Zu_GuidMsgHint(ArgField, StatusBarGuid);
    // Selecting all lets a newly typed value replace the old one.
    if (auto *edit = qobject_cast<QLineEdit *>(ArgField))
        edit->selectAll();
}

void TFormKihon::NumEditDBUseExit()
{
    // The focus already stands on the next control; guidance stays when it goes nowhere named.
    if (NamedControl(QApplication::focusWidget()))
        Zu_GuidMsg2(QString(), StatusBarGuid);
}

void TFormKihon::SpeedButtonCloseClick()
{
    close();
}

void TFormKihon::SpeedButtonKensakuClearClick()
{
    GetFirstValue();
}

void TFormKihon::SpeedButtonFileSelectClick()
{
    // The dialog starts from the current name; cancelling gives an empty path, which leaves the
    // field as it is.
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("ファイル読込"), EditFaxOkuriFileID->text());
    if (!path.isEmpty())
        EditFaxOkuriFileID->setText(path);
}

void TFormKihon::SpeedButton2Click()
{
    Zu_ErrMsg(QString(), StatusBarGuid, 0);
    QStringList cipher;
    QStringList clear;
    // Each line is encrypted to hex and decrypted back, so Memo3 shows whether the round trip
    // gives the line again.
    for (const QString &line : MemoLines(Memo1)) {
        QString error;
        const QString hex = EncryptSecretHex(line, error);
        const std::optional<QString> back = error.isEmpty() ? DecryptSecretHex(hex, error) : std::nullopt;
        // Stops at the first line that fails either step; the memos get only the lines processed
        // before it.
        if (!back) {
            Zu_ErrMsg(QStringLiteral("*E:暗号化できません(%1)").arg(error), StatusBarGuid, 0);
            break;
        }
        cipher << hex;
        clear << *back;
    }
    Memo2->setPlainText(cipher.join(QLatin1Char('\n')));
    Memo3->setPlainText(clear.join(QLatin1Char('\n')));
}

void TFormKihon::SpeedButton3Click()
{
    Zu_ErrMsg(QString(), StatusBarGuid, 0);
    const QStringList lines = MemoLines(Memo2);
    QStringList clear;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString error;
        // Every line is decoded at level 2, whatever level produced it.
        const QString text = DecodeSecretValue(QStringLiteral("2"), lines[i], error);
        if (!error.isEmpty()) {
            // i counts from 0, so a failure on the third line reports 3.
            Zu_ErrMsg(QStringLiteral("*E:%1行目を解読できません(%2)").arg(i + 1).arg(error), StatusBarGuid, 0);
            break;
        }
        clear << text;
    }
    Memo3->setPlainText(clear.join(QLatin1Char('\n')));
}
