// Recognising the database kind, connecting and failing to connect, and the connection-string editor.
#include "browser/connstreditor.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/connsecret.h"
#include "dbaccess/inputd.h"
#include "../dbaccess/dbtest_support.h"
#include "windowtest_support.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

class TestConnect : public QObject, private windowtest::Windows {
    Q_OBJECT

private:
    TKComboBox *selector() const
    {
        // The list of connection strings; each item's data holds the full string.
        return widget<TKComboBox>(QStringLiteral("ComboConnect"));
    }
    TSpBtn2 *connectButton() const
    {
        return widget<TSpBtn2>(QStringLiteral("SpBtn2Active"));
    }
    // Makes the string the selector's only entry, the connect button up.
    void choose(const QString &conn)
    {
        // Requires the button to be up, that is, the previous slot ended disconnected.
        QVERIFY(!connectButton()->Down());
        selector()->clear();
        // The visible text is derived from the masked string, while the item data keeps the string
        // unchanged for the connect.
        selector()->addItem(GetDSUn(MaskConnectPassword(conn)), conn);
        selector()->setCurrentIndex(0);
    }

private slots:
    void initTestCase()
    {
        createWindows();
    }

    // The kind depends on provider and data source together: MSDASQL with a data source containing
    // "postgres" gives POSTGRE, a SQLite file named postgres stays SQLITE, and an unknown provider
    // falls back to ORACLE.
    void kind_data()
    {
        QTest::addColumn<QString>("connect");
        QTest::addColumn<QString>("kind");
        QTest::newRow("oracle") << "Provider=OraOLEDB.Oracle.1;User ID=tanaka;Data Source=salesdb" << "ORACLE";
        QTest::newRow("odbc of any product") << "Provider=MSDASQL;DSN=x" << "SQLSERVER";
        QTest::newRow("sql server") << "Provider=SQLOLEDB;Data Source=srv" << "SQLSERVER";
        QTest::newRow("postgre anywhere") << "Provider=MSDASQL;Data Source=postgres1" << "POSTGRE";
        QTest::newRow("access") << "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=a.mdb" << "ACCESS";
        QTest::newRow("sqlite") << "Provider=SQLite;Data Source=/tmp/a.db" << "SQLITE";
        QTest::newRow("nothing known") << "Provider=Other" << "ORACLE";
        QTest::newRow("sql server native client") << "Provider=SQLNCLI11;Data Source=srv" << "SQLSERVER";
        QTest::newRow("access through ace") << "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=a.accdb" << "ACCESS";
        QTest::newRow("sqlite file named postgres") << "Provider=SQLite;Data Source=/tmp/postgres.db" << "SQLITE";
    }
    void kind()
    {
        QFETCH(QString, connect);
        // QTEST compares the result with the "kind" column of the current data row.
        QTEST(DBTypeOf(DbKindOf(connect)), "kind");
    }

    void refusedConnectLeavesTheButtonUp()
    {
        const QString conn = QStringLiteral("Provider=SQLite;Data Source=") + work.filePath(QStringLiteral("missing.db"));
        choose(conn);
        const QStringList boxes = dbtest::catchMessageBoxes([&] { windowtest::click(connectButton()); });
        QCOMPARE(boxes.size(), 1);
        QVERIFY(!DMInput->ADOConnection1.connected());
        QVERIFY(!connectButton()->Down());
        // A refused connect leaves the button up with the caption 非接続.
        QCOMPARE(connectButton()->text(), QStringLiteral("非接続"));
    }

    void unreachableServerIsReportedWithoutThePassword()
    {
        // Nothing listens on port 1 of the loopback address: the refusal comes at once.
        const QString conn = QStringLiteral("Provider=PostgreSQL;Data Source=127.0.0.1:1;Location=x;User ID=u;Password=topsecret");
        choose(conn);
        const QStringList boxes = dbtest::catchMessageBoxes([&] { windowtest::click(connectButton()); });
        QCOMPARE(boxes.size(), 1);
        // The box text must not repeat the password given in the string.
        QVERIFY(!boxes[0].contains(QStringLiteral("topsecret")));
        QVERIFY(!connectButton()->Down());
    }

