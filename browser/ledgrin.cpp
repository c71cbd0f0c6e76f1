#include "browser/ledgrin.h"
#include "browser/appicons.h"
#include "common/zu_com09.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "shell/inputa.h"
#include "workbench/fmemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QVBoxLayout>

TFormMain *FormMain = nullptr;
QString GComWrkPATH;
QString GComWrkUserName;
QString GComWrkDBType;
std::uint8_t GComWrkZuEnv = 0;
QString GComWrkZuApTitle;

namespace {

const QString CnsDesignCaption = QStringLiteral("ADOを利用した汎用ファイルメンテ");

QString memoButtonCaption(int n)
{
    return QStringLiteral("ButtonMemo(&%1)").arg(n);
}

} // namespace

QString ProgramIniFile()
{
    return GComWrkPATH + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
        + QStringLiteral(".ini");
}

QString EnvIniFile()
{
    return GComWrkPATH + QStringLiteral("/ENV/ENV.ini");
}

QString WorkFolderFor(const QString &ArgProgDir)
{
    QTemporaryFile probe(ArgProgDir + QStringLiteral("/.ledgrin-XXXXXX"));
    if (probe.open())
        return QDir::cleanPath(ArgProgDir);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(data + QStringLiteral("/ledgrin"));
}

QString UserIDOf(const QString &ArgConnect)
{
    const QString upper = Zu_Upper(ArgConnect);
    int idx = 0;
    for (;;) {
        const QString item = Zu_ItemCut(upper, idx, QLatin1Char(';'));
        if (item.isEmpty())
            return QString();
        if (item.contains(QStringLiteral("USER ID="))) {
            QString user = Zu_CutSpaceAll(item.mid(item.indexOf(QStringLiteral("USER ID=")) + 8));
            // The user names files and sections: it must never lead out of the ENV folder.
            for (QChar &c : user) {
                if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('[')
                    || c == QLatin1Char(']'))
                    c = QLatin1Char('_');
            }
            return user;
        }
    }
}

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    BuildControls();
    try {
        FormCreate();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QString(), QString::fromLocal8Bit(e.what()));
    }
}

void TFormMain::BuildControls()
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(CnsDesignCaption);

    QMenu *file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    file->addAction(QStringLiteral("終了(&X)"), this, &TFormMain::ENDE1Click)->setObjectName(QStringLiteral("ENDE1"));
    QMenu *help = menuBar()->addMenu(QStringLiteral("ヘルプ"));
    help->addAction(QStringLiteral("バージョン情報"), this, &TFormMain::About1Click)
        ->setObjectName(QStringLiteral("About1"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("接続文字列"), central));
    ComboConnect = new QComboBox(central);
    ComboConnect->setObjectName(QStringLiteral("ComboConnect"));
    ComboConnect->setEditable(true);
    top->addWidget(ComboConnect, 1);
    SpeedButtonEnvWrite = new QToolButton(central);
    SpeedButtonEnvWrite->setObjectName(QStringLiteral("SpeedButtonEnvWrite"));
    SpeedButtonEnvWrite->setText(QStringLiteral("環境書込"));
    connect(SpeedButtonEnvWrite, &QToolButton::clicked, this, &TFormMain::SpeedButtonEnvWriteClick);
    top->addWidget(SpeedButtonEnvWrite);
    SpeedButtonClose = new QToolButton(central);
    SpeedButtonClose->setObjectName(QStringLiteral("SpeedButtonClose"));
    SpeedButtonClose->setText(QStringLiteral("終了"));
    connect(SpeedButtonClose, &QToolButton::clicked, this, &TFormMain::SpeedButtonCloseClick);
    top->addWidget(SpeedButtonClose);
    layout->addLayout(top);

    auto *table = new QHBoxLayout;
    KComboBoxTblNames = new QComboBox(central);
    KComboBoxTblNames->setObjectName(QStringLiteral("KComboBoxTblNames"));
    KComboBoxTblNames->setEditable(true);
    table->addWidget(KComboBoxTblNames, 1);
    CheckBoxReadOnly = new QCheckBox(QStringLiteral("Read Only"), central);
    CheckBoxReadOnly->setObjectName(QStringLiteral("CheckBoxReadOnly"));
    table->addWidget(CheckBoxReadOnly);
    table->addWidget(new QLabel(QStringLiteral("表示件数"), central));
    EditKensu = new QLineEdit(central);
    EditKensu->setObjectName(QStringLiteral("EditKensu"));
    EditKensu->setMaximumWidth(80);
    table->addWidget(EditKensu);
    layout->addLayout(table);

    auto *recent = new QHBoxLayout;
    for (int n = 1; n <= 8; ++n) {
        auto *button = new QPushButton(memoButtonCaption(n), central);
        button->setObjectName(QStringLiteral("ButtonMemo%1").arg(n));
        recent->addWidget(button);
        ButtonMemo[static_cast<size_t>(n - 1)] = button;
    }
    layout->addLayout(recent);

    EditGrid1 = new QTableWidget(8, 2, central);
    EditGrid1->setObjectName(QStringLiteral("EditGrid1"));
    EditGrid1->horizontalHeader()->hide();
    EditGrid1->verticalHeader()->hide();
    EditGrid1->setMaximumHeight(220);
    layout->addWidget(EditGrid1);
    layout->addStretch(1);
    setCentralWidget(central);

    StatusBar1 = new TStatusBarPanels({300, 400, 200, 0}, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    resize(1024, 700);
}

