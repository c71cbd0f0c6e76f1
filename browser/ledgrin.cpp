/*
 * The main window's life cycle and key routing. The constructor creates the table and query data
 * sets, builds the controls, arms the wait-end timer and hooks statement waits, then FormCreate
 * reads the switches, work folder, connection list, environment and icon. The first show connects
 * to the chosen string and activates it. A close first settles a row being edited, then saves the
 * connection list and the environment and closes the database. An application-wide event filter
 * holds back input while ComBusy is raised and routes Enter, F3, Ctrl+F and F9.
 */
#include "browser/ledgrin.h"
#include "browser/appicons.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "common/zu_com09.h"
#include "controls/editgrid.h"
#include "controls/finddialog.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "browser/inputa.h"
#include "workbench/fmemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <cstdlib>

// Set by FormCreate to the first window created, and cleared only by that window's destructor.
TFormMain *FormMain = nullptr;
bool ComSwtColWidth = false;
std::array<int, 1025> ComWrkColW{};

TFormMain::TFormMain(const QStringList &ArgArgs, QWidget *parent) : QMainWindow(parent)
{
    // Both data sets exist before the controls are built and before FormCreate runs, so nothing
    // later finds them null.
    ADOTable1 = std::make_unique<DbDataset>(DbDataset::Table);
    ADOQuery1 = std::make_unique<DbDataset>(DbDataset::Query);
    BuildControls();
    // When it fires, the abort button is released and hidden only if ComAbortForWait says a wait
    // showed it; the flag is cleared either way.
    ComWaitEnded.setSingleShot(true);
    ComWaitEnded.setInterval(200);
    connect(&ComWaitEnded, &QTimer::timeout, this, [this] {
        if (ComAbortForWait) {
            SpeedButtonAbort->SetDown(false);
            SpeedButtonAbort->hide();
        }
        ComAbortForWait = false;
    });
    // Removed again first thing in the destructor, so the data layer never calls back into a
    // window being destroyed.
    DbSetWaitHook([this] { StatementWaiting(); });
    // A failure during start-up is shown in an unparented box; the window is still constructed and
    // can be shown.
    try {
        FormCreate(ArgArgs);
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QString(), QString::fromLocal8Bit(e.what()));
    }
}

TFormMain::~TFormMain()
{
    DbSetWaitHook({});
    // The grid model must let go of the data sets before they are destroyed.
    DataSource1->setDataset(nullptr);
    // Only the registered window clears the global; any other window leaves it alone.
    if (FormMain == this)
        FormMain = nullptr;
}

void TFormMain::FormCreate(const QStringList &ArgArgs)
{
    DMInputTrace(QStringLiteral("*I:Start ZU_INIT"));
    if (!FormMain)
        FormMain = this;
    Zu_Init(QCoreApplication::applicationFilePath(), QStringLiteral("Dummy"));
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
    ComBaseCaption = windowTitle();
    Zu_FormItemClear(this, 0);

    // Switches come before the connection list, because ComConnectArg decides whether the demo
    // database is offered and "-R" ticks the read-only box.
    ReadSwitches(ArgArgs);

    // The ENV subfolder is created under the work folder (missing parents too, an existing one is
    // fine), which then becomes the current directory so that relative paths resolve there.
    GComWrkPATH = ChosenWorkFolder();
    QDir().mkpath(GComWrkPATH + QStringLiteral("/ENV"));
    QDir::setCurrent(GComWrkPATH);
    // The ODBC driver names for each kind of provider live in the program settings file.
    DbConnection::setSettingsFile(ProgramIniFile());

    DMInputTrace(QStringLiteral("*I:read ini"));
    ConnectStrReadWrite(QStringLiteral("read"), ComConnectArg);
    OfferDemoDatabase();
    // Derived from the chosen connection string, so it must follow the list read and the demo
    // offer; LoadEnv depends on it through EnvSection.
    GComWrkUserName = GetUserID();
    DMInputTrace(QStringLiteral("*I:read Env"));
    LoadEnv();
    DMInputTrace(QStringLiteral("*I:Change ICON"));
    // Also sets the caption, from the "-T:" title or the chosen connection.
    IConChange(ComIconNo);

    // Captions in row order, matching CnsGyoFID (0) through CnsGyoDispW (7); they go into column
    // 0.
    const QStringList captions = {QStringLiteral("列名"), QStringLiteral("型"), QStringLiteral("初期値"),
                                  QStringLiteral("増減"), QStringLiteral("書式"), QStringLiteral("コメント"),
                                  QStringLiteral("表示形式"), QStringLiteral("列幅")};
    for (int row = 0; row < captions.size(); ++row)
        EditGrid1->SetCells(0, row, captions[row]);
    // The navigator's "last" reads every remaining row: the status line counts them.
    connect(DataSource1, &TDataGridModel::fetchProgress, this, [this](qint64 ArgRows, bool ArgDone) {
        Zu_GuidMsg((ArgDone ? QStringLiteral("全件読込完了: %1件") : QStringLiteral("全件読込中: %1件")).arg(ArgRows),
                   StatusBar1);
    });
    // Enter in the grid, also from a cell editor, after the typed text is in the cell.
    connect(EditGrid1, &TEditGrid::OnCellReturn, this,
            [this](QObject *, int ACol, int ARow, int &) { EditGrid1KeyDown(ACol, ARow); });
    // The default row count; FormShow keeps whatever this field holds across connecting.
    EditKensu->setText(QStringLiteral("100"));
    // Sized to the work area too, so the window fills it even where no window manager maximises it.
    if (!GVemraComWrk_WorkArea.isEmpty())
        resize(GVemraComWrk_WorkArea.size());
    setWindowState(windowState() | Qt::WindowMaximized);
    // Installed on the whole application, so eventFilter also sees events meant for child widgets.
    qApp->installEventFilter(this);
}

