// Comparing two databases' tables: live on the real PostgreSQL server (two databases of its own) and
// on pairs of SQLite files, each case on both.
#include "copyengine/dbcompare.h"
#include "tests/dbaccess/dbtest_support.h"

#include "common/zu_init.h"
#include "dbaccess/db_connection.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kFromDb = QStringLiteral("ledgrin_t_compare_from");
const QString kToDb = QStringLiteral("ledgrin_t_compare_to");
const QString kReader = QStringLiteral("ledgrin_t_compare_reader");

QStringList headed(const QStringList &ArgOnlyFrom, const QStringList &ArgOnlyTo, const QStringList &ArgStep3)
{
    return QStringList{CnsCheckStep1} + ArgOnlyFrom + QStringList{CnsCheckStep2} + ArgOnlyTo + QStringList{CnsCheckStep3}
        + ArgStep3;
}

} // namespace

#define REQUIRE_BACKEND(backend)                                                                                   \
    if ((backend) == QLatin1String("postgres") && !dbtest::havePostgres())                                         \
    QSKIP("LEDGRIN_PG_HOST is not set")

class TestDbCompare : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;
    QString m_fromString;
    QString m_toString;

    // A fresh pair of databases of the backend, each made by its script.
    void makePair(const QString &ArgBackend, const QString &ArgFromDdl, const QString &ArgToDdl)
    {
        if (ArgBackend == QLatin1String("postgres")) {
            dbtest::pgCreateDatabase(kFromDb);
            // pgCreateDatabase drops any older database of the same name first, so every postgres
            // row starts from two empty databases.
            dbtest::pgCreateDatabase(kToDb);
            m_fromString = dbtest::pgAdoString(kFromDb);
            m_toString = dbtest::pgAdoString(kToDb);
        } else {
            // The counter gives each SQLite pair new files (from1.db and to1.db, then from2.db and
            // to2.db), so a row never sees the tables of the row before it; FailIfMissing=False
            // lets the first open create the file.
            ++m_files;
            m_fromString = QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                + m_dir.filePath(QStringLiteral("from%1.db").arg(m_files));
            m_toString = QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
                + m_dir.filePath(QStringLiteral("to%1.db").arg(m_files));
        }
        // run opens the side even when its script is empty, as the To side of columnsAtOnce is.
        run(m_fromString, ArgFromDdl);
        run(m_toString, ArgToDdl);
    }

    // Each call opens its own connection and drops it on return, so nothing stays open between the
    // set-up steps.
    static void run(const QString &ArgConnect, const QString &ArgSql)
    {
        DbConnection conn;
        conn.setConnectionString(ArgConnect);
        conn.open();
        if (!ArgSql.isEmpty())
            conn.executeScript(ArgSql);
    }

    // The side's string logs in as a user of its own that may read only the tables named.
    static void useReader(QString &ArgConnect, const QString &ArgTables)
    {
        // The role is dropped first so that a leftover from an earlier run does not make CREATE
        // ROLE fail; with an empty table list no GRANT is added, and the user can log in but read
        // no table.
        QString sql = QStringLiteral("DROP ROLE IF EXISTS %1;CREATE ROLE %1 LOGIN PASSWORD 'r';").arg(kReader);
        if (!ArgTables.isEmpty())
            sql += QStringLiteral("GRANT SELECT ON %1 TO %2;").arg(ArgTables, kReader);
        run(ArgConnect, sql);
        // The swap only matches a string built by pgAdoString, whose text carries the admin's user
        // and password in exactly this form.
        ArgConnect.replace(QStringLiteral("User ID=") + qEnvironmentVariable("LEDGRIN_PG_USER"),
                           QStringLiteral("User ID=") + kReader);
        ArgConnect.replace(QStringLiteral("Password=") + qEnvironmentVariable("LEDGRIN_PG_PASSWORD"),
                           QStringLiteral("Password=r"));
    }
    // The user goes once the databases that granted it something are gone.
    static void dropReader()
    {
        dbtest::pgDropDatabase(kFromDb);
        dbtest::pgDropDatabase(kToDb);
        // Both test databases are gone by now, so DROP ROLE runs through the postgres database.
        run(dbtest::pgAdoString(QStringLiteral("postgres")), QStringLiteral("DROP ROLE %1").arg(kReader));
    }

    // The connections are handed over unopened, so connecting is part of CompareDatabases and its
    // failures show up in the report (see sideFails); without a table every table is compared,
    // with one only that one is.
    TCompareReport compare(const std::optional<QString> &ArgOnlyTable = std::nullopt, const TCompareProgress &ArgProgress = {})
    {
        DbConnection from;
        DbConnection to;
        from.setConnectionString(m_fromString);
        to.setConnectionString(m_toString);
        return CompareDatabases(from, to, ArgOnlyTable, ArgProgress);
    }

    static void addBackendRows(const char *ArgName, const QString &ArgFrom, const QString &ArgTo,
                               const QStringList &ArgLines, int ArgDifferences)
    {
        // Each case becomes two rows named like "identical, postgres" and "identical, sqlite",
        // with the backend as the first column.
        for (const char *backend : {"postgres", "sqlite"})
            QTest::addRow("%s, %s", ArgName, backend) << QString::fromLatin1(backend) << ArgFrom << ArgTo << ArgLines
                                                      << ArgDifferences;
    }

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        QVERIFY(m_dir.isValid());
    }

    void cleanupTestCase()
    {
        // Without a server no PostgreSQL database was made, so there is nothing to drop.
        if (!dbtest::havePostgres())
            return;
        dbtest::pgDropDatabase(kFromDb);
        dbtest::pgDropDatabase(kToDb);
    }

    void workTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("work");
        // The rows expect a match of a name's start against TMP, TEM, WRK or WFO in any case: "TM"
        // is too short, "xTMP" and "T_MP" do not start with one, "WORK" and "TEAM" differ in the
        // third letter, and the empty name is no work table.
        for (const char *name : {"TMP_A", "tmp", "Tem1", "wRkX", "WFO_LOG", "wfo"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name : {"TM", "T_MP", "xTMP", "WORK", "TEAM", ""})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void workTables()
    {
        QFETCH(QString, name);
        QFETCH(bool, work);
        QCOMPARE(IsWorkTable(name), work);
    }

    void report_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("fromDdl");
        QTest::addColumn<QString>("toDdl");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("differences");

        const QString same = QStringLiteral("CREATE TABLE a(x int, y varchar(10));CREATE TABLE b(z numeric(10,2));");
        addBackendRows("identical", same, same, headed({}, {}, {}), 0);
        // Table b matches on both sides, so the 3 differences are one per table found on one side
        // only: a and d under step 1, c under step 2.
        addBackendRows("one side only",
                       QStringLiteral("CREATE TABLE a(x int);CREATE TABLE b(x int);CREATE TABLE d(x int);"),
                       QStringLiteral("CREATE TABLE b(x int);CREATE TABLE c(x int);"),
                       headed({"a", "d"}, {"c"}, {}), 3);
        // Work tables are neither listed nor compared, whatever their letter case.
        addBackendRows("work tables",
                       QStringLiteral("CREATE TABLE \"TMP_A\"(x int);CREATE TABLE \"Tem_b\"(x int);CREATE TABLE \"wRk\"(x int);"
                                      "CREATE TABLE \"wfo_d\"(x int);CREATE TABLE \"TMX\"(x int);"),
                       QStringLiteral("CREATE TABLE \"TMP_A\"(x int, y int);CREATE TABLE \"WFO9\"(x int);"),
                       headed({"TMX"}, {}, {}), 1);
        // Table names are matched with their case, so "Order" and "order" count as two one-sided
        // tables.
        addBackendRows("names differing in case only", QStringLiteral("CREATE TABLE \"Order\"(x int);"),
                       QStringLiteral("CREATE TABLE \"order\"(x int);"), headed({"Order"}, {"order"}, {}), 2);
        // Columns are compared by position: From has no third column, so the line holds an empty
        // From name against c.
        addBackendRows("extra last column", QStringLiteral("CREATE TABLE t(a int, b varchar(5));"),
                       QStringLiteral("CREATE TABLE t(a int, b varchar(5), c int);"),
                       headed({}, {}, {"t: 列名()x(c)"}), 1);
        // Position 2 pairs From's c with To's b and position 3 has only To's c, so one inserted
        // column gives 2 lines and 2 differences.
        addBackendRows("column inserted in the middle", QStringLiteral("CREATE TABLE t(a int, c int);"),
                       QStringLiteral("CREATE TABLE t(a int, b int, c int);"),
                       headed({}, {}, {"t: 列名(c)x(b)", "t: 列名()x(c)"}), 2);
        // a's change from int to varchar gives only the type line, d is the same on both sides,
        // and b and c each give one line, so one table has 3 differences.
        addBackendRows("type, digits, decimals",
                       QStringLiteral("CREATE TABLE t(a int, b varchar(10), c numeric(10,2), d numeric(8,1));"),
                       QStringLiteral("CREATE TABLE t(a varchar(9), b varchar(12), c numeric(10,3), d numeric(8,1));"),
                       headed({}, {}, {"t: 型", "t: 桁数", "t: 桁数(小数)"}), 3);
        // Tables in ascending order without regard to case; hostile names as they stand.
        addBackendRows("order and hostile names",
                       QStringLiteral("CREATE TABLE \"b x\"(a int);CREATE TABLE \"Or\"\"d; er\"(\"it's\" int);"
                                      "CREATE TABLE \"A\"(a int);"),
                       QStringLiteral("CREATE TABLE \"A\"(b int);CREATE TABLE \"Or\"\"d; er\"(\"it's\" varchar(3));"
                                      "CREATE TABLE \"b x\"(a varchar(4));"),
                       headed({}, {}, {"A: 列名(a)x(b)", "b x: 型", "Or\"d; er: 型"}), 3);
    }
    void report()
    {
        QFETCH(QString, backend);
        QFETCH(QString, fromDdl);
        QFETCH(QString, toDdl);
        QFETCH(QStringList, lines);
        QFETCH(int, differences);
        REQUIRE_BACKEND(backend);
        makePair(backend, fromDdl, toDdl);
        // A plain run must report no failure, no unreadable table and no abort, besides the exact
        // lines.
        const TCompareReport report = compare();
        QCOMPARE(report.Failure, QString());
        QCOMPARE(report.Lines, lines);
        QCOMPARE(report.Differences, differences);
        QVERIFY(report.Unreadable.isEmpty());
        QVERIFY(!report.Aborted);
    }

    void onlyOne_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("lines");
        for (const char *backend : {"postgres", "sqlite"}) {
            const QString b = QString::fromLatin1(backend);
            // From holds a, b and c, To holds a, b and d; choosing b reports only b's line (a's
            // renamed column is not), and the step-1 and step-2 headings are left out.
            QTest::addRow("chosen table, %s", backend) << b << "b" << QStringList{CnsCheckStep3, "b: 桁数"};
            QTest::addRow("missing on To, %s", backend) << b << "c" << QStringList{CnsCheckStep3, "Step3同一表無:c"};
            QTest::addRow("missing on From, %s", backend)
                << b << "d" << QStringList{CnsCheckStep3, "Step3表が消えた他:d"};
            // No table chosen: nothing is compared, and never every table.
            QTest::addRow("none chosen, %s", backend) << b << "" << QStringList{CnsCheckStep3, "Step3表が消えた他:"};
        }
    }
    void onlyOne()
    {
        QFETCH(QString, backend);
        QFETCH(QString, table);
        QFETCH(QStringList, lines);
        REQUIRE_BACKEND(backend);
        makePair(backend,
                 QStringLiteral("CREATE TABLE a(x int);CREATE TABLE b(x varchar(2));CREATE TABLE c(x int);"),
                 QStringLiteral("CREATE TABLE a(y int);CREATE TABLE b(x varchar(3));CREATE TABLE d(x int);"));
        const TCompareReport report = compare(table);
        QCOMPARE(report.Lines, lines);
        QCOMPARE(report.Differences, 1);
    }

    void abort_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("postgres") << "postgres";
        QTest::newRow("sqlite") << "sqlite";
    }
    void abort()
    {
        QFETCH(QString, backend);
        REQUIRE_BACKEND(backend);
        makePair(backend, QStringLiteral("CREATE TABLE a(x int);CREATE TABLE b(x int);CREATE TABLE c(x int);"),
                 QStringLiteral("CREATE TABLE a(y int);CREATE TABLE b(y int);CREATE TABLE c(y int);"));
        int total = 0;
        QStringList seen;
        TCompareProgress progress;
        // Started receives the table count, Table each name before it is compared, and Compared
        // the count done so far; comparing continues while Compared returns true.
        progress.Started = [&](int ArgTotal) { total = ArgTotal; };
        progress.Table = [&](const QString &ArgTable) { seen << ArgTable; };
        // The user presses the abort button while the second table is compared.
        progress.Compared = [&](int ArgDone) { return ArgDone < 2; };
        const TCompareReport report = compare(std::nullopt, progress);
        QCOMPARE(total, 3);
        QCOMPARE(seen, (QStringList{"a", "b"}));
        QVERIFY(report.Aborted);
        QCOMPARE(report.Lines, headed({}, {}, {"a: 列名(x)x(y)", "b: 列名(x)x(y)", CnsCheckAborted}));
        QCOMPARE(report.LastTable, QStringLiteral("b"));
    }

    // A side that cannot be connected or listed stops the comparison: no table of the other side is
    // reported missing.
    void sideFails_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("failFrom");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("failure");
        const QString connect = QStringLiteral("ＤＢ接続で原因不明のエラー発生");
        const QString list = QStringLiteral("表名抽出で原因不明のエラー発生");
        // Each kind of failure is tried on the From side and on the To side.
        for (const bool from : {true, false}) {
            const char *side = from ? "From" : "To";
            QTest::addRow("postgres, no such %s database", side) << "postgres" << from << "connect" << connect;
            QTest::addRow("postgres, %s catalog not readable", side) << "postgres" << from << "list" << list;
            QTest::addRow("sqlite, %s not a database", side) << "sqlite" << from << "connect" << connect;
        }
    }
    void sideFails()
    {
        QFETCH(QString, backend);
        QFETCH(bool, failFrom);
        QFETCH(QString, how);
        QFETCH(QString, failure);
        REQUIRE_BACKEND(backend);
        makePair(backend, QStringLiteral("CREATE TABLE a(x int);"), QStringLiteral("CREATE TABLE b(x int);"));
        // broken refers to the member string itself, so the damage made below reaches compare().
        QString &broken = failFrom ? m_fromString : m_toString;
        if (how == QLatin1String("list")) {
            // In the side's own database PUBLIC loses read access to the statistics view of user
            // tables, and useReader moves the side to a user with no grants: connecting still
            // works but listing tables fails.
            run(broken, QStringLiteral("REVOKE SELECT ON pg_catalog.pg_stat_user_tables FROM PUBLIC;"));
            useReader(broken, QString());
        } else if (backend == QLatin1String("postgres")) {
            // A database of this name is never created, so connecting fails.
            broken = dbtest::pgAdoString(QStringLiteral("ledgrin_t_compare_none"));
        } else {
            const QString path = m_dir.filePath(QStringLiteral("garbage.db"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 4096 bytes of 'x' lack a SQLite header, and with no FailIfMissing=False in the
            // string the open fails rather than making a new file.
            file.write(QByteArray(4096, 'x'));
            file.close();
            broken = QStringLiteral("Provider=SQLite;Data Source=") + path;
        }
        const TCompareReport report = compare();
        QCOMPARE(report.Failure, failure);
        // Detail must carry the cause, and neither side's tables may be listed as missing.
        QVERIFY(!report.Detail.isEmpty());
        QVERIFY(report.Lines.isEmpty());
        QCOMPARE(report.Differences, 0);
        // Only the list case made the reader role, and dropReader also drops both databases.
        if (how == QLatin1String("list"))
            dropReader();
    }

    // The columns read at once give each table the cells that its own reading gives.
    void columnsAtOnce()
    {
        REQUIRE_BACKEND(QStringLiteral("postgres"));
        makePair(QStringLiteral("postgres"),
                 QStringLiteral("CREATE TABLE \"Mixed; \"\"t\"\"\"(\"Id\" bigint PRIMARY KEY, gone int, v varchar(7), c char(3), t text,"
                                " n numeric(9,4), nn numeric, i int, s smallint, f float8, r real, b boolean, d date,"
                                " ts timestamp, tz timestamptz, tm time, arr int[], j jsonb);"
                                "ALTER TABLE \"Mixed; \"\"t\"\"\" DROP COLUMN gone;"
                                "CREATE TABLE plain(a int);CREATE VIEW shown AS SELECT a FROM plain;"),
                 QString());
        DbConnection conn;
        conn.setConnectionString(m_fromString);
        conn.open();
        const QHash<QString, QList<TStructureRow>> atOnce = ReadTableColumnsAtOnce(conn);
        QCOMPARE(atOnce.keys().size(), 2);
        for (const QString &table : {QStringLiteral("Mixed; \"t\""), QStringLiteral("plain")}) {
            // For each of the five cells compared, every row of the bulk reading must equal the
            // row that a reading of that table alone gives.
            const TTableStructure one = ReadTableStructure(conn, table, 1);
            QCOMPARE(one.Failure, QString());
            QCOMPARE(atOnce.value(table).size(), one.Rows.size());
            for (int i = 0; i < one.Rows.size(); ++i) {
                for (const int c : {CnsRetuNo, CnsRetuItemName, CnsRetuKata, CnsRetuKeta, CnsRetuDecimal})
                    QCOMPARE(atOnce.value(table)[i][c], one.Rows[i][c]);
            }
        }
    }

    // A table that the From side's user may not read is reported, and the tables after it are still
    // compared on their own structures.
    void unreadableTable()
    {
        REQUIRE_BACKEND(QStringLiteral("postgres"));
        makePair(QStringLiteral("postgres"),
                 QStringLiteral("CREATE TABLE a_diff(x varchar(2));CREATE TABLE b_locked(y int);CREATE TABLE c_same(z int);"),
                 QStringLiteral("CREATE TABLE a_diff(x varchar(3));CREATE TABLE b_locked(y int);CREATE TABLE c_same(z int);"));
        // The From user may read a_diff and c_same but not b_locked.
        useReader(m_fromString, QStringLiteral("a_diff, c_same"));
        const TCompareReport report = compare();
        QCOMPARE(report.Failure, QString());
        // c_same is identical and gives no line; b_locked gives an error line that is not counted,
        // so only a_diff's line makes the 1 difference.
        QCOMPARE(report.Lines, headed({}, {}, {"a_diff: 桁数", "Step3表比較エラーb_locked"}));
        QCOMPARE(report.Unreadable, QStringList{"b_locked"});
        QCOMPARE(report.Differences, 1);
        dropReader();
    }
};

QTEST_GUILESS_MAIN(TestDbCompare)
#include "test_dbcompare.moc"
