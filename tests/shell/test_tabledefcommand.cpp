// The table-definition workbook from the command line: the program itself run against a real SQLite file
// and the PostgreSQL test server, without a display, its exit statuses and its workbook read back.
#include "dbaccess/db_connection.h"
#include "tests/dbaccess/dbtest_support.h"
#include "tests/spreadsheet/xlsxreader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Outcome of one run of the program. exitCode stays -1 when the program did not finish within the
// wait or did not exit normally, so any comparison with an expected status then fails; errors
// holds its standard error.
struct Run {
    int exitCode = -1;
    QString errors;
};

} // namespace

class TestTableDefCommand : public QObject {
    Q_OBJECT
private slots:
    // Builds the shared SQLite file once, and all slots read it. Each test then runs the program
    // against it or against its own database.
    void initTestCase();
    void exitStatus_data();
    void exitStatus();
    void sqliteWorkbook();
    void postgresWorkbook();
    void unreadableTablesAreNamed();
    void sqliteFileStaysAsItWas_data();
    void readOnlyWorkbookNotReplaced();
    void sqliteFileStaysAsItWas();

private:
    // Runs the program with the arguments, with no display to show a window on.
    Run run(const QStringList &ArgArgs);
    // The plain form given to the program with -C:. Only the setup adds ";FailIfMissing=False" to
    // it, so that the file can be created there.
    QString sqliteString(const QString &ArgFile) const { return QStringLiteral("Provider=SQLite;Data Source=") + ArgFile; }
    // The sheet's structure header row: the first "No" in column A below the index lines.
    int headRow(const QJsonObject &ArgSheet) const;

    // Holds the SQLite files, every workbook written and the program's work folder, and is removed
    // with the test object.
    QTemporaryDir m_dir;
    QString m_db;
};

void TestTableDefCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_db = m_dir.filePath("tabledef.db");
    DbConnection create;
    create.setConnectionString(sqliteString(m_db) + QStringLiteral(";FailIfMissing=False"));
    create.open();
    // Two tables, sorted so that "dept;x [1]" comes before emp. dept has 1 row and emp has 2,
    // which the contents sheet's counts must show. The '=1+1' value is a text that looks like a
    // formula, and the bracketed name has no valid sheet name as it stands.
    create.executeScript(QStringLiteral(
        "CREATE TABLE emp (id INTEGER PRIMARY KEY, name TEXT, salary NUMERIC(10,2));"
        "INSERT INTO emp VALUES (1,'=1+1',10),(2,'b',20);"
        "CREATE TABLE \"dept;x [1]\" (code TEXT);"
        "INSERT INTO \"dept;x [1]\" VALUES ('a');"));
}

Run TestTableDefCommand::run(const QStringList &ArgArgs)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With neither display variable set and the xcb platform forced, the program can succeed only
    // on a path that never builds a window.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");  // a window would need a display and end the program
    // Points the program's work folder into the temporary folder, so that whatever it writes there
    // goes away with the test.
    env.insert("LEDGRIN_WORK", m_dir.filePath("work"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(LEDGRIN_PROGRAM), ArgArgs);
    Run result;
    // 300000 ms is five minutes. A timeout or a crash returns the default result, so the caller
    // sees -1 rather than a partial standard error.
    if (!program.waitForFinished(300000) || program.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = program.exitCode();
    // Read as UTF-8 because the messages checked are Japanese.
    result.errors = QString::fromUtf8(program.readAllStandardError());
    return result;
}

// Returns the zero-based row index, where XlsxCellName(2, 1) is "B3". Rows 5 to 99 are scanned,
// and -1 means no "No" was found, which the callers reject with head > 0.
int TestTableDefCommand::headRow(const QJsonObject &ArgSheet) const
{
    for (int r = 5; r < 100; ++r) {
        // A missing cell chains to an undefined value whose toString() is empty, so gaps in column
        // A just move the scan on.
        if (ArgSheet["cells"][XlsxCellName(r, 0)]["value"].toString() == "No")
            return r;
    }
    return -1;
}

// "sqlite" and "pg-wrong" are markers that exitStatus swaps for real connection strings. An empty
// connect means no -C: argument at all. Statuses: 0 written, 1 usage, 2 no connection, 3 workbook
// not saved.
void TestTableDefCommand::exitStatus_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("connect");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("written") << "ok.xlsx" << "sqlite" << 0 << "エクセルファイルを生成完了";
    QTest::newRow("no such database file") << "a.xlsx" << "Provider=SQLite;Data Source=/nonexistent/x.db" << 2
                                           << "*E:データベースに接続できません";
    QTest::newRow("string that maps to nothing") << "b.xlsx" << "Provider=NoSuch" << 2 << "*E:データベースに接続できません";
    QTest::newRow("wrong PostgreSQL password") << "c.xlsx" << "pg-wrong" << 2 << "*E:データベースに接続できません";
    // The subfolders do not exist under the temporary folder, so the save fails after the
    // connection succeeded.
    QTest::newRow("folder that does not exist") << "no/such/d.xlsx" << "sqlite" << 3 << "*E:ワークブックを保存できません";
    QTest::newRow("no connection string") << "e.xlsx" << "" << 1 << "*E:使い方";
}

