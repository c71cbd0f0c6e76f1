// The writer of scripts and text over a real SQLite cursor, without any window: the lines, the
// parts and where each row falls, stopping, and a part that cannot be written.
#include "writers/rowwriter.h"
#include "common/zu_init.h"
#include "dbaccess/db_connection.h"
#include "dbaccess/db_dataset.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A table named and with columns named as a user might: a blank, a semicolon, quotes, mixed case.
const QString CnsTable = QStringLiteral("we;ird \"t");

// A file that cannot be opened yields a marker that matches no expected bytes and contains no line
// break.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestRowWriter : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // One SQLite connection shared by every test, opened in initTestCase and reused by each row.
    DbConnection m_connection;

    // The table holding rows 1 to ArgRows, opened, and the cursor over its rows.
    std::unique_ptr<DbCursor> openRows(DbDataset &ArgTable, int ArgRows)
    {
        DbDataset run;
        run.setConnection(&m_connection);
        // The table is shared by all tests, so it is emptied before each fill to make the row
        // count exact.
        run.setSql(QStringLiteral("DELETE FROM \"we;ird \"\"t\""));
        run.execSql();
        for (int n = 1; n <= ArgRows; ++n) {
            // Odd ids get a name with a quote in it and even ids get NULL, so rows alternate
            // between a quoted value and a null.
            run.setSql(QStringLiteral("INSERT INTO \"we;ird \"\"t\" VALUES (%1, %2)")
                           .arg(n)
                           .arg(n % 2 ? QStringLiteral("'O''Hara'") : QStringLiteral("NULL")));
            run.execSql();
        }
        // The caller owns the dataset and keeps it in scope alongside the cursor it returns.
        ArgTable.setConnection(&m_connection);
        ArgTable.setTableName(RowTableSql(CnsTable, RowDbKind::Sqlite));
        ArgTable.open();
        return ArgTable.openReader();
    }

    // Builds options for the quirky table: Names are the raw column names, Columns their SQLite
    // forms, and Labels the header texts for text output.
    RowScriptOptions options(RowScript ArgScript, const QString &ArgFile)
    {
        RowScriptOptions result;
        result.Script = ArgScript;
        result.Kind = RowDbKind::Sqlite;
        result.Table = RowTableSql(CnsTable, result.Kind);
        result.Names = QStringList({QStringLiteral("Id"), QStringLiteral("Na;me \"x")});
        for (const QString &name : result.Names)
            result.Columns << RowColumnSql(name, result.Kind);
        result.Labels = QStringList({QStringLiteral("番号"), QStringLiteral("名 \"前")});
        // Null values are skipped where the script allows it, which drops the name column from
        // even rows of an insert.
        result.SkipNull = true;
        result.File = m_dir.filePath(ArgFile);
        // Three rows per part, which the parts test relies on.
        result.PartRows = 3;
        return result;
    }