void TFormMain::ReadSwitches(const QStringList &ArgArgs)
{
    // Defaults restored first, so a switch that is absent leaves a known value.
    GComWrkZuEnv = 0;
    GComWrkZuApTitle.clear();
    ComConnectArg.clear();
    ComIconNo = 0;
    // Starts at 1 to skip the program path.
    for (int i = 1; i < ArgArgs.size(); ++i) {
        const QString &arg = ArgArgs[i];
        // The text after the three-character switch, at most 256 characters: "-I:3" gives "3". It
        // is unused by "-ZU" and "-R".
        const QString value = arg.mid(3, 256);
        // The checks are independent, so of two switches of the same kind the later one wins.
        if (Zu_ArgSwitch(arg, QStringLiteral("-ZU")))
            GComWrkZuEnv = 1;
        if (Zu_ArgSwitch(arg, QStringLiteral("-C:")))
            ComConnectArg = Zu_DelDQ(value);
        if (Zu_ArgSwitch(arg, QStringLiteral("-I:"))) {
            bool ok = false;
            // A number that does not parse, as in "-I:x", falls back to icon 0.
            ComIconNo = value.toInt(&ok);
            if (!ok)
                ComIconNo = 0;
        }
        if (Zu_ArgSwitch(arg, QStringLiteral("-T:")))
            GComWrkZuApTitle = Zu_DelDQ(value) + QLatin1Char(' ') + GVemraComCns_Version;
        if (Zu_ArgSwitch(arg, QStringLiteral("-R")))
            CheckBoxReadOnly->setChecked(true);
    }
}

void TFormMain::OfferDemoDatabase()
{
    // Skipped once the selector holds entries or a "-C:" string was given.
    if (ComboConnect->count() > 0 || !ComConnectArg.isEmpty())
        return;
    const QString path = GComWrkPATH + QStringLiteral("/ENV/demo.db");
    // When the file cannot be created, nothing is added or chosen.
    if (!CreateDemoDatabase(path))
        return;
    ComboConnect->SetItemIndex(AddConnectEntry(DemoConnectString(path)));
}

QString TFormMain::GetUserID() const
{
    return UserIDOf(ChosenConnectString());
}

QString TFormMain::EnvSection() const
{
    // A user "scott" reads and writes section "DB_scott"; no user gives "DB".
    return GComWrkUserName.isEmpty() ? QStringLiteral("DB") : QStringLiteral("DB_") + GComWrkUserName;
}

void TFormMain::LoadEnv()
{
    // Keys T1 to T8 hold the captions of buttons 0 to 7; a missing key keeps the current caption.
    for (int n = 1; n <= 8; ++n) {
        QPushButton *button = ButtonMemo[static_cast<size_t>(n - 1)];
        button->setText(Zu_GetIni(EnvIniFile(), EnvSection(), QStringLiteral("T%1").arg(n), button->text()));
    }
}