void TFormMain::FormCreate()
{
    DMInputTrace(QStringLiteral("*I:Start ZU_INIT"));
    if (!FormMain)
        FormMain = this;
    Zu_Init(QCoreApplication::applicationFilePath(), QStringLiteral("Dummy"));
    Zu_CaptionAndPlace(this, GVemraComCns_Version);
    Zu_FormItemClear(this, 0);

    ReadSwitches(QCoreApplication::arguments());

    GComWrkPATH = WorkFolderFor(QCoreApplication::applicationDirPath());
    QDir().mkpath(GComWrkPATH + QStringLiteral("/ENV"));
    QDir::setCurrent(GComWrkPATH);

    DMInputTrace(QStringLiteral("*I:read ini"));
    ConnectStrReadWrite(QStringLiteral("read"), ComConnectArg);
    OfferDemoDatabase();
    GComWrkUserName = GetUserID();
    DMInputTrace(QStringLiteral("*I:read Env"));
    LoadEnv();
    DMInputTrace(QStringLiteral("*I:Change ICON"));
    IConChange(ComIconNo);

    const QStringList captions = {QStringLiteral("列名"), QStringLiteral("型"), QStringLiteral("初期値"),
                                  QStringLiteral("増減"), QStringLiteral("書式"), QStringLiteral("コメント"),
                                  QStringLiteral("表示形式"), QStringLiteral("列幅")};
    for (int row = 0; row < captions.size(); ++row)
        EditGrid1->setItem(row, 0, new QTableWidgetItem(captions[row]));
    EditKensu->setText(QStringLiteral("100"));
    setWindowState(windowState() | Qt::WindowMaximized);
    qApp->installEventFilter(this);
}

void TFormMain::ReadSwitches(const QStringList &ArgArgs)
{
    GComWrkZuEnv = 0;
    GComWrkZuApTitle.clear();
    ComConnectArg.clear();
    ComIconNo = 0;
    for (int i = 1; i < ArgArgs.size(); ++i) {
        const QString &arg = ArgArgs[i];
        const QString value = arg.mid(3, 256);
        if (Zu_Check(arg, QStringLiteral("-ZU"), QStringLiteral("US")) == 0)
            GComWrkZuEnv = 1;
        if (Zu_Check(arg, QStringLiteral("-C:"), QStringLiteral("US")) == 0)
            ComConnectArg = Zu_DelDQ(value);
        if (Zu_Check(arg, QStringLiteral("-I:"), QStringLiteral("US")) == 0) {
            bool ok = false;
            ComIconNo = value.toInt(&ok);
            if (!ok)
                ComIconNo = 0;
        }
        if (Zu_Check(arg, QStringLiteral("-T:"), QStringLiteral("US")) == 0)
            GComWrkZuApTitle = Zu_DelDQ(value) + QLatin1Char(' ') + GVemraComCns_Version;
        if (Zu_Check(arg, QStringLiteral("-R"), QStringLiteral("US")) == 0)
            CheckBoxReadOnly->setChecked(true);
    }
}