void TestTableDefCommand::exitStatus()
{
    QFETCH(QString, file);
    QFETCH(QString, connect);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    if (connect == "sqlite")
        connect = sqliteString(m_db);
    if (connect == "pg-wrong") {
        if (!dbtest::havePostgres())
            QSKIP("no PostgreSQL test server");
        // Swaps the real password for "wrong". The final check then proves that the connection
        // string is not echoed in any message, and that check applies to every row.
        connect = dbtest::pgAdoString(qEnvironmentVariable("LEDGRIN_PG_DB")).replace(
            qEnvironmentVariable("LEDGRIN_PG_PASSWORD"), "wrong");
    }
    const QString path = m_dir.filePath(file);
    // Given bare and with an upper-case S here, while sqliteWorkbook passes quoted values after
    // -s:, so both forms must be accepted.
    QStringList args{"-S:" + path};
    if (!connect.isEmpty())
        args << "-C:" + connect;
    const Run result = run(args);
    QVERIFY2(result.errors.contains(message), qPrintable(result.errors));
    QCOMPARE(result.exitCode, exitCode);
    // A workbook exists exactly when the status is 0, so no failing case may leave a file behind.
    QCOMPARE(QFile::exists(path), exitCode == 0);
    QVERIFY(!result.errors.contains("wrong"));  // no password in the messages
}

// Every table of the SQLite file: the contents sheet with links and row counts, a sheet per table
// with its structure; progress on standard error.
void TestTableDefCommand::sqliteWorkbook()
{
    const QString path = m_dir.filePath("sqlite.xlsx");
    const Run result = run({"-s:\"" + path + "\"", "-C:\"" + sqliteString(m_db) + "\""});
    QCOMPARE(result.exitCode, 0);
    // "(2/2)" is the last progress step for the file's two tables.
    QVERIFY2(result.errors.contains("エクセルファイルを生成中(2/2)"), qPrintable(result.errors));
    const QJsonObject book = ReadWorkbook(path);
    const QJsonArray sheets = book["sheets"].toArray();
    QCOMPARE(sheets.size(), 3);
    QCOMPARE(sheets[0]["name"].toString(), "表名一覧");
    // Brackets are not allowed in sheet names, so they become underscores, while the link caption
    // keeps the table's real name.
    QCOMPARE(sheets[1]["name"].toString(), "dept;x _1_");
    QCOMPARE(sheets[2]["name"].toString(), "emp");
    const QJsonObject contents = sheets[0].toObject();
    QCOMPARE(contents["cells"]["B3"]["value"].toString(), "=HYPERLINK(\"#'dept;x _1_'!A1\",\"dept;x [1]\")");
    // Row 3 is dept with 1 row, row 4 is emp with 2, in the same order as the sheets.
    QCOMPARE(contents["cells"]["D3"]["value"].toInt(), 1);
    QCOMPARE(contents["cells"]["D4"]["value"].toInt(), 2);

    const QJsonObject emp = sheets[2].toObject();
    const int head = headRow(emp);
    QVERIFY(head > 0);
    const QStringList columns{"id", "name", "salary"};
    for (int i = 0; i < columns.size(); ++i) {
        // The three columns are numbered 1 to 3 in column A and named in column B. Column G
        // carries a thin border on each structure row.
        QCOMPARE(emp["cells"][XlsxCellName(head + 1 + i, 0)]["value"].toInt(), i + 1);
        QCOMPARE(emp["cells"][XlsxCellName(head + 1 + i, 1)]["value"].toString(), columns[i]);
        QCOMPARE(emp["cells"][XlsxCellName(head + 1 + i, 6)]["border"][0].toString(), "thin");
    }
    // The row after the third column is empty, so the sheet lists no extra column.
    QVERIFY(emp["cells"][XlsxCellName(head + 4, 1)].isUndefined());
}