    void openAfterAQuoteLeftOpenShowsNoPassword()
    {
        // The open quote makes the rest of the string the file name, which the refusal repeats.
        const QString conn = QStringLiteral("Provider=SQLite;Data Source='%1;Password=zq7secret")
                                 .arg(work.filePath(QStringLiteral("none/a.db")));
        choose(conn);
        // Two boxes are expected, one from the refused connect and one from the table open that
        // follows; the window is shown only here and hidden again right after.
        const QStringList boxes = dbtest::catchMessageBoxes([&] {
            main->show();
            windowtest::click(connectButton());
            windowtest::openTable(*main, QStringLiteral("T1"));
        });
        main->hide();
        QCOMPARE(boxes.size(), 2);
        for (const QString &box : boxes)
            QVERIFY2(!box.contains(QStringLiteral("zq7secret")), qPrintable(box));
        // The visible text of the list must be masked as well.
        QVERIFY(!selector()->currentText().contains(QStringLiteral("zq7secret")));
    }

    void editorKeepsABracedPasswordWhole()
    {
        const QString conn = QStringLiteral("Provider=MSDASQL;DSN=x;PWD={a}}b;c'\"秘};UID=u");
        TConnectStrEditor editor(conn);
        // The whole braced value, with its "}}", ";" and quotes, is masked as a single PWD value;
        // the grid has four pairs plus the empty row for a new pair.
        QCOMPARE(editor.MemoRaw->toPlainText(), QStringLiteral("Provider=MSDASQL;DSN=x;PWD=****;UID=u"));
        QCOMPARE(editor.GridPairs->rowCount(), 5);
        QCOMPARE(editor.ConnectString(), conn);
        // Row 1 is the DSN pair; rebuilding the string after the edit keeps the braced password
        // exactly as given.
        editor.GridPairs->item(1, 1)->setText(QStringLiteral("y"));
        QCOMPARE(editor.ConnectString(), QStringLiteral("Provider=MSDASQL;DSN=y;PWD={a}}b;c'\"秘};UID=u"));
    }

    void editorKeepsThePasswordOutOfSight()
    {
        const QString conn = QStringLiteral("Provider=PostgreSQL;Data Source=db1;User ID=app;Password=s3cret");
        TConnectStrEditor editor(conn);
        QVERIFY(!editor.MemoRaw->toPlainText().contains(QStringLiteral("s3cret")));
        for (int row = 0; row < editor.GridPairs->rowCount(); ++row) {
            QTableWidgetItem *value = editor.GridPairs->item(row, 1);
            // A value cell may be absent (the empty new-pair row), which also counts as not
            // showing the password.
            QVERIFY(!value || !value->text().contains(QStringLiteral("s3cret")));
        }
        QCOMPARE(editor.ConnectString(), conn);
        // Editing a pair in the grid changes the raw text; the hidden password is kept.
        editor.GridPairs->item(1, 1)->setText(QStringLiteral("db2"));
        QCOMPARE(editor.ConnectString(), QStringLiteral("Provider=PostgreSQL;Data Source=db2;User ID=app;Password=s3cret"));
        // A new password typed over the mask replaces it.
        editor.MemoRaw->setPlainText(QStringLiteral("Provider=PostgreSQL;Data Source=db2;Password=new;x='a;b'"));
        QCOMPARE(editor.ConnectString(), QStringLiteral("Provider=PostgreSQL;Data Source=db2;Password=new;x='a;b'"));
        // Four pairs (the quoted value keeps its ";") and the empty row for a new pair.
        QCOMPARE(editor.GridPairs->rowCount(), 5);
    }

    void cleanupTestCase()
    {
        closeWindows();
    }
};

QTEST_MAIN(TestConnect)
#include "test_connect.moc"