private slots:
    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        // An empty file is an empty database; the layer opens only files that exist.
        QFile empty(m_dir.filePath(QStringLiteral("rows.db")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        // The connection string names the file just created so the layer finds an existing
        // database.
        m_connection.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + empty.fileName());
        m_connection.open();
        DbDataset run;
        run.setConnection(&m_connection);
        run.setSql(QStringLiteral("CREATE TABLE \"we;ird \"\"t\" (\"Id\" INTEGER PRIMARY KEY, \"Na;me \"\"x\" VARCHAR(20))"));
        run.execSql();
    }

    void lines_data()
    {
        QTest::addColumn<int>("script");
        QTest::addColumn<QByteArray>("expected");
        // Id needs no quotes while the other name is quoted with its inner quote doubled; row 2's
        // null name drops that column.
        QTest::newRow("insert") << int(RowScript::Insert)
                                << QByteArray("INSERT INTO \"we;ird \"\"t\" ( Id,\"Na;me \"\"x\" ) VALUES (1,'O''Hara');\r\n"
                                              "INSERT INTO \"we;ird \"\"t\" ( Id ) VALUES (2);\r\n");
        // The first column, Id, is the key; a null is written as = NULL in SET even with SkipNull
        // set.
        QTest::newRow("update") << int(RowScript::Update)
                                << QByteArray("UPDATE \"we;ird \"\"t\" SET \"Na;me \"\"x\" = 'O''Hara' WHERE \"Id\" = 1;\r\n"
                                              "UPDATE \"we;ird \"\"t\" SET \"Na;me \"\"x\" = NULL WHERE \"Id\" = 2;\r\n");
        // Text output starts with a header of the labels, each quoted with its inner quote
        // doubled, then each row's values as literals, NULL included.
        QTest::newRow("text") << int(RowScript::Text)
                              << QByteArray("\"\x94\xd4\x8d\x86\",\"\x96\xbc \"\"\x91\x4f\"\r\n1,'O''Hara'\r\n2,NULL\r\n");
    }
    void lines()
    {
        QFETCH(int, script);
        QFETCH(QByteArray, expected);
        DbDataset table(DbDataset::Table);
        const std::unique_ptr<DbCursor> cursor = openRows(table, 2);
        const RowScriptOptions opts = options(RowScript(script), QStringLiteral("lines.sql"));
        // The progress callback returns true, so the run is never stopped.
        const RowWriteResult result = RowWriteScript(*cursor, opts, [](qint64) { return true; });
        QCOMPARE(result.Rows, 2);
        // ReadAll reports that the cursor was read to its end; FailedFile and Utf8Files stay empty
        // when every part was written without UTF-8.
        QVERIFY(result.ReadAll && !result.Aborted && result.FailedFile.isEmpty() && result.Utf8Files.isEmpty());
        QCOMPARE(fileBytes(opts.File), expected);
    }

    // The first part takes the row past the limit; a count just past a limit leaves the last part empty.
    void parts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("none") << 0 << QList<int>{0};
        QTest::newRow("one part") << 3 << QList<int>{3};
        QTest::newRow("just past the limit") << 4 << QList<int>{4, 0};
        QTest::newRow("two parts") << 6 << QList<int>{4, 2};
        QTest::newRow("just past the second limit") << 7 << QList<int>{4, 3, 0};
        QTest::newRow("three parts") << 9 << QList<int>{4, 3, 2};
    }
    void parts()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, lines);
        DbDataset table(DbDataset::Table);
        const std::unique_ptr<DbCursor> cursor = openRows(table, rows);
        const RowScriptOptions opts = options(RowScript::Insert, QStringLiteral("parts%1.sql").arg(rows));
        const RowWriteResult result = RowWriteScript(*cursor, opts, [](qint64) { return true; });
        QCOMPARE(result.Rows, rows);
        QVERIFY(result.FailedFile.isEmpty());
        // Lines are counted by their CRLF endings; a part that is missing also counts zero.
        for (int part = 1; part <= lines.size(); ++part)
            QCOMPARE(fileBytes(RowPartFileName(opts.File, part)).count("\r\n"), lines[part - 1]);
        // No part is made beyond the last one expected.
        QVERIFY(!QFile::exists(RowPartFileName(opts.File, static_cast<int>(lines.size()) + 1)));
    }

    void stopped()
    {
        DbDataset table(DbDataset::Table);
        const std::unique_ptr<DbCursor> cursor = openRows(table, 5);
        const RowScriptOptions opts = options(RowScript::Text, QStringLiteral("stopped.csv"));
        QList<qint64> calls;
        // Returning false from the first call stops the run before any row is written.
        const RowWriteResult result = RowWriteScript(*cursor, opts, [&](qint64 ArgRows) {
            calls << ArgRows;
            return false;
        });
        QCOMPARE(calls, QList<qint64>{0});
        // ReadAll stays true together with Aborted when the stop comes from the callback rather
        // than from a failure.
        QVERIFY(result.Aborted && result.ReadAll);
        QCOMPARE(result.Rows, 0);
        // What was written so far is saved: the header alone.
        QCOMPARE(fileBytes(opts.File).count("\r\n"), 1);
    }

    // A part that cannot be written ends the run at once and names that part.
    void partNotWritten()
    {
        DbDataset table(DbDataset::Table);
        const std::unique_ptr<DbCursor> cursor = openRows(table, 7);
        const RowScriptOptions opts = options(RowScript::Insert, QStringLiteral("blocked.sql"));
        // A folder holding the name of part 2 makes that part impossible to open as a file.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("blocked.sql2")));
        const RowWriteResult result = RowWriteScript(*cursor, opts, [](qint64) { return true; });
        // The failed part is named by its full path, the part number appended to the file name.
        QCOMPARE(result.FailedFile, opts.File + QStringLiteral("2"));
        QVERIFY(!result.Error.isEmpty());
        QVERIFY(!result.ReadAll);
        // Rows still reports all 7 rows, while ReadAll is false.
        QCOMPARE(result.Rows, 7);
        QCOMPARE(fileBytes(opts.File).count("\r\n"), 4);
        // The run ends at part 2, so part 3 is never made.
        QVERIFY(!QFile::exists(opts.File + QStringLiteral("3")));
    }
};

QTEST_GUILESS_MAIN(TestRowWriter)
#include "test_rowwriter.moc"