// Every table of a PostgreSQL database, names that need quoting and the same name in two schemas.
void TestTableDefCommand::postgresWorkbook()
{
    if (!dbtest::havePostgres())
        QSKIP("no PostgreSQL test server");
    const QString database = QStringLiteral("ledgrin_tabledefcommand");
    dbtest::pgCreateDatabase(database);
    {
        DbConnection pg;
        pg.setConnectionString(dbtest::pgAdoString(database));
        pg.open();
        // Mixed Case gets 3 rows and a comment that looks like a formula. emp gets a comment
        // holding U+FFFE and U+FFFF through PostgreSQL's U& escapes. other.emp is a second emp in
        // a schema off the search path.
        pg.executeScript(QStringLiteral(
            "CREATE TABLE \"Mixed Case\" (id int PRIMARY KEY, \"Note\" text);"
            "INSERT INTO \"Mixed Case\" SELECT n, 'n' FROM generate_series(1, 3) n;"
            "COMMENT ON TABLE \"Mixed Case\" IS '=HYPERLINK(\"http://example.com\")';"
            "CREATE TABLE emp (id int); INSERT INTO emp VALUES (1);"
            "COMMENT ON TABLE emp IS U&'a \\FFFE b \\FFFF';"
            "CREATE SCHEMA other; CREATE TABLE other.emp (id int, x int);"));
    }
    const QString path = m_dir.filePath("pg.xlsx");
    const Run result = run({"-S:" + path, "-C:" + dbtest::pgAdoString(database)});
    // The structure of a table off the search path is not read: the workbook says so, and so does
    // the exit status.
    QCOMPARE(result.exitCode, 4);
    QVERIFY2(result.errors.contains("\n*E:other.emp: "), qPrintable(result.errors));
    // Exactly two error lines follow a line break, one of them naming other.emp.
    QCOMPARE(result.errors.count("\n*E:"), 2);
    const QJsonObject book = ReadWorkbook(path);
    const QJsonArray sheets = book["sheets"].toArray();
    QStringList names;
    for (const QJsonValue &s : sheets)
        names << s["name"].toString();
    // The contents rows follow this sheet order: Mixed Case at row 3, other.emp at row 4, emp at
    // row 5.
    QCOMPARE(names, (QStringList{"表名一覧", "Mixed Case", "other.emp", "emp"}));
    const QJsonObject contents = sheets[0]["cells"].toObject();
    // The comment is stored as a text cell ("s"), not a formula, unlike the link cells in column
    // B.
    QCOMPARE(contents["C3"]["type"].toString(), "s");
    QCOMPARE(contents["C3"]["value"].toString(), "=HYPERLINK(\"http://example.com\")");
    QCOMPARE(contents["D3"]["value"].toInt(), 3);
    QCOMPARE(contents["D4"]["value"].toInt(), 0);
    QCOMPARE(contents["D5"]["value"].toInt(), 1);
    // A comment with characters that XML cannot hold: the workbook opens, the characters escaped.
    QCOMPARE(contents["C5"]["value"].toString(), "a _xFFFE_ b _xFFFF_");
    const QJsonObject mixed = sheets[1].toObject();
    const int head = headRow(mixed);
    QVERIFY(head > 0);
    // The second structure row is the column "Note", with its case kept.
    QCOMPARE(mixed["cells"][XlsxCellName(head + 2, 1)]["value"].toString(), "Note");
    dbtest::pgDropDatabase(database);
}

