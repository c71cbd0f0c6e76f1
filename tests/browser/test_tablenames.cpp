// Table names in the main window on SQLite and PostgreSQL: hostile names chosen from the table
// selector or typed open their own table and count it, a name that carries a statement runs nothing
// else, typed names find the catalog's table without regard to case, tables of other schemas open
// with their schema, and "SQL実行(&E)" still runs the several statements of the user's page.
#include "../dbaccess/dbtest_support.h"
#include "windowtest_support.h"
#include "grid/datagridmodel.h"
#include "browser/ledgrin.h"
#include "common/zu_com09.h"
#include "controls/kcombobox.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

const QString kInjection = QStringLiteral("x;drop/**/table/**/payroll;--");

// The hostile names, each with its own number of rows.
const QList<QPair<QString, int>> kHostile = {
    {QStringLiteral("my table"), 1}, {QStringLiteral("it's \"q\""), 2}, {QStringLiteral("semi;colon"), 3},
    {QStringLiteral("MixedCase"), 4}, {QStringLiteral("order"), 5},     {QStringLiteral("a.b"), 6},
    {kInjection, 7},
};

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString createTable(const QString &name, int rows)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (id int, note varchar(20));").arg(name);
    for (int i = 1; i <= rows; ++i)
        sql += QStringLiteral("INSERT INTO %1 VALUES (%2, 'r%2');").arg(name).arg(i);
    return sql;
}

// Tables both databases hold: the hostile ones, the table x that the injected name starts with,
// payroll, and tally for the statements of the statement page.
QString commonTables()
{
    QString sql = createTable(QStringLiteral("x"), 0) + createTable(QStringLiteral("payroll"), 1)
        + QStringLiteral("CREATE TABLE tally (n int);");
    for (const auto &[name, rows] : kHostile)
        sql += createTable(quoted(name), rows);
    return sql;
}

} // namespace

class TestTableNames : public QObject, private windowtest::Windows {
    Q_OBJECT

    const QString pgDatabase = QStringLiteral("ledgrin_tablenames");
    QString m_connected;

    QString connectString(const QString &kind)
    {
        if (kind == QLatin1String("postgres"))
            return dbtest::pgAdoString(pgDatabase);
        return QStringLiteral("Provider=SQLite;Data Source=") + work.filePath(QStringLiteral("names.db"));
    }

    bool useDatabase(const QString &kind)
    {
        if (kind == QLatin1String("postgres") && !dbtest::havePostgres())
            return false;
        if (m_connected != kind) {
            windowtest::connectTo(*main, connectString(kind));
            m_connected = kind;
        }
        return DMInput->ADOConnection1.connected();
    }

    static void addKinds()
    {
        QTest::addColumn<QString>("kind");
    }

    TKComboBox *selector() const
    {
        return widget<TKComboBox>(QStringLiteral("KComboBoxTblNames"));
    }

    // The rows of the table selector whose first field is listed as the text.
    QList<int> listedRows(const QString &listed) const
    {
        QList<int> rows;
        for (int i = 0; i < selector()->count(); ++i) {
            if (selector()->GetText2ARow(i) == listed)
                rows << i;
        }
        return rows;
    }

    // Opens with "表Open(&O)" as the user does after choosing the row in the selector.
    QStringList openRow(int row)
    {
        windowtest::setChecked(widget<QCheckBox>(QStringLiteral("CheckBoxQuery")), false);
        selector()->setCurrentIndex(row);
        return dbtest::catchMessageBoxes([&] { clickOn(QStringLiteral("ButtonOpen")); });
    }

    // Types the text into the selector and presses Enter.
    QStringList typeAndEnter(const QString &text)
    {
        windowtest::retype(selector(), text);
        return dbtest::catchMessageBoxes([&] { QTest::keyClick(selector(), Qt::Key_Return); });
    }

