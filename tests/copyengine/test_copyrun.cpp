// The copy of a table's rows between two databases: live on the test PostgreSQL server (two
// databases of its own) and on SQLite files, in each direction, set-based and in batches.
#include "copyengine/copyrun.h"
#include "tests/dbaccess/dbtest_support.h"

#include "common/zu_init.h"
#include "dbaccess/db_backend.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_types.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both databases are made anew by makeSides for every case with a PostgreSQL side and dropped in
// cleanupTestCase.
const QString kFromDb = QStringLiteral("ledgrin_t_copy_from");
const QString kToDb = QStringLiteral("ledgrin_t_copy_to");
// The text readRows gives for a null, so a null stays distinct from an empty text.
const QString kNull = QStringLiteral("<NULL>");

// One column of a test table: its name and its type on each kind.
struct TColumn {
    // The column name, quoted by createTable whatever it holds.
    QString Name;
    // Used when isPg says the side is PostgreSQL, the ODBC side to the PostgreSQL database
    // included.
    QString PgType;
    // Used for every other side, the ODBC side to a SQLite file included.
    QString SqliteType;
};

// The table of every kind of value: the types keep each value exactly (SQLite keeps long numbers
// and times as text).
const QList<TColumn> kValueColumns = {
    {"id", "int4", "INTEGER"},
    {"txt", "text", "TEXT"},
    {"ts", "timestamp(6)", "TEXT"},
    {"num", "numeric(38,10)", "TEXT"},
    {"bin", "bytea", "BLOB"},
};

} // namespace

