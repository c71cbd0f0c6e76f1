// The global instance of each window class: set by the first window, cleared when it goes, and
// neither taken nor cleared by a second window of the class.
#include "browser/dsipf.h"
#include "browser/ledgrin.h"
#include "copycompare/checkdb.h"
#include "copycompare/copydb.h"
#include "workbench/kihontouroku.h"
#include "browser/inputa.h"
#include "tableinfo/tblinf.h"
#include "workbench/fmemo.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestInstances : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;

    template <typename T>
    void check(T *&global)
    {
        QVERIFY(!global);
        {
            auto first = std::make_unique<T>();
            QCOMPARE(global, first.get());
            {
                auto second = std::make_unique<T>();
                QCOMPARE(global, first.get());
            }
            QCOMPARE(global, first.get());
        }
        QVERIFY(!global);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        GComWrkPATH = m_work.path();
    }

    void tableInformation() { check(FormTblInf); }
    void basicSettings() { check(FormKihon); }
    void copy() { check(FormCopyDB); }
    void compare() { check(FormCheckDB); }
    void version() { check(FMAbout); }
    void displayFormats() { check(FormDispFormat); }
    void workbench() { check(FormMemo); }
};

QTEST_MAIN(TestInstances)
#include "test_instances.moc"