// A role that may read one table of three: the workbook is written with the other two marked, both
// are named on standard error, and the exit status says that the workbook is incomplete.
void TestTableDefCommand::unreadableTablesAreNamed()
{
    if (!dbtest::havePostgres())
        QSKIP("no PostgreSQL test server");
    const QString database = QStringLiteral("ledgrin_tabledefcommand_role");
    const QString role = QStringLiteral("ledgrin_t_spec_reader");
    dbtest::pgCreateDatabase(database);
    {
        DbConnection pg;
        pg.setConnectionString(dbtest::pgAdoString(database));
        pg.open();
        // DROP ROLE IF EXISTS clears a role left by an earlier run so that CREATE ROLE does not
        // fail. Only open_t is granted, and one unreadable name holds a line feed.
        pg.executeScript(QStringLiteral(
            "DROP ROLE IF EXISTS %1; CREATE ROLE %1 LOGIN PASSWORD 'reader pw';"
            "CREATE TABLE open_t (id int PRIMARY KEY, v text); INSERT INTO open_t VALUES (1, 'a'), (2, 'b');"
            "CREATE TABLE \"closed\nStep 1\" (id int); CREATE TABLE secret (id int); INSERT INTO secret VALUES (1);"
            "GRANT SELECT ON open_t TO %1;").arg(role));
    }
    QString connect = dbtest::pgAdoString(database);
    // Depends on pgAdoString carrying "User ID=" and "Password=" with the environment's values. If
    // they are not found, the replaces do nothing and the run stays with the full-rights user.
    connect.replace(QStringLiteral("User ID=") + qEnvironmentVariable("LEDGRIN_PG_USER"), QStringLiteral("User ID=") + role)
        .replace(QStringLiteral("Password=") + qEnvironmentVariable("LEDGRIN_PG_PASSWORD"), QStringLiteral("Password=reader pw"));
    const QString path = m_dir.filePath("role.xlsx");
    const Run result = run({"-S:" + path, "-C:" + connect});
    QCOMPARE(result.exitCode, 4);
    // Each unreadable table named on a line of its own, a control character in its name escaped.
    const QStringList lines = result.errors.split('\n');
    // The line feed in the name must appear as a backslash and n, so that each table's error stays
    // on a line starting with "*E:<name>: ".
    for (const QString &name : {QStringLiteral("closed\\nStep 1"), QStringLiteral("secret")}) {
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &ArgLine) { return ArgLine.startsWith("*E:" + name + ": "); }),
                 qPrintable(result.errors));
    }
    QVERIFY2(!result.errors.contains("*E:open_t"), qPrintable(result.errors));
    QVERIFY(!result.errors.contains("reader pw"));

    const QJsonObject book = ReadWorkbook(path);
    const QJsonArray sheets = book["sheets"].toArray();
    // The contents sheet plus all three tables: unreadable tables still get a sheet.
    QCOMPARE(sheets.size(), 4);
    const QJsonObject contents = sheets[0]["cells"].toObject();
    // The row order is not fixed, so the readable table is found by its link caption. Contents row
    // 2+i pairs with sheet 1+i. An unreadable row has no count in column D, and columns E and A2
    // start with "*E:".
    for (int i = 0; i < 3; ++i) {
        const int row = 2 + i;
        const bool readable = contents[XlsxCellName(row, 1)]["value"].toString().contains("open_t");
        QCOMPARE(contents[XlsxCellName(row, 3)]["value"].isNull() || contents[XlsxCellName(row, 3)]["value"].isUndefined(),
                 !readable);
        QCOMPARE(contents[XlsxCellName(row, 4)]["value"].toString().startsWith("*E:"), !readable);
        const QJsonObject sheet = sheets[1 + i]["cells"].toObject();
        QCOMPARE(sheet["A2"]["value"].toString().startsWith("*E:"), !readable);
        if (readable)
            QCOMPARE(contents[XlsxCellName(row, 3)]["value"].toInt(), 2);
    }
    // The database goes first: it holds the grant to the role, and PostgreSQL refuses to drop a
    // role that still has privileges on objects. The admin then connects to the server's usual
    // database.
    dbtest::pgDropDatabase(database);
    DbConnection admin;
    admin.setConnectionString(dbtest::pgAdoString(qEnvironmentVariable("LEDGRIN_PG_DB")));
    admin.open();
    admin.execute(QStringLiteral("DROP ROLE ") + role);
}

// Writing the workbook of a SQLite file reads it without changing a byte, whatever its journal mode.
void TestTableDefCommand::sqliteFileStaysAsItWas_data()
{
    QTest::addColumn<QString>("journal");
    QTest::newRow("rollback journal") << "delete";
    QTest::newRow("WAL") << "wal";
}

void TestTableDefCommand::sqliteFileStaysAsItWas()
{
    QFETCH(QString, journal);
    const QString file = m_dir.filePath(journal + ".db");
    {
        DbConnection create;
        create.setConnectionString(sqliteString(file) + QStringLiteral(";FailIfMissing=False"));
        create.open();
        create.executeScript(QStringLiteral("PRAGMA journal_mode=") + journal
                             + QStringLiteral(";CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT); INSERT INTO t VALUES (1, 'x');"));
    }
    QFile db(file);
    QVERIFY(db.open(QIODevice::ReadOnly));
    // Only the main database file is hashed, and its MD5 before and after the run must match byte
    // for byte.
    const QByteArray before = QCryptographicHash::hash(db.readAll(), QCryptographicHash::Md5);
    db.close();
    const Run result = run({"-S:" + m_dir.filePath(journal + ".xlsx"), "-C:" + sqliteString(file)});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(db.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(db.readAll(), QCryptographicHash::Md5), before);
}

// A workbook file marked read-only is not replaced: a message and the exit status of a file that
// cannot be written.
void TestTableDefCommand::readOnlyWorkbookNotReplaced()
{
    const QString path = m_dir.filePath("frozen.xlsx");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    // Read permission only, for owner, group and others.
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const Run result = run({"-S:" + path, "-C:" + sqliteString(m_db)});
    // Status 3 as for a missing folder, with the message naming the read-only file. The old three
    // bytes must survive.
    QCOMPARE(result.exitCode, 3);
    QVERIFY2(result.errors.contains("*E:ワークブックを保存できません") && result.errors.contains("読み取り専用"),
             qPrintable(result.errors));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
}

// The test itself needs no GUI: all window handling happens in the child process.
QTEST_GUILESS_MAIN(TestTableDefCommand)
#include "test_tabledefcommand.moc"
