// The copy of a table's rows between two databases: live on the test PostgreSQL server (two
// databases of its own) and on SQLite files, in each direction, set-based and in batches.
#include "catalog/copyrun.h"
#include "tests/dbaccess/dbtest_support.h"

#include "common/zu_init.h"
#include "dbaccess/db_backend.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_types.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kFromDb = QStringLiteral("ledgrin_t_copy_from");
const QString kToDb = QStringLiteral("ledgrin_t_copy_to");
const QString kNull = QStringLiteral("<NULL>");

// One column of a test table: its name and its type on each kind.
struct TColumn {
    QString Name;
    QString PgType;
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

class TestCopyRun : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_files = 0;

    // The connection string of one side: "pg" the named database, "sqlite" a file of that name in
    // this test's folder.
    QString sideString(const QString &ArgBackend, const QString &ArgName)
    {
        if (ArgBackend == QLatin1String("pg"))
            return dbtest::pgAdoString(ArgName);
        return QStringLiteral("Provider=SQLite;FailIfMissing=False;Data Source=")
            + m_dir.filePath(QStringLiteral("%1%2.db").arg(ArgName).arg(m_files));
    }

    // A fresh source and destination for a case: "pg>sqlite" copies from PostgreSQL to SQLite in
    // batches, "pg=pg" within one database (same connection string: set-based).
    void makeSides(const QString &ArgCase, QString &ArgFrom, QString &ArgTo)
    {
        const QString from = ArgCase.section(QRegularExpression(QStringLiteral("[>=]")), 0, 0);
        const QString to = ArgCase.section(QRegularExpression(QStringLiteral("[>=]")), 1, 1);
        const bool same = ArgCase.contains(QLatin1Char('='));
        ++m_files;
        if (from == QLatin1String("pg") || to == QLatin1String("pg")) {
            dbtest::pgCreateDatabase(kFromDb);
            dbtest::pgCreateDatabase(kToDb);
        }
        ArgFrom = sideString(from, kFromDb);
        ArgTo = same ? ArgFrom : sideString(to, kToDb);
    }

    static bool isPg(const QString &ArgConnect) { return DbKindOf(ArgConnect) == DbKind::Postgre; }

    static void run(const QString &ArgConnect, const QString &ArgSql)
    {
        DbConnection conn;
        conn.setConnectionString(ArgConnect);
        conn.open();
        conn.executeScript(ArgSql);
    }

    static void createTable(const QString &ArgConnect, const QString &ArgTable, const QList<TColumn> &ArgColumns,
                            const QString &ArgExtra = QString())
    {
        QStringList columns;
        for (const TColumn &column : ArgColumns)
            columns << quoted(column.Name) + QLatin1Char(' ') + (isPg(ArgConnect) ? column.PgType : column.SqliteType);
        if (!ArgExtra.isEmpty())
            columns << ArgExtra;
        run(ArgConnect, QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(ArgTable), columns.join(QLatin1Char(','))));
    }

    static QString quoted(const QString &ArgName)
    {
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
            row[CnsMapType] = (isPg(ArgTo) ? column.PgType : column.SqliteType).section(QLatin1Char('('), 0, 0);
            mapping << row;
        }
        return mapping;
    }

    // The rows of a statement, each value as text: null as kNull, binary values in hex.
    static QList<QStringList> readRows(const QString &ArgConnect, const QString &ArgSql)
    {
        DbConnection conn;
        conn.setConnectionString(ArgConnect);
        conn.open();
        DbBackend &backend = conn.backend();
        const std::unique_ptr<DbCursor> cursor = backend.open(ArgSql, {}, 0);
        DbRowStore store;
        store.reset(static_cast<int>(cursor->columns().size()));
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
        return readRows(ArgConnect, QStringLiteral("SELECT COUNT(*) FROM ") + quoted(ArgTable)).value(0).value(0).toLongLong();
    }

    static TCopyResult copy(TCopyJob ArgJob, const QString &ArgFrom, const QString &ArgTo, const TCopyHooks &ArgHooks = {})
    {
        DbConnection from;
        DbConnection to;
        from.setConnectionString(ArgFrom);
        to.setConnectionString(ArgTo);
        from.open();
        to.open();
        ArgJob.Source = &from;
        ArgJob.Dest = &to;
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
        run(ArgFrom, isPg(ArgFrom) ? QStringLiteral("INSERT INTO src SELECT i, 100000 - i, 'v' || i FROM generate_series(1, %1) i").arg(ArgRows)
                                   : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                                    "INSERT INTO src SELECT i, 100000 - i, 'v' || i FROM n").arg(ArgRows));
    }

    static QList<TColumn> numberedColumns()
    {
        return {{"id", "int4", "INTEGER"}, {"k", "int4", "INTEGER"}, {"v", "varchar(20)", "VARCHAR(20)"}};
    }

    static TCopyJob numberedJob(const QString &ArgTo)
    {
        TCopyJob job;
        job.SourceTable = QStringLiteral("src");
        job.DestTable = QStringLiteral("dst");
        job.Mapping = sameNames(numberedColumns(), ArgTo);
        return job;
    }

#define REQUIRE_SIDES(sides)                                                                                       \
    if ((sides).contains(QLatin1String("pg")) && !dbtest::havePostgres())                                          \
    QSKIP("LEDGRIN_PG_HOST is not set")

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        QVERIFY(m_dir.isValid());
    }

    void cleanupTestCase()
    {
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
        QCOMPARE(CopyCountLine(result), QStringLiteral("コピー件数 12/15 うち2件でエラー発生しています"));
    }

    // Every kind of value arrives exactly as it was: nulls, empty texts, Japanese text and emoji with
    // the separators of the bulk protocol, times to the microsecond, all 38 digits, bytes.
    void values_data()
    {
        addCases({"pg>pg", "pg>sqlite", "sqlite>pg", "sqlite>sqlite", "pg=pg", "sqlite=sqlite"});
    }
    void values()
    {
        QFETCH(QString, sides);
        REQUIRE_SIDES(sides);
        QString from, to;
        makeSides(sides, from, to);
        createTable(from, QStringLiteral("src"), kValueColumns);
        createTable(to, QStringLiteral("dst"), kValueColumns);
        const QString text = QStringLiteral("日本語テキスト😀\ttab\nline\r\\back\\N");
        const QList<QStringList> expected = {
            {"1", kNull, kNull, kNull, kNull},
            {"2", "", "2024-02-29 23:59:59.123456", "1234567890123456789012345678.0123456789", "00ff10"},
            {"3", text, "1999-12-31 00:00:00.5", "-0.0000000001", ""},
            {"4", "  全角　空白 ", "2000-01-01 00:00:00", "0.0000000000", "5c4e0a09"},
        };
        for (const QStringList &row : expected) {
            QStringList literals;
            for (int c = 0; c < row.size(); ++c) {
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
        QCOMPARE(readRows(to, QStringLiteral("SELECT id, txt, ts, num, bin FROM dst ORDER BY id")), expected);
    }
};

QTEST_GUILESS_MAIN(TestCopyRun)
#include "test_copyrun.moc"
