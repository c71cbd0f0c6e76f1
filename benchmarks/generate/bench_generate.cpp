// "Insert文作成" on the main window, off screen: connect, open the table, write the script.
//
//   bench_generate "<ADO connection string>" <table> <script file>
// Prints the wall time of the generator alone (the whole run is what /usr/bin/time measures).
#include "browser/ledgrin.h"
#include "common/zu_init.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s \"<ADO connection string>\" <table> <script file>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    SetSecretKeyFile(work.filePath(QStringLiteral("secret.key")));
    TDMInput dm;
    TFormMain main;
    TFormMemo memo;
    GComWrkPATH = work.path();
    const QString conn = QString::fromLocal8Bit(argv[1]);
    const QString script = QString::fromLocal8Bit(argv[3]);
    main.GenerateSaveFileName = [&](const QString &, const QString &) { return script; };
    main.show();
    QCoreApplication::processEvents();
    // A message box would wait for a user: its text goes to the error output instead.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                std::fprintf(stderr, "message: %s\n", box->text().toLocal8Bit().constData());
                box->done(0);
            }
        }
    });
    boxes.start(100);

    // The first showing may have connected the demo database: the benchmark's string replaces it.
    main.SpBtn2Active->SetDown(false);
    main.SpBtn2ActiveClick();
    main.ComboConnect->clear();
    main.ComboConnect->addItem(GetDSUn(MaskConnectPassword(conn)), conn);
    main.ComboConnect->SetItemIndex(0);
    main.SpBtn2Active->SetDown(true);
    main.SpBtn2ActiveClick();
    main.CheckBoxQuery->setChecked(false);
    main.KComboBoxTblNames->SetItemIndex(-1);
    main.KComboBoxTblNames->SetText(QString::fromLocal8Bit(argv[2]));
    main.ButtonOpenClick(main.ButtonOpen);
    if (!main.ADOTable1->active()) {
        std::fprintf(stderr, "the table did not open\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    main.BitBtnMkSqlClick(main.BitBtnMkSql);
    std::printf("Insert文作成: %lld ms\n", static_cast<long long>(clock.elapsed()));
    return 0;
}
