/*
 * Starts the windowed program: the splash first, then each window built in a fixed order while
 * WrkMsg names the step under way, then the message loop until the main window closes. A
 * std::exception from any step shows that step's text after "*E:" in an information box and ends
 * the run with 1.
 */
#include "shell/ledgrinp.h"
#include "browser/dsipf.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "copycompare/checkdb.h"
#include "copycompare/copydb.h"
#include "dbaccess/inputd.h"
#include "workbench/kihontouroku.h"
#include "browser/inputa.h"
#include "shell/prgexecscrv6.h"
#include "tableinfo/tblinf.h"
#include "workbench/fmemo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

QString WrkMsg;

namespace {

// Owns every window for the life of the program, destroyed in reverse order of creation.
struct Windows {
    // Members are destroyed in reverse order of declaration, so the comment above holds only while
    // this order matches the order of the create calls in LedgrinRun; dmInput is destroyed last.
    std::unique_ptr<TDMInput> dmInput;
    std::unique_ptr<TFormMain> formMain;
    std::unique_ptr<TFMAbout> fmAbout;
    std::unique_ptr<TFormDispFormat> formDispFormat;
    std::unique_ptr<TFormMemo> formMemo;
    std::unique_ptr<TFormTblInf> formTblInf;
    std::unique_ptr<TFormKihon> formKihon;
    std::unique_ptr<TFormCheckDB> formCheckDB;
    std::unique_ptr<TFormCopyDB> formCopyDB;
};

// Sets WrkMsg before the constructor runs, so a constructor that throws leaves its own step text
// for the catch in LedgrinRun; the extra arguments are passed on to the constructor.
template <typename T, typename... Args>
void create(std::unique_ptr<T> &slot, const QString &step, Args... args)
{
    WrkMsg = step;
    slot = std::make_unique<T>(args...);
}

} // namespace

bool LoadQtTranslations()
{
    // The program speaks Japanese whatever the desktop's language: Qt's own dialogs follow it.
    auto translator = std::make_unique<QTranslator>();
    // Looks for Qt's Japanese (Japan) translation file in Qt's translations folder; on failure the
    // unique_ptr frees the translator and Qt keeps its default texts.
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // Parenting to the application object hands over ownership, so release comes only after it;
    // the application object must already exist.
    translator->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator.release());
    return true;
}

void ShowStartWarnings(TFormMain *ArgMain)
{
    if (!GVemraComWrk_InitWarnings.isEmpty())
        Zu_GuidMsg(GVemraComWrk_InitWarnings.join(QStringLiteral("  ")), ArgMain->statusBar());
}

int LedgrinRun()
{
    // Modal windows hide the main window; the program ends only when the main window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    auto *splash = new TFMPrgExecV6; // deletes itself on close
    splash->show();
    // Paints at once, because no event loop runs yet while the windows below are built.
    splash->repaint();

    Windows w;
    try {
        create(w.dmInput, QStringLiteral("TDMInput 作成でエラー発生"));
        create(w.formMain, QStringLiteral("FormMain 作成でエラー発生  MDAC(ADO) のバージョン確認せよ"),
               QCoreApplication::arguments());
        create(w.fmAbout, QStringLiteral("FMAbout 作成でエラー発生"));
        create(w.formDispFormat, QStringLiteral("FormDispFormat 作成でエラー発生"));
        create(w.formMemo, QStringLiteral("FormMemo 作成でエラー発生"), nullptr, w.formMain.get());
        create(w.formTblInf, QStringLiteral("FormTblInf 作成でエラー発生"));
        create(w.formKihon, QStringLiteral("FormKihon 作成でエラー発生"));
        create(w.formCheckDB, QStringLiteral("FormCheckDB 作成でエラー発生"));
        create(w.formCopyDB, QStringLiteral("FormCopyDB 作成でエラー発生"));
        WrkMsg = QStringLiteral("アプリ起動でエラー発生  MDAC(ADO) のバージョン確認せよ");
        w.formMain->show();
        ShowStartWarnings(w.formMain.get());
        return QApplication::exec();
    } catch (const std::exception &) {
        Zu_InfoBox(QStringLiteral("*E:") + WrkMsg);
        return 1;
    }
}