// Each slot builds fresh sides with makeSides, fills them through run, copies with RunCopy through
// copy(), and reads the result back through readRows, always on the direct connection of an ODBC
// side.
class TestCopyRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Suffix for SQLite file names, raised by makeSides, so every case gets new files.
    int m_files = 0;
    // Set by makeSides for "~" cases and read by copy(), which then uses one connection for both
    // sides and forces row-by-row writing.
    bool m_oneConnection = false;

    // The connection string of one side: "pg" the named database, "sqlite" a file of that name in
    // this test's folder; "odbc" such a file through the SQLite ODBC driver, "odbcpg" the database
    // through the PostgreSQL ODBC driver, which the tests set up and read back directly.
    QString sideString(const QString &ArgBackend, const QString &ArgName)
    {
        if (ArgBackend == QLatin1String("pg"))
            return dbtest::pgAdoString(ArgName);
        if (ArgBackend == QLatin1String("odbcpg"))
            return throughOdbc(dbtest::pgOdbcString(ArgName), dbtest::pgAdoString(ArgName));
        // The name carries m_files, so "ledgrin_t_copy_from7.db" belongs to one case only.
        const QString file = m_dir.filePath(QStringLiteral("%1%2.db").arg(ArgName).arg(m_files));
        if (ArgBackend == QLatin1String("odbc"))
            return throughOdbc(QStringLiteral("Provider=MSDASQL;Driver={SQLite3};Database=") + file, sqliteFile(file));
        return sqliteFile(file);
    }

    static QString sqliteFile(const QString &ArgFile)
    {
        // The file of a new case doesn't exist yet, and createTable opens this string first, so
        // the open must not fail on a missing file.
        return QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=") + ArgFile;
    }

    // ODBC strings and the direct strings of the same databases.
    static QHash<QString, QString> &directStrings()
    {
        // One table for the whole run; the PostgreSQL ODBC string is the same in every case, so
        // its entry is simply replaced.
        static QHash<QString, QString> strings;
        return strings;
    }

    static QString throughOdbc(const QString &ArgOdbc, const QString &ArgDirect)
    {
        directStrings().insert(ArgOdbc, ArgDirect);
        return ArgOdbc;
    }

    // The string that sets up and reads a side: an ODBC side's database directly.
    static QString direct(const QString &ArgConnect)
    {
        // A string that isn't a recorded ODBC string is returned unchanged.
        return directStrings().value(ArgConnect, ArgConnect);
    }

    // A fresh source and destination for a case: "pg>sqlite" copies from PostgreSQL to SQLite in
    // batches, "pg=pg" within one database (same connection string: set-based), "pg~pg" within one
    // database row by row ("強制別ＤＢ"), both sides on one connection.
    void makeSides(const QString &ArgCase, QString &ArgFrom, QString &ArgTo)
    {
        // The first sign splits the case: "pg>sqlite" gives "pg" and "sqlite", "sqlite~sqlite"
        // gives "sqlite" twice.
        static const QRegularExpression sign(QStringLiteral("[>=~]"));
        const QString from = ArgCase.section(sign, 0, 0);
        const QString to = ArgCase.section(sign, 1, 1);
        m_oneConnection = ArgCase.contains(QLatin1Char('~'));
        // Both "=" and "~" give the destination the very same string as the source; only "~" also
        // makes copy() share the connection.
        const bool same = m_oneConnection || ArgCase.contains(QLatin1Char('='));
        ++m_files;
        // Called for every case with a PostgreSQL side, because each case creates its tables "src"
        // and "dst" again.
        if (ArgCase.contains(QLatin1String("pg"))) {
            dbtest::pgCreateDatabase(kFromDb);
            dbtest::pgCreateDatabase(kToDb);
        }
        ArgFrom = sideString(from, kFromDb);
        ArgTo = same ? ArgFrom : sideString(to, kToDb);
    }

    // Goes through direct(), so an ODBC side to PostgreSQL gets PostgreSQL types and SQL.
    static bool isPg(const QString &ArgConnect) { return DbKindOf(direct(ArgConnect)) == DbKind::Postgre; }

    static void run(const QString &ArgConnect, const QString &ArgSql)
    {
        DbConnection conn;
        conn.setConnectionString(direct(ArgConnect));
        conn.open();
        // executeScript takes several statements in one text, as the trigger set-up and the ALTER
        // and UPDATE pair need.
        conn.executeScript(ArgSql);
    }

    static void createTable(const QString &ArgConnect, const QString &ArgTable, const QList<TColumn> &ArgColumns,
                            const QString &ArgExtra = QString())
    {
        QStringList columns;
        for (const TColumn &column : ArgColumns)
            columns << quoted(column.Name) + QLatin1Char(' ') + (isPg(ArgConnect) ? column.PgType : column.SqliteType);
        // ArgExtra joins the column list as one more item, such as a CHECK constraint or a serial
        // column.
        if (!ArgExtra.isEmpty())
            columns << ArgExtra;
        run(ArgConnect, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(ArgTable), columns.join(QLatin1Char(','))));
    }

    static QString quoted(const QString &ArgName)
    {
        // Doubles each double quote: c"d becomes "c""d".
        return QLatin1Char('"') + QString(ArgName).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }

    // The mapping of each column onto the same-named one, typed as the destination declares it.
    static QList<TCopyMapRow> sameNames(const QList<TColumn> &ArgColumns, const QString &ArgTo)
    {
        QList<TCopyMapRow> mapping;
        for (const TColumn &column : ArgColumns) {
            TCopyMapRow row;
            row[CnsMapSource] = column.Name;
            row[CnsMapDest] = column.Name;
            // Keeps only the type name before "(": "numeric(38,10)" gives "numeric", "varchar(20)"
            // gives "varchar". Only source, destination and type are set.
            row[CnsMapType] = (isPg(ArgTo) ? column.PgType : column.SqliteType).section(QLatin1Char('('), 0, 0);
            mapping << row;
        }
        return mapping;
    }

    // The rows of a statement, each value as text: null as kNull, binary values in hex.
    static QList<QStringList> readRows(const QString &ArgConnect, const QString &ArgSql)
    {
        DbConnection conn;
        conn.setConnectionString(direct(ArgConnect));
        conn.open();
        DbBackend &backend = conn.backend();
        // Opened on the direct connection, so results don't depend on the ODBC drivers under test.
        const std::unique_ptr<DbCursor> cursor = backend.open(ArgSql, {}, 0);
        DbRowStore store;
        // The store needs the column count before fetching.
        store.reset(static_cast<int>(cursor->columns().size()));
        // Fetches until fetch returns false, so every row is in store before it is read.
        while (cursor->fetch(store, 1000)) {
        }
        QList<QStringList> rows;
        for (qint64 r = 0; r < store.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < store.columnCount(); ++c) {
                const DbCell cell = store.cell(r, c);
                if (cell.null)
                    row << kNull;
                else if (DbIsBinaryType(cursor->columns()[c].type))
                    row << QString::fromLatin1(backend.binaryBytes(cell).toHex());
                else
                    row << QString::fromUtf8(cell.data, cell.size);
            }
            rows << row;
        }
        return rows;
    }

    static qint64 countOf(const QString &ArgConnect, const QString &ArgTable)
    {
        // value(0).value(0) gives an empty text, and so 0, if no row came back.
        return readRows(ArgConnect, QStringLiteral("SELECT COUNT(*) FROM ") + quoted(ArgTable)).value(0).value(0).toLongLong();
    }

    TCopyResult copy(TCopyJob ArgJob, const QString &ArgFrom, const QString &ArgTo, const TCopyHooks &ArgHooks = {})
    {
        DbConnection from;
        DbConnection to;
        from.setConnectionString(ArgFrom);
        to.setConnectionString(ArgTo);
        from.open();
        // Both connections are opened even for "~", though the destination connection then goes
        // unused.
        to.open();
        ArgJob.Source = &from;
        ArgJob.Dest = m_oneConnection ? &from : &to;
        ArgJob.ForceRowByRow = m_oneConnection;
        // RunCopy gets the strings as given, ODBC strings included; equal strings mark one
        // database for the "=" and "~" cases.
        ArgJob.SourceConnect = ArgFrom;
        ArgJob.DestConnect = ArgTo;
        return RunCopy(ArgJob, ArgHooks);
    }

    static void addCases(const QStringList &ArgCases)
    {
        QTest::addColumn<QString>("sides");
        for (const QString &sides : ArgCases)
            QTest::newRow(sides.toUtf8().constData()) << sides;
    }

    // Rows numbered 1 to ArgRows in table "src" (id, k = 100000 - id, v = 'v' || id).
    void makeNumbered(const QString &ArgFrom, int ArgRows)
    {
        createTable(ArgFrom, QStringLiteral("src"), numberedColumns());
        // PostgreSQL uses generate_series and SQLite a recursive WITH; both give id 1 to ArgRows,
        // k = 100000 - id and v = 'v' || id, so id 2500 has k 97500 and v "v2500".
        run(ArgFrom, isPg(ArgFrom) ? QStringLiteral("INSERT INTO src SELECT i, 100000 - i, 'v' || i FROM generate_series(1, %1) i").arg(ArgRows)
                                   : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                                    "INSERT INTO src SELECT i, 100000 - i, 'v' || i FROM n").arg(ArgRows));
    }

    static QList<TColumn> numberedColumns()
    {
        return {{"id", "int4", "INTEGER"}, {"k", "int4", "INTEGER"}, {"v", "varchar(20)", "VARCHAR(20)"}};
    }

    // Both sides of a case with "src" numbered 1 to ArgRows and an empty "dst" of the same columns
    // (and ArgExtra).
    void makeNumberedSides(const QString &ArgCase, QString &ArgFrom, QString &ArgTo, int ArgRows,
                           const QString &ArgExtra = QString())
    {
        makeSides(ArgCase, ArgFrom, ArgTo);
        makeNumbered(ArgFrom, ArgRows);
        // The destination has the same columns in the same order, so INSERT ... VALUES with three
        // values fits it unless ArgExtra adds a column.
        createTable(ArgTo, QStringLiteral("dst"), numberedColumns(), ArgExtra);
    }

    static TCopyJob numberedJob(const QString &ArgTo)
    {
        TCopyJob job;
        job.SourceTable = QStringLiteral("src");
        job.DestTable = QStringLiteral("dst");
        // Maps id, k and v by name, typed as the destination declares them.
        job.Mapping = sameNames(numberedColumns(), ArgTo);
        return job;
    }