void TFormMain::SpeedButtonEnvWriteClick()
{
    // The error line is cleared first, so an old error does not outlive a good write.
    Zu_ErrMsg(QString(), StatusBar1, 0);
    const QString failed = WriteEnv();
    if (!failed.isEmpty())
        Zu_ErrMsg(QStringLiteral("*E:ファイルに書き込めません。(") + failed + QStringLiteral(")"), StatusBar1, 0);
    Zu_GuidMsg(failed.isEmpty() ? QStringLiteral("環境書込完了") : QString(), StatusBar1);
}

QString TFormMain::WriteEnv()
{
    // The first file that cannot be written ends the captions and pages; the connection list is still written.
    const QString failed = [&]() -> QString {
        for (int n = 1; n <= 8; ++n) {
            if (!Zu_PutIni(EnvIniFile(), EnvSection(), QStringLiteral("T%1").arg(n),
                           ButtonMemo[static_cast<size_t>(n - 1)]->text()))
                return EnvIniFile();
        }
        // Without the memo window, the pages are skipped and the result is still a success.
        if (!FormMemo)
            return QString();
        // Page 0 comes from the live editor, pages 1 to 10 from the stored pages.
        if (!SaveMemoPage(0, FormMemo->RichEdit1))
            return MemoPageFile(0);
        for (int n = 1; n <= 10; ++n) {
            if (!SaveMemoPage(n, FormMemo->StoredPages[static_cast<size_t>(n)]))
                return MemoPageFile(n);
        }
        return QString();
    }();
    // Written even after a failure above; the empty flag means write.
    ConnectStrReadWrite(QString(), QString());
    return failed;
}

void TFormMain::IConChange(int ArgNo)
{
    // A negative number is treated as icon 0.
    const QIcon icon = AppIcon(ArgNo < 0 ? 0 : ArgNo);
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    CaptionFromConnect();
}

void TFormMain::CaptionFromConnect()
{
    QString title = ComBaseCaption;
    if (!GComWrkZuApTitle.isEmpty()) {
        title = GComWrkZuApTitle;
    } else {
        const QString text = ConnectSelectorText();
        // From the masked selector text, so a password never reaches the caption. "Data
        // Source=PROD DB;User=x" gives "PROD", the text from seven characters past the match up to
        // the first blank.
        const int at = text.indexOf(QStringLiteral("Source="));
        if (at >= 0) {
            title = text.mid(at + 7, 256);
            const int blank = title.indexOf(QLatin1Char(' '));
            if (blank >= 0)
                title.truncate(blank);
        }
    }
    setWindowTitle(title);
    QApplication::setApplicationDisplayName(title);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only: ShowModalHidden hides and re-shows this window for
    // every modal window.
    if (!ComShown) {
        ComShown = true;
        FormShow();
    }
}

void TFormMain::FormShow()
{
    // Saved here and written back after connecting and activating, so the field ends with the
    // value it had.
    const QString kensu = EditKensu->text();
    SpBtn2Active->hide();
    bool connected = false;
    if (!ChosenConnectString().isEmpty()) {
        if (!ComSwtTInputD) {
            // Without its data module the program cannot work at all.
            QMessageBox::critical(nullptr, QString(), QStringLiteral("*E:DB ConnectForm未作成\r\nProject設定を確認して下さい"));
            // Ends the process at once; no close handling runs.
            std::exit(1);
        }
        // Lives to the end of this block, covering only the connect.
        const TConnecting connecting(this);
        connected = DMInput->VemraDBConnect(ChosenConnectString());
    }
    // Activation runs only after a successful connect, and only when the button is not already
    // down.
    if (connected && !SpBtn2Active->Down()) {
        SpBtn2Active->SetDown(true);
        SpBtn2ActiveClick();
    }
    SpBtn2Active->show();
    FormatSettings.CurrencyDecimals = 0;
    SpeedButtonKensu->setEnabled(false);
    LabelKensu->clear();
    EditKensu->setText(kensu);
    // The about window may not exist, so its label is filled only when it does.
    if (FMAbout)
        FMAbout->Version->setText(QStringLiteral("Version ") + GVemraComCns_Version);
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // A long loop or a waiting statement still needs the window and its connection.
    if (ComBusy > 0 || !SettlePendingRow()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // Ends the application even when other top-level windows are still open.
    QApplication::quit();
}

void TFormMain::FormClose()
{
    // The connection list is handled with the "CLOSE" flag before the environment is written.
    ConnectStrReadWrite(QStringLiteral("CLOSE"), QString());
    // The window is going away, so a file that cannot be written is told in a box, not its error line.
    if (GComWrkZuEnv == 1) {
        const QString failed = WriteEnv();
        if (!failed.isEmpty())
            Zu_MsgBoxOK(QStringLiteral("*E:ファイルに書き込めません。(") + failed + QStringLiteral(")"));
    }
    DBClose();
}

bool TFormMain::SettlePendingRow()
{
    // Text still in an open cell editor is committed first, so it counts as a pending change.
    DataSource1->commitEditor();
    if (!DataSource1->hasPendingChanges())
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"),
                    QStringLiteral("編集中の行があります。書き込んでから終了しますか?"), QMessageBox::NoButton, this);
    QPushButton *post = box.addButton(QStringLiteral("書込"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("破棄"), QMessageBox::DestructiveRole);
    QPushButton *stay = box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole);
    // Enter posts and Escape keeps the window; closing the box any other way also keeps it.
    box.setDefaultButton(post);
    box.setEscapeButton(stay);
    box.exec();
    if (box.clickedButton() == post)
        return DataSource1->post(); // a refused row is reported and the window stays
    if (box.clickedButton() == discard)
        return DataSource1->cancel();
    return false;
}