void TFormMain::OfferDemoDatabase()
{
    if (ComboConnect->count() > 0 || !ComConnectArg.isEmpty())
        return;
    const QString path = GComWrkPATH + QStringLiteral("/ENV/demo.db");
    if (!CreateDemoDatabase(path))
        return;
    const QString conn = DemoConnectString(path);
    ComboConnect->addItem(GetDSUn(conn), conn);
    ComboConnect->setCurrentIndex(0);
}

QString TFormMain::GetUserID() const
{
    return UserIDOf(ChosenConnectString());
}

QString TFormMain::EnvSection() const
{
    return GComWrkUserName.isEmpty() ? QStringLiteral("DB") : QStringLiteral("DB_") + GComWrkUserName;
}

void TFormMain::LoadEnv()
{
    for (int n = 1; n <= 8; ++n) {
        QPushButton *button = ButtonMemo[static_cast<size_t>(n - 1)];
        button->setText(Zu_GetIni(EnvIniFile(), EnvSection(), QStringLiteral("T%1").arg(n), button->text()));
    }
}

void TFormMain::SpeedButtonEnvWriteClick()
{
    // A failure among the captions and pages ends them silently; the connection list is still written.
    [&] {
        for (int n = 1; n <= 8; ++n) {
            if (!Zu_PutIni(EnvIniFile(), EnvSection(), QStringLiteral("T%1").arg(n),
                           ButtonMemo[static_cast<size_t>(n - 1)]->text()))
                return;
        }
        if (!FormMemo || !SaveMemoPage(0, FormMemo->RichEdit1))
            return;
        for (int n = 1; n <= 10; ++n) {
            if (!SaveMemoPage(n, FormMemo->StoredPages[static_cast<size_t>(n)]))
                return;
        }
    }();
    ConnectStrReadWrite(QString(), QString());
}

void TFormMain::IConChange(int ArgNo)
{
    const QIcon icon = AppIcon(ArgNo < 0 ? 0 : ArgNo);
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    QString title;
    if (!GComWrkZuApTitle.isEmpty()) {
        title = GComWrkZuApTitle;
    } else {
        const QString text = ComboConnect->currentText();
        const int at = text.indexOf(QStringLiteral("Source="));
        if (at < 0)
            return;
        title = text.mid(at + 7, 256);
        const int blank = title.indexOf(QLatin1Char(' '));
        if (blank >= 0)
            title.truncate(blank);
        // The caption is on screen and in the task bar: it never shows a password.
        title = MaskConnectPassword(title);
    }
    setWindowTitle(title);
    QApplication::setApplicationDisplayName(title);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!ComShown) {
        ComShown = true;
        FormShow();
    }
}

void TFormMain::FormShow()
{
    const QString kensu = EditKensu->text();
    FormatSettings.CurrencyDecimals = 0;
    EditKensu->setText(kensu);
    if (FMAbout)
        FMAbout->Version->setText(QStringLiteral("Version ") + GVemraComCns_Version);
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
    QApplication::quit();
}

void TFormMain::FormClose()
{
    ConnectStrReadWrite(QStringLiteral("CLOSE"), QString());
    if (GComWrkZuEnv == 1)
        SpeedButtonEnvWriteClick();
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
    hide();
    if (FMAbout)
        FMAbout->exec();
    show();
    KComboBoxTblNames->setFocus();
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
        if (w != this && w->isVisible() && !w->isMinimized())
            w->showMinimized();
    }
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // Consumed here, so the release does not travel on to the parents and close twice.
        if (widget && widget->window() == this && key->key() == Qt::Key_F9) {
            FormKeyUp(key);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormMain::FormKeyUp(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9 && !event->isAutoRepeat())
        close();
}