    // The open table's rows as "件数確認" counts them.
    QString counted()
    {
        clickOn(QStringLiteral("SpeedButtonKensu"));
        return widget<QLabel>(QStringLiteral("LabelKensu"))->text();
    }

private slots:
    void initTestCase()
    {
        createWindows();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));

        DbConnection sqlite;
        sqlite.setConnectionString(connectString(QStringLiteral("sqlite")) + QStringLiteral(";FailIfMissing=False"));
        sqlite.open();
        sqlite.executeScript(commonTables());
        if (dbtest::havePostgres()) {
            dbtest::pgCreateDatabase(pgDatabase);
            DbConnection pg;
            pg.setConnectionString(connectString(QStringLiteral("postgres")));
            pg.open();
            pg.executeScript(commonTables() + createTable(QStringLiteral("dup"), 3)
                             + QStringLiteral("CREATE SCHEMA sales; CREATE SCHEMA \"Sales Dept\"; CREATE SCHEMA a;")
                             + createTable(QStringLiteral("sales.orders"), 2)
                             + createTable(QStringLiteral("\"Sales Dept\".\"Orders\""), 4)
                             + createTable(QStringLiteral("a.b"), 9)
                             + QStringLiteral("CREATE VIEW sales.recent AS SELECT * FROM sales.orders WHERE id = 1;"));
        }
    }

    void cleanupTestCase()
    {
        closeWindows();
        if (dbtest::havePostgres())
            dbtest::pgDropDatabase(pgDatabase);
    }

    void hostileNamesOpenAndCount_data()
    {
        addKinds();
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        for (const char *kind : {"sqlite", "postgres"}) {
            for (const auto &[name, rows] : kHostile)
                QTest::addRow("%s: %s", kind, qPrintable(name)) << kind << name << rows;
        }
    }
    void hostileNamesOpenAndCount()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(int, rows);
        if (!useDatabase(kind))
            QSKIP("no PostgreSQL test server");
        const QList<int> listed = listedRows(name);
        QVERIFY(!listed.isEmpty());

        QCOMPARE(openRow(listed.first()), QStringList());
        QVERIFY(tableShown());
        QCOMPARE(counted(), QString::number(rows));

        clickOn(QStringLiteral("ButtonClose"));
        QCOMPARE(typeAndEnter(name), QStringList());
        QVERIFY(tableShown());
        QCOMPARE(counted(), QString::number(rows));
        QCOMPARE(selector()->currentIndex(), listed.first());

        // Whatever a name holds, nothing else ran.
        QCOMPARE(readBack(QStringLiteral("SELECT count(*) FROM payroll")), QStringLiteral("1"));
    }

    void typedNamesMatchTheCatalog()
    {
        if (!useDatabase(QStringLiteral("postgres")))
            QSKIP("no PostgreSQL test server");
        // A bare typed name that PostgreSQL would fold finds its table, by button and by Enter.
        QCOMPARE(dbtest::catchMessageBoxes([&] { windowtest::openTable(*main, QStringLiteral("DUP")); }), QStringList());
        QCOMPARE(counted(), QStringLiteral("3"));
        QCOMPARE(typeAndEnter(QStringLiteral("Dup")), QStringList());
        QCOMPARE(selector()->GetText2A(), QStringLiteral("dup"));
        QCOMPARE(counted(), QStringLiteral("3"));
        // So does a typed name with its schema, listed or not (a view is not).
        QCOMPARE(dbtest::catchMessageBoxes([&] { windowtest::openTable(*main, QStringLiteral("SALES.ORDERS")); }),
                 QStringList());
        QCOMPARE(counted(), QStringLiteral("2"));
        QCOMPARE(dbtest::catchMessageBoxes([&] { windowtest::openTable(*main, QStringLiteral("sales.recent")); }),
                 QStringList());
        QCOMPARE(counted(), QStringLiteral("1"));
    }

    void otherSchemasAreListedWithTheirSchema()
    {
        if (!useDatabase(QStringLiteral("postgres")))
            QSKIP("no PostgreSQL test server");
        QCOMPARE(listedRows(QStringLiteral("sales.orders")).size(), 1);
        QCOMPARE(listedRows(QStringLiteral("Sales Dept.Orders")).size(), 1);
        QCOMPARE(openRow(listedRows(QStringLiteral("sales.orders")).first()), QStringList());
        QCOMPARE(counted(), QStringLiteral("2"));
        QCOMPARE(openRow(listedRows(QStringLiteral("Sales Dept.Orders")).first()), QStringList());
        QCOMPARE(counted(), QStringLiteral("4"));
        // The table named "a.b" and the table b of schema a are listed alike; each entry opens its own.
        const QList<int> dotted = listedRows(QStringLiteral("a.b"));
        QCOMPARE(dotted.size(), 2);
        QStringList counts;
        for (int row : dotted) {
            QCOMPARE(openRow(row), QStringList());
            counts << counted();
        }
        counts.sort();
        QCOMPARE(counts, QStringList({"6", "9"}));
    }

    void execRunsEveryStatementOfThePage_data()
    {
        addKinds();
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void execRunsEveryStatementOfThePage()
    {
        QFETCH(QString, kind);
        if (!useDatabase(kind))
            QSKIP("no PostgreSQL test server");
        memo->RichEdit1->setPlainText(QStringLiteral("DELETE FROM tally;\nINSERT INTO tally VALUES (1);\n"
                                                     "INSERT INTO tally VALUES (2);"));
        QTimer::singleShot(0, memo.get(), [&] { memo->BitBtnSelectClick(); });
        QCOMPARE(dbtest::catchMessageBoxes([&] { clickOn(QStringLiteral("SpeedButtonExec")); }), QStringList());
        QCOMPARE(readBack(QStringLiteral("SELECT count(*) FROM tally")), QStringLiteral("2"));
    }
};

QTEST_MAIN(TestTableNames)
#include "test_tablenames.moc"