void TFormMain::SpeedButtonCloseClick()
{
    close();
}

void TFormMain::ENDE1Click()
{
    close();
}

void TFormMain::About1Click()
{
    ShowModalHidden(FMAbout);
    KComboBoxTblNames->setFocus();
}

void TFormMain::ShowModalHidden(QDialog *ArgWindow, QWidget *ArgButton)
{
    if (ArgButton) {
        ArgButton->hide();
        // Lets the hidden button repaint before the modal loop starts.
        QCoreApplication::processEvents();
    }
    hide();
    // Shown again whatever happens in the modal window.
    auto restore = qScopeGuard([&] {
        show();
        if (ArgButton)
            ArgButton->show();
    });
    // With no window, the main window is only hidden and shown again.
    if (ArgWindow)
        ArgWindow->exec();
}

void TFormMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        WMSysCommand();
}

void TFormMain::WMSysCommand()
{
    // Minimising the main window minimises the whole application.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Only windows that are visible and not yet minimised are touched.
        if (w != this && w->isVisible() && !w->isMinimized())
            w->showMinimized();
    }
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application: every event of every window passes here first.
    auto *widget = qobject_cast<QWidget *>(watched);
    // Events of widgets in other windows go on unfiltered.
    if (!widget || widget->window() != this)
        return QMainWindow::eventFilter(watched, event);
    // While busy, HoldsBackInput decides what is swallowed; the abort button is passed to it.
    if (ComBusy > 0 && HoldsBackInput(watched, event, this, ComAbortButton))
        return true;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Each handler consumes its key, so it does not travel on to the parents and run twice.
    if (event->type() == QEvent::KeyRelease) {
        // Of key releases, only F9 is taken, so auto-repeat and other releases reach their
        // widgets.
        if (key->key() != Qt::Key_F9)
            return false;
        FormKeyUp(key);
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // An editable combo box takes keys in its line edit, so that widget counts as part of the
    // combo too.
    auto partOf = [widget](QComboBox *combo) { return widget == combo || widget == combo->lineEdit(); };
    if (enter && partOf(ComboConnect)) {
        ComboConnectKeyPress();
        return true;
    }
    if (enter && partOf(KComboBoxTblNames)) {
        KComboBoxTblNamesKeyPress();
        return true;
    }
    if (widget == DBGrid1)
        return DBGrid1KeyDown(key);
    return false;
}

bool TFormMain::DBGrid1KeyDown(QKeyEvent *ArgKey)
{
    // F3 repeats the last search from the row after the current one.
    if (ArgKey->key() == Qt::Key_F3) {
        ComFindNext = true;
        FindDialog1Find();
        return true;
    }
    // Without Ctrl, the key goes on to the grid.
    if (!(ArgKey->modifiers() & Qt::ControlModifier))
        return false;
    if (ArgKey->key() == Qt::Key_F)
        FindDialog1->Open();
    // While Ctrl is held, no other shortcut reaches the grid, but for its own delete with confirmation.
    return ArgKey->key() != Qt::Key_Delete;
}

void TFormMain::ComboConnectKeyPress()
{
    // The popup is closed before connecting, so the choice shown is the one used.
    ComboConnect->hidePopup();
    ComboConnectClick();
}

void TFormMain::FormKeyUp(QKeyEvent *event)
{
    // Auto-repeated releases are ignored, so holding F9 closes only on the real release.
    if (event->key() == Qt::Key_F9 && !event->isAutoRepeat())
        close();
}
