/*
 * Builds the splash window, a white tool window with the program's picture, a caption and a
 * progress bar at zero, centred on the primary screen. It starts a five-second single-shot timer
 * when shown and closes when the timer fires or when it loses activation; WA_DeleteOnClose makes
 * closing also delete it.
 */
#include "shell/prgexecscrv6.h"
#include "browser/appicons.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TFMPrgExecV6::TFMPrgExecV6(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FMPrgExecV6"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("PrgExecScrV6(スタートアップ画面)"));
    setStyleSheet(QStringLiteral("background: white;"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(AppIconPixmap(0, 160));
    picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture, 1);
    auto *label = new QLabel(QStringLiteral("指定プログラム起動中"), this);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setValue(0);
    layout->addWidget(progress);
    // The size is set before centring, because rect() supplies the centre that is moved onto the
    // screen's centre.
    resize(420, 300);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer1.setSingleShot(true);
    Timer1.setInterval(5000);
    connect(&Timer1, &QTimer::timeout, this, &TFMPrgExecV6::Timer1Timer);
}

void TFMPrgExecV6::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Counting starts when the window is shown, not when it is built, so the five seconds are all
    // on screen.
    Timer1.start();
}

void TFMPrgExecV6::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Shown without taking the focus, it loses activation only after the user clicked it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        close();
}

void TFMPrgExecV6::Timer1Timer()
{
    Timer1.stop();
    close();
}