// Skips the row only when a side is PostgreSQL and no server is configured; SQLite cases always
// run.
#define REQUIRE_SIDES(sides)                                                                                       \
    if ((sides).contains(QLatin1String("pg")) && !dbtest::havePostgres())                                          \
    QSKIP("LEDGRIN_PG_HOST is not set")

private slots:
    void initTestCase()
    {
        // Set before any copy runs, so every case works with the same format settings.
        FormatSettings = Zu_DefaultFormatSettings();
        QVERIFY(m_dir.isValid());
        // Registers the ODBC drivers against the test folder before any "odbc" or "odbcpg" case
        // opens a connection.
        dbtest::registerOdbcDrivers(m_dir);
    }

    void cleanupTestCase()
    {
        // Without a server there are no databases to drop.
        if (!dbtest::havePostgres())
            return;
        dbtest::pgDropDatabase(kFromDb);
        dbtest::pgDropDatabase(kToDb);
    }

    void countLine()
    {
        TCopyResult result;
        result.Copied = 12;
        result.Total = 15;
        result.Errors = 2;
        // The line shows copied over total, then the error count.
        QCOMPARE(CopyCountLine(result), QStringLiteral("コピー件数 12/15 うち2件でエラー発生しています"));
    }

    // Every kind of value arrives exactly as it was: nulls, empty texts, Japanese text and emoji with
    // the separators of the bulk protocol, times to the microsecond, all 38 digits, bytes.
    void values_data()
    {
        // Every pair of kinds in both directions, set-based on one database, through each ODBC
        // driver, and row by row on one connection.
        addCases({"pg>pg", "pg>sqlite", "sqlite>pg", "sqlite>sqlite", "pg=pg", "sqlite=sqlite", "pg>odbc", "pg>odbcpg", "pg~pg", "sqlite~sqlite"});
    }
    void values()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeSides(sides, from, to);
        createTable(from, QStringLiteral("src"), kValueColumns);
        createTable(to, QStringLiteral("dst"), kValueColumns);
        // Holds a tab, a line break, a carriage return, backslashes and "\N", all of which the
        // text must keep.
        const QString text = QStringLiteral("日本語テキスト😀\ttab\nline\r\\back\\N");
        // Row 1 is all nulls, row 2 an empty text, a leap-day time to the microsecond and 28 + 10
        // = 38 digits, row 3 an empty byte value beside row 1's null, and row 4 full-width blanks
        // and a zero with all ten decimals.
        const QList<QStringList> expected = {
            {"1", kNull, kNull, kNull, kNull},
            {"2", "", "2024-02-29 23:59:59.123456", "1234567890123456789012345678.0123456789", "00ff10"},
            {"3", text, "1999-12-31 00:00:00.5", "-0.0000000001", ""},
            {"4", "  全角　空白 ", "2000-01-01 00:00:00", "0.0000000000", "5c4e0a09"},
        };
        for (const QStringList &row : expected) {
            QStringList literals;
            for (int c = 0; c < row.size(); ++c) {
                // Column 4 is "bin": its hex is written as a bytea literal on PostgreSQL and as
                // X'...' on SQLite, which gives an empty binary value for "".
                if (row[c] == kNull)
                    literals << QStringLiteral("NULL");
                else if (c == 4)
                    literals << (isPg(from) ? QStringLiteral("'\\x%1'::bytea") : QStringLiteral("X'%1'")).arg(row[c]);
                else
                    literals << QLatin1Char('\'') + QString(row[c]).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
            }
            run(from, QStringLiteral("INSERT INTO src VALUES (%1)").arg(literals.join(QLatin1Char(','))));
        }
        TCopyJob job;
        job.SourceTable = QStringLiteral("src");
        job.DestTable = QStringLiteral("dst");
        job.Mapping = sameNames(kValueColumns, to);
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Failure, QString());
        QVERIFY(result.Ended);
        QCOMPARE(result.Total, 4);
        QCOMPARE(result.Copied, 4);
        QCOMPARE(result.Errors, 0);
        // The comparison covers every row and column, so a null read as an empty text or a lost
        // microsecond fails it.
        QCOMPARE(readRows(to, QStringLiteral("SELECT id, txt, ts, num, bin FROM dst ORDER BY id")), expected);
    }

    // One database: one INSERT ... SELECT, and the count shown is the destination's whole count.
    void setBasedCount_data() { addCases({"pg=pg", "sqlite=sqlite"}); }
    void setBasedCount()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 3);
        // Two rows are in the destination before the copy.
        run(to, QStringLiteral("INSERT INTO dst VALUES (900, 0, 'old'), (901, 0, 'old')"));
        TCopyJob job = numberedJob(to);
        // With Debug on, DebugLines holds the statements, here exactly one, with the names as
        // given.
        job.Debug = true;
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Failure, QString());
        QVERIFY(result.Ended);
        QCOMPARE(result.Total, 3);
        // 3 copied plus the 2 old rows give 5, since the count shown is the destination's whole
        // count.
        QCOMPARE(result.Copied, 5);
        QCOMPARE(result.DebugLines, QStringList{"INSERT INTO dst ( id,k,v ) SELECT id,k,v FROM src"});
    }

    // The condition (several lines) chooses the rows, the sort marks their order, which the
    // destination's serial numbers show.
    void conditionAndSort_data() { addCases({"pg>sqlite", "sqlite>pg", "pg>pg", "pg=pg", "sqlite=sqlite", "pg~pg"}); }
    void conditionAndSort()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeSides(sides, from, to);
        makeNumbered(from, 20);
        createTable(to, QStringLiteral("dst"), numberedColumns(),
                    isPg(to) ? QStringLiteral("seq serial") : QStringLiteral("seq INTEGER PRIMARY KEY AUTOINCREMENT"));
        TCopyJob job = numberedJob(to);
        job.Condition = QStringLiteral("WHERE id > 5\n  AND v <> 'v10'");
        // Mapping[1] is k, and k = 100000 - id, so sorting with "I" gives id 20 first. id > 5
        // leaves 15 rows; without 'v10' that is 14.
        job.Mapping[1][CnsMapSort] = QStringLiteral("I");
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Failure, QString());
        QCOMPARE(result.Total, 14);
        QCOMPARE(result.Copied, 14);
        QStringList ids;
        for (const QStringList &row : readRows(to, QStringLiteral("SELECT id FROM dst ORDER BY seq")))
            ids << row.value(0);
        QCOMPARE(ids, (QStringList{"20", "19", "18", "17", "16", "15", "14", "13", "12", "11", "9", "8", "7", "6"}));
    }

    // "出力表消去" empties the destination first; a start that fails leaves it as it was.
    void truncate_data()
    {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("fault");
        for (const char *sides : {"pg>sqlite", "sqlite>pg", "pg>pg", "pg=pg", "sqlite=sqlite", "pg>odbc", "pg>odbcpg", "pg~pg"}) {
            // Each kind of side runs once without a fault and once with each fault.
            for (const char *fault : {"", "destination column", "source column", "condition"})
                QTest::addRow("%s, %s", sides, *fault ? fault : "none") << sides << fault;
        }
    }
    void truncate()
    {
        QFETCH(QString, sides);
        QFETCH(QString, fault);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 3);
        run(to, QStringLiteral("INSERT INTO dst VALUES (900, 0, 'old'), (901, 0, 'old')"));
        TCopyJob job = numberedJob(to);
        job.Truncate = true;
        // Only "=" is set-based; "~" uses one database but writes row by row.
        const bool setBased = sides.contains(QLatin1Char('='));
        QString failure;
        if (fault == QLatin1String("destination column")) {
            job.Mapping[2][CnsMapDest] = QStringLiteral("nosuch");
            // Set-based copies fail a bad column when writing; the others fail earlier, while
            // building the insert for a bad destination column or reading the source for a bad
            // source column.
            failure = setBased ? QStringLiteral("*E:データ書込で原因不明のエラー発生。") : QStringLiteral("*E:挿入SQL作成で原因不明のエラー発生。");
        } else if (fault == QLatin1String("source column")) {
            job.Mapping[2][CnsMapSource] = QStringLiteral("nosuch");
            failure = setBased ? QStringLiteral("*E:データ書込で原因不明のエラー発生。") : QStringLiteral("*E:元データ読込で原因不明のエラー発生。");
        } else if (fault == QLatin1String("condition")) {
            job.Condition = QStringLiteral("WHERE nosuch = 1");
            // A bad condition fails when the source rows are counted, the same in every case.
            failure = QStringLiteral("*E:入力ファイル件数確認で原因不明のエラーが発生しました。");
        }
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Failure, failure);
        QCOMPARE(result.Ended, failure.isEmpty());
        // Detail is filled exactly when a failure is reported.
        QCOMPARE(result.Detail.isEmpty(), failure.isEmpty());
        // Either the copy worked and the old rows 900 and 901 are gone, or it failed and they are
        // still the only rows.
        const QString ids = failure.isEmpty() ? QStringLiteral("1,2,3") : QStringLiteral("900,901");
        QStringList got;
        for (const QStringList &row : readRows(to, QStringLiteral("SELECT id FROM dst ORDER BY id")))
            got << row.value(0);
        QCOMPARE(got.join(QLatin1Char(',')), ids);
    }

    // No row under the condition: nothing is touched, not even with "出力表消去".
    void noRows_data() { addCases({"pg>sqlite", "sqlite>pg", "pg=pg"}); }
    void noRows()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 3);
        run(to, QStringLiteral("INSERT INTO dst VALUES (900, 0, 'old')"));
        TCopyJob job = numberedJob(to);
        job.Truncate = true;
        job.Condition = QStringLiteral("WHERE id < 0");
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Total, 0);
        // No rows leaves Ended false without a failure, and the one old row stays although
        // truncate is set.
        QVERIFY(!result.Ended);
        QCOMPARE(result.Failure, QString());
        QCOMPARE(countOf(to, QStringLiteral("dst")), 1);
    }

    // A mapping without a usable row copies nothing; "出力表消去" still empties the destination.
    void noUsableMapping_data() { addCases({"pg>sqlite", "sqlite>pg", "pg=pg"}); }
    void noUsableMapping()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 3);
        run(to, QStringLiteral("INSERT INTO dst VALUES (900, 0, 'old')"));
        TCopyJob job = numberedJob(to);
        // With no source names and no fixed values, no mapping row is usable.
        for (TCopyMapRow &row : job.Mapping)
            row[CnsMapSource].clear();
        job.Truncate = true;
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Failure, QString());
        // Unlike noRows, the source had 3 rows, so the copy ends normally and the destination is
        // emptied to 0 rows.
        QVERIFY(result.Ended);
        QCOMPARE(result.Total, 3);
        QCOMPARE(result.Copied, 0);
        QCOMPARE(countOf(to, QStringLiteral("dst")), 0);
    }

    // Rows that the destination takes without writing them (a trigger passes them over) are errors
    // with "エラー無視", else they end the copy.
    void rowsNotWritten_data()
    {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<bool>("ignore");
        for (const char *sides : {"sqlite>pg", "pg>sqlite"}) {
            QTest::addRow("%s, ignored", sides) << sides << true;
            QTest::addRow("%s, stopping", sides) << sides << false;
        }
    }
    void rowsNotWritten()
    {
        QFETCH(QString, sides);
        QFETCH(bool, ignore);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 3);
        // Each destination quietly drops the row with v = 'v2': PostgreSQL by returning NULL from
        // a BEFORE trigger, SQLite with RAISE(IGNORE).
        run(to, isPg(to) ? QStringLiteral("CREATE FUNCTION pass() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN "
                                          "IF NEW.v = 'v2' THEN RETURN NULL; END IF; RETURN NEW; END$$;"
                                          "CREATE TRIGGER pass BEFORE INSERT ON dst FOR EACH ROW EXECUTE FUNCTION pass()")
                         : QStringLiteral("CREATE TRIGGER pass BEFORE INSERT ON dst WHEN NEW.v = 'v2' "
                                          "BEGIN SELECT RAISE(IGNORE); END"));
        TCopyJob job = numberedJob(to);
        job.IgnoreErrors = ignore;
        const TCopyResult result = copy(job, from, to);
        // Ended is true both when the row is counted as an error and when the copy stops.
        QVERIFY(result.Ended);
        QCOMPARE(result.Failure, ignore ? QString() : QStringLiteral("*E:データ書込できません"));
        QCOMPARE(result.Errors, ignore ? 1 : 0);
        // Rows 1 and 3 arrive either way; stopping does not take back row 3.
        QCOMPARE(countOf(to, QStringLiteral("dst")), 2);
    }

    // Rows that the destination refuses, in the middle of batches: with "エラー無視" exactly those
    // count and every other row arrives; without, the rows before the first arrive and the copy ends.
    void failingRows_data()
    {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<bool>("ignore");
        for (const char *sides : {"pg>pg", "pg>sqlite", "sqlite>pg", "pg>odbc", "pg>odbcpg", "pg~pg", "sqlite~sqlite"}) {
            QTest::addRow("%s, ignored", sides) << sides << true;
            QTest::addRow("%s, stopping", sides) << sides << false;
        }
    }
    void failingRows()
    {
        QFETCH(QString, sides);
        QFETCH(bool, ignore);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 12000,
                          QStringLiteral("CHECK (v NOT IN ('v2500', 'v2501', 'v7003'))"));
        TCopyJob job = numberedJob(to);
        job.IgnoreErrors = ignore;
        job.Debug = true;
        // Sorting on id fixes the order, so the rows before the first refusal are exactly ids 1 to
        // 2499.
        job.Mapping[0][CnsMapSort] = QStringLiteral("I");
        const TCopyResult result = copy(job, from, to);
        QVERIFY(result.Ended);
        QCOMPARE(result.Total, 12000);
        const QList<QStringList> rows = readRows(to, QStringLiteral("SELECT id FROM dst ORDER BY id"));
        if (ignore) {
            QCOMPARE(result.Failure, QString());
            QCOMPARE(result.Errors, 3);
            // Copied counts all 12000 rows handled, the 3 refused ones included, while dst holds
            // 11997.
            QCOMPARE(result.Copied, 12000);
            QCOMPARE(rows.size(), 11997);
            QCOMPARE(result.DebugLines.size(), 3);
            // DebugSql holds the values of the last refused row, one per line: id 7003, k 100000 -
            // 7003 = 92997, v "v7003".
            QCOMPARE(result.DebugSql, QStringLiteral("7003\n92997\nv7003"));
            QSet<int> ids;
            for (const QStringList &row : rows)
                ids.insert(row.value(0).toInt());
            for (int id = 1; id <= 12000; ++id)
                QCOMPARE(ids.contains(id), id != 2500 && id != 2501 && id != 7003);
        } else {
            QCOMPARE(result.Failure, QStringLiteral("*E:データ書込で原因不明のエラー発生。"));
            QVERIFY(!result.Detail.isEmpty());
            QCOMPARE(result.Errors, 0);
            // 2499 rows arrive and no error is counted; the refused row's values 2500, 97500,
            // "v2500" are in DebugSql.
            QCOMPARE(result.Copied, 2499);
            QCOMPARE(rows.size(), 2499);
            QCOMPARE(rows.last().value(0), QStringLiteral("2499"));
            QCOMPARE(result.DebugSql, QStringLiteral("2500\n97500\nv2500"));
        }
    }

    // The abort hook stops the copy between batches; what was written stays, and the last report
    // gives the counts.
    void abort_data() { addCases({"pg>sqlite", "sqlite>pg"}); }
    void abort()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 12000);
        int asked = 0;
        QList<TCopyResult> reports;
        TCopyHooks hooks;
        // Returns false the first time and true from the second, so the copy stops after at least
        // one batch.
        hooks.Abort = [&] { return ++asked > 1; };
        hooks.Progress = [&](const TCopyResult &ArgResult) { reports << ArgResult; };
        const TCopyResult result = copy(numberedJob(to), from, to, hooks);
        QVERIFY(result.Ended);
        QVERIFY(result.Aborted);
        QVERIFY(result.Copied > 0);
        QVERIFY(result.Copied < 12000);
        // The destination holds exactly the rows reported as copied.
        QCOMPARE(countOf(to, QStringLiteral("dst")), result.Copied);
        // The first report comes once the source is counted, the last one with the final counts.
        QVERIFY(reports.size() >= 2);
        QCOMPARE(reports.first().Total, 12000);
        QCOMPARE(reports.first().Copied, 0);
        QCOMPARE(reports.last().Copied, result.Copied);
        QVERIFY(reports.last().Aborted);
    }

    // Table and column names with blanks, quotes and mixed case: the count's quoted retry finds the
    // source, and every later statement names both sides exactly.
    void hostileNames_data() { addCases({"pg>sqlite", "sqlite>pg", "pg>pg", "pg=pg", "sqlite=sqlite", "pg~pg"}); }
    void hostileNames()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeSides(sides, from, to);
        // Column names with a blank, a double quote and mixed case.
        const QList<TColumn> columns = {{"a b", "int4", "INTEGER"}, {"c\"d", "text", "TEXT"}, {"Mixed", "text", "TEXT"}};
        for (const QString &table : {QStringLiteral("my table"), QStringLiteral("MixedCase")}) {
            createTable(from, table, columns);
            // The second row adds a null and a single quote.
            run(from, QStringLiteral("INSERT INTO %1 VALUES (1, 'x', 'y'), (2, NULL, 'it''s')").arg(quoted(table)));
        }
        // The destination's name holds a double quote, a semicolon and a blank.
        createTable(to, QStringLiteral("quo\"te; x"), columns);
        for (const QString &table : {QStringLiteral("my table"), QStringLiteral("MixedCase")}) {
            TCopyJob job;
            job.SourceTable = table;
            job.DestTable = QStringLiteral("quo\"te; x");
            job.Mapping = sameNames(columns, to);
            // Truncate empties the destination before the second copy, so each check sees only
            // that copy's two rows.
            job.Truncate = true;
            const TCopyResult result = copy(job, from, to);
            QCOMPARE(result.Failure, QString());
            QCOMPARE(result.Copied, 2);
            QCOMPARE(readRows(to, QStringLiteral("SELECT * FROM \"quo\"\"te; x\" ORDER BY 1")),
                     (QList<QStringList>{{"1", "x", "y"}, {"2", kNull, "it's"}}));
        }
    }

    // Fixed values fill a column without a source; the conversion letters change the values read.
    void valuesAndLetters_data()
    {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("expected");
        for (const char *sides : {"sqlite>pg", "pg>sqlite"}) {
            // The value has full-width blanks around and between "a" and "b". Without letters it
            // arrives unchanged.
            QTest::addRow("%s, none", sides) << sides << "" << "　a　b　";
            // "HS" turns each full-width blank into two half-width ones.
            QTest::addRow("%s, HS", sides) << sides << "HS" << "  a  b  ";
            // Adding "F" drops the leading blanks, "L" the trailing ones, and "A" every blank.
            QTest::addRow("%s, HS F", sides) << sides << "HSF" << "a  b  ";
            QTest::addRow("%s, HS L", sides) << sides << "HSL" << "  a  b";
            QTest::addRow("%s, HS A", sides) << sides << "HSA" << "ab";
        }
    }
    void valuesAndLetters()
    {
        QFETCH(QString, sides);
        QFETCH(QString, letters);
        QFETCH(QString, expected);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeSides(sides, from, to);
        makeNumbered(from, 1);
        run(from, QStringLiteral("UPDATE src SET v = '　a　b　'"));
        createTable(to, QStringLiteral("dst"), numberedColumns());
        TCopyJob job = numberedJob(to);
        // k loses its source and gets the fixed value 42 instead.
        job.Mapping[1][CnsMapSource].clear();
        job.Mapping[1][CnsMapValue] = QStringLiteral("42");
        // The letters apply to v only.
        job.Mapping[2][CnsMapConv] = letters;
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Failure, QString());
        QCOMPARE(readRows(to, QStringLiteral("SELECT id, k, v FROM dst")), (QList<QStringList>{{"1", "42", expected}}));
    }

    // A copy reads its SQLite source without changing a byte of the file; a float's negative zero
    // arrives as one.
    void sourceFileStaysAsItWas_data() { addCases({"sqlite>sqlite", "sqlite>pg"}); }
    void sourceFileStaysAsItWas()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeNumberedSides(sides, from, to, 3000);
        // SQLite accepts a column without a type and keeps the float -0.0 in it.
        run(from, QStringLiteral("ALTER TABLE src ADD COLUMN f; UPDATE src SET f = -0.0"));
        run(to, QStringLiteral("ALTER TABLE dst ADD COLUMN f ") + (isPg(to) ? QStringLiteral("float8") : QStringLiteral("REAL")));
        // The file path is the text after "Data Source=" in the source string; the source is
        // SQLite in both cases here.
        QFile source(from.section(QStringLiteral("Data Source="), 1));
        QVERIFY(source.open(QIODevice::ReadOnly) && source.size() > 0);
        // An MD5 of the whole file before the copy.
        const QByteArray before = QCryptographicHash::hash(source.readAll(), QCryptographicHash::Md5);
        source.close();
        TCopyJob job = numberedJob(to);
        TCopyMapRow f;
        f[CnsMapSource] = f[CnsMapDest] = QStringLiteral("f");
        f[CnsMapType] = isPg(to) ? QStringLiteral("float8") : QStringLiteral("REAL");
        // The appended row maps f onto f with the destination's float type.
        job.Mapping << f;
        const TCopyResult result = copy(job, from, to);
        QCOMPARE(result.Failure, QString());
        QCOMPARE(countOf(to, QStringLiteral("dst")), 3000);
        QVERIFY(source.open(QIODevice::ReadOnly));
        // The file hashes the same after the copy, so reading left every byte as it was.
        QCOMPARE(QCryptographicHash::hash(source.readAll(), QCryptographicHash::Md5), before);
        // Only PostgreSQL is checked: there float8 shows negative zero as "-0".
        if (isPg(to))
            QCOMPARE(readRows(to, QStringLiteral("SELECT DISTINCT f::text FROM dst")), (QList<QStringList>{{"-0"}}));
    }
};

QTEST_GUILESS_MAIN(TestCopyRun)
#include "test_copyrun.moc"
