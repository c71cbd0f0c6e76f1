/*
 * Builds the version dialog, registered in the global FMAbout through FInstance. It holds icon 0
 * at 64 pixels, the product name, a Version label, a notice and a read-only memo listing the
 * libraries in use, with OK accepting. The dialog is centred on the primary screen when there is
 * one.
 */
#include "browser/inputa.h"
#include "common/zu_com09.h"
#include "browser/appicons.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFMAbout *FMAbout = nullptr;

TFMAbout::TFMAbout(QWidget *parent) : QDialog(parent), FInstance(FMAbout, this)
{
    setObjectName(QStringLiteral("FMAbout"));
    setWindowTitle(QStringLiteral("InputA(バージョン表示画面)"));
    auto *layout = new QVBoxLayout(this);
    auto *image = new QLabel(this);
    image->setPixmap(AppIconPixmap(0, 64));
    layout->addWidget(image);
    auto *product = new QLabel(QStringLiteral("Ledgrin 汎用テーブルメンテナンス"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    layout->addWidget(product);
    Version = new QLabel(QStringLiteral("Version"), this);
    Version->setObjectName(QStringLiteral("Version"));
    layout->addWidget(Version);
    auto *notice = new QLabel(QStringLiteral("データベースの表を手で保守するための道具です。"), this);
    notice->setObjectName(QStringLiteral("Copyright"));
    layout->addWidget(notice);
    layout->addWidget(new QLabel(QStringLiteral("Comments"), this));
    auto *memo = new QPlainTextEdit(this);
    memo->setReadOnly(true);
    memo->setPlainText(QStringLiteral("Qt 6、libpq、SQLite、unixODBC、libxlsxwriter、OpenSSL を利用しています。"));
    layout->addWidget(memo);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    resize(360, 320);
    // Moves the centre of the 360×320 dialog (179, 159) onto the screen's centre. On a 1920×1080
    // screen at the origin that is (959, 539), giving move(780, 380).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    setWindowTitle(windowTitle() + QStringLiteral(" V1.0A"));
    // When the title after " V1.0A" does not end with GVemraComCns_Version, the version is
    // appended and the dialog is moved to the top-left corner.
    if (!windowTitle().endsWith(GVemraComCns_Version)) {
        move(0, 0);
        setWindowTitle(windowTitle() + QLatin1Char(' ') + GVemraComCns_Version);
    }
}
