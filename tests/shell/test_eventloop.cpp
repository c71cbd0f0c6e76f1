// A failure that reaches the event loop is shown to the user and the program goes on.
#include "dbaccess/db_error.h"
#include "shell/ledgrinapp.h"
#include "tests/common/reportrecorder.h"

#include <QTimer>
#include <QtTest>
#include <stdexcept>

// Its slots throw when run from a queued call, so the exception leaves them inside the event loop
// and not inside the test body.
class Thrower : public QObject {
    Q_OBJECT
public slots:
    void throwDbError()
    {
        throw DbError(DbError::Ole, QStringLiteral("ERROR:  relation \"売上; \"\"明細\" does not exist"));
    }
    void throwStdException() { throw std::runtime_error("vector::_M_range_check"); }
};

class TestEventLoop : public QObject {
    Q_OBJECT

private slots:
    void failureInASlotIsShownAndTheLoopGoesOn_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("shown");
        QTest::newRow("DbError") << QStringLiteral("throwDbError")
                                 << QStringLiteral("ERROR:  relation \"売上; \"\"明細\" does not exist");
        QTest::newRow("std::exception") << QStringLiteral("throwStdException")
                                        << QStringLiteral("vector::_M_range_check");
    }
    // Both the throwing slot and a zero-delay timer are only queued here. The slot runs first once
    // exec starts, then the timer exits with 7. exec returning 7 and wentOn being set show that
    // the loop kept dispatching after the exception. `reported` collects what was shown to the
    // user.
    void failureInASlotIsShownAndTheLoopGoesOn()
    {
        QFETCH(QString, slot);
        QFETCH(QString, shown);
        Thrower thrower;
        const ReportRecorder reported;
        QMetaObject::invokeMethod(&thrower, qPrintable(slot), Qt::QueuedConnection);
        bool wentOn = false;
        QTimer::singleShot(0, [&] {
            wentOn = true;
            QCoreApplication::exit(7);
        });
        QCOMPARE(QCoreApplication::exec(), 7);
        QVERIFY(wentOn);
        QCOMPARE(reported.texts(), QStringList{shown});
        // The report is an error with only an OK button, and its text is the exception's message
        // unchanged, quotes and semicolons included.
        QCOMPARE(reported.reports[0].Kind, int(mtError));
        QCOMPARE(reported.reports[0].Buttons, unsigned(mbOK));
    }
};

int main(int argc, char *argv[])
{
    // The program's own application object is built in place of QTEST_MAIN's, so a failure that
    // reaches the loop goes through it.
    TLedgrinApp app(argc, argv);
    TestEventLoop test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_eventloop.moc"
