// Values as SQL literals: the rules of each dialect, and the PostgreSQL and SQLite literals run on
// the real databases. Also the field-type name table.
#include "common/zu_init.h"
#include "dbaccess/zu_fieldtype.h"
#include "dbaccess/zu_sqlrender.h"

#include <QtTest>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace {

using Render = QString (*)(const QString &, const QString &);

// Maps each row's short dialect tag to that dialect's render function. literals() looks rows up
// here, so a tag missing from the table would give a null function pointer.
const QHash<QString, Render> &dialects()
{
    static const QHash<QString, Render> table = {
        {"ORA", Zu_OraSqlAddSepa}, {"PG", Zu_PostSqlAddSepa}, {"ACC", Zu_AccSqlAddSepa},
        {"PARA", Zu_ParaSqlAddSepa}, {"LITE", Zu_SqliteSqlAddSepa}};
    return table;
}

// One row of every literal kind, as the INSERT of a generated script would carry it.
struct Row {
    // The fields follow the column order of table r in both database tests, and insertSql places
    // them in that order.
    QString boolean, date, stamp, time, text, number;
};

// Renders the same six inputs with one dialect. The text has an apostrophe and CR LF pairs, and
// the number has a grouping comma; the database tests expect the trailing CR LF gone and the comma
// dropped.
Row sampleRow(Render render)
{
    return {render("BL", "TRUE"), render("DA", "2012/4/1"), render("DT", "2012/4/1 13:05:09"),
            render("TI", "13:05:09"), render("CH", "O'Neil\r\n2行目\r\n"), render("NU", "-1,234.50")};
}

// The six-string form of arg fills %1 to %6 in one pass, so a percent sign inside a literal is not
// substituted again.
QString insertSql(const Row &row)
{
    return QStringLiteral("INSERT INTO r VALUES (%1, %2, %3, %4, %5, %6)")
        .arg(row.boolean, row.date, row.stamp, row.time, row.text, row.number);
}

// Its two overloads let one deleter type serve both connections (PQfinish) and results (PQclear).
struct PgDeleter {
    void operator()(PGconn *c) const { PQfinish(c); }
    void operator()(PGresult *r) const { PQclear(r); }
};
using PgConn = std::unique_ptr<PGconn, PgDeleter>;
using PgResult = std::unique_ptr<PGresult, PgDeleter>;

// Closes the database only; the prepared statement in sqlite() has its own finalizing deleter.
struct LiteDeleter {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};

} // namespace

class TestSqlRender : public QObject {
    Q_OBJECT

private slots:
    void init();
    void literals_data();
    void literals();
    void dispatch();
    void postgresql();
    void sqlite();
    void fieldTypes();
};

// init runs before every test function. It resets the default type that dispatch changes, so the
// functions do not depend on their order.
void TestSqlRender::init()
{
    GVemraComWrk_DBType1 = "ADO";
}

void TestSqlRender::literals_data()
{
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // This is the Oracle output for every readable spelling of 1 April 2012, the full-width
    // era-free form included.
    const QString oraDate = "TO_DATE( '2012/04/01', 'YYYY/MM/DD' )";
    auto row = [](const char *name, const char *dialect, const char *type, const QString &value,
                  const QString &expected) { QTest::newRow(name) << dialect << type << value << expected; };
    // Characters, alike in Oracle, PostgreSQL and Access.
    for (const char *d : {"ORA", "PG", "ACC"}) {
        // The tag prefixes each row name and also picks the boolean expectation: PostgreSQL quotes
        // '1' and '0', the other two write them bare.
        const QByteArray tag(d);
        QTest::newRow(tag + " apostrophe") << d << "CH" << "O'Neil" << "'O''Neil'";
        // Each CR LF becomes a concatenated CHR(13)||CHR(10) and the trailing pair is dropped:
        // "a\r\nb\r\n" gives 'a'||CHR(13)||CHR(10)||'b'. A lone LF stays inside the literal.
        QTest::newRow(tag + " line breaks") << d << "CH" << "a\r\nb\r\n" << "'a'||CHR(13)||CHR(10)||'b'";
        QTest::newRow(tag + " empty") << d << "CH" << "" << "''";
        // The null marker renders as an empty character literal, not as NULL.
        QTest::newRow(tag + " null marker") << d << "CH" << "--NULL NULL--" << "''";
        QTest::newRow(tag + " not in the code page") << d << "CH" << u"\U0001F600x"_qs << "'?x'";
        QTest::newRow(tag + " lone LF kept") << d << "CH" << "a\nb" << "'a\nb'";
        // An unknown type code renders as an empty text.
        QTest::newRow(tag + " unknown code") << d << "XX" << "a" << "";
        QTest::newRow(tag + " BL 1.000") << d << "BL" << "1.000" << (tag == "PG" ? "'1'" : "1");
        // "1.000" counts as true and "yes" as false, so only a numeric one is read as true here.
        QTest::newRow(tag + " BL yes small") << d << "BL" << "yes" << (tag == "PG" ? "'0'" : "0");
        QTest::newRow(tag + " exponent") << d << "NU" << "1E-5" << "1E-5";
        // The grouping comma goes, the sign and decimals stay; a value without a digit gives 0,
        // and an empty number gives NULL.
        QTest::newRow(tag + " decorated number") << d << "NU" << "-1,234.50" << "-1234.50";
        QTest::newRow(tag + " no digit") << d << "NU" << "abc" << "0";
        QTest::newRow(tag + " NU empty") << d << "NU" << "" << "NULL";
        QTest::newRow(tag + " DA zero") << d << "DA" << "0" << "NULL";
    }
    row("ORA DA", "ORA", "DA", "2012/4/1", oraDate);
    row("ORA DA full-width", "ORA", "DA", "２０１２年４月１日", oraDate);
    row("ORA DA SYSDATE", "ORA", "DA", "SYSDATE", "SYSDATE");
    row("ORA DA empty", "ORA", "DA", "", "NULL");
    row("ORA DA NULL", "ORA", "DA", "NULL", "NULL");
    row("ORA DA unreadable", "ORA", "DA", "abc", "TO_DATE( 'abc', 'YYYY/MM/DD' )");
    // The apostrophe inside an unreadable date is doubled, so the whole value stays one literal.
    row("ORA DA quote", "ORA", "DA", "x'); DROP", "TO_DATE( 'x''); DROP', 'YYYY/MM/DD' )");
    row("ORA DT", "ORA", "DT", "2012/4/1 13:05:09", "TO_DATE( '2012/04/01 13:05:09', 'YYYY/MM/DD HH24:MI:SS' )");
    row("ORA DT date only", "ORA", "DT", "2012/4/1", "TO_DATE( '2012/04/01 00:00:00', 'YYYY/MM/DD HH24:MI:SS' )");
    row("ORA DT SYSDATE", "ORA", "DT", "SYSDATE", "SYSDATE");
    row("ORA TI", "ORA", "TI", "13:05:09", "TO_DATE( '13:05:09', 'HH24:MI:SS' )");
    row("ORA TI bad clock", "ORA", "TI", "25:00", "TO_DATE( '25:00', 'HH24:MI:SS' )");
    // For the NULL word on numbers, Oracle keeps NULL, while PostgreSQL, Access and SQLite give 0.
    row("ORA NU NULL", "ORA", "NU", "NULL", "NULL");
    row("PG NU NULL", "PG", "NU", "NULL", "0");
    row("PG DA", "PG", "DA", "2012/4/1", "CAST( '2012/04/01' AS DATE )");
    row("PG DA empty", "PG", "DA", "--NULL NULL--", "NULL");
    row("PG DA SYSDATE", "PG", "DA", "SYSDATE", "CURRENT_DATE");
    row("PG DT keeps the time", "PG", "DT", "2012/4/1 13:05:09", "CAST( '2012/04/01 13:05:09' AS TIMESTAMP )");
    row("PG DT zero", "PG", "DT", "0", "NULL");
    row("PG DT SYSDATE", "PG", "DT", "SYSDATE", "LOCALTIMESTAMP");
    // PostgreSQL passes an unreadable date on as typed, and the database decides; postgresql()
    // checks that it refuses this one.
    row("PG DA unreadable", "PG", "DA", "2012/2/30", "CAST( '2012/2/30' AS DATE )");
    // The era initial H with year 24 is read as 2012.
    row("PG DA era initial", "PG", "DA", "H24/4/1", "CAST( '2012/04/01' AS DATE )");
    row("PG DA extra digit left for the database", "PG", "DA", "2012/4/123", "CAST( '2012/4/123' AS DATE )");
    row("PG TI", "PG", "TI", "13:05", "CAST( '13:05:00' AS TIME )");
    row("ACC DA", "ACC", "DA", "2012/4/1", "'2012/04/01'");
    row("ACC DT", "ACC", "DT", "2012/4/1 1305", "'2012/04/01 13:05:00'");
    row("ACC TI", "ACC", "TI", "9:05", "'09:05:00'");
    row("ACC NU NULL", "ACC", "NU", "NULL", "0");
    row("PARA CH quotes doubled", "PARA", "CH", "O'Neil\r\n", "'O''Neil\r\n'");
    // Paradox has no boolean literal and gives an empty text.
    row("PARA BL", "PARA", "BL", "1", "");
    // Paradox numbers follow the default dialect, which renders as Oracle under "ADO", so NULL
    // stays NULL.
    row("PARA NU default dialect", "PARA", "NU", "NULL", "NULL");
    row("PARA DA", "PARA", "DA", "2012/4/1", "CAST( '2012/04/01' AS DATE )");
    // Paradox casts a date-time to DATE, unlike PostgreSQL's TIMESTAMP.
    row("PARA DT", "PARA", "DT", "2012/4/1 13:05:09", "CAST( '2012/04/01 13:05:09' AS DATE )");
    row("PARA TI", "PARA", "TI", "13:05:09", "CAST( '13:05:09' AS TIME )");
    row("LITE CH line breaks", "LITE", "CH", "a\r\nb\r\n", "'a'||char(13)||char(10)||'b'");
    row("LITE DA", "LITE", "DA", "2012/4/1", "'2012-04-01'");
    row("LITE DT", "LITE", "DT", "2012/4/1 13:05:09", "'2012-04-01 13:05:09'");
    row("LITE TI", "LITE", "TI", "13:05:09", "'13:05:09'");
    row("LITE DA SYSDATE", "LITE", "DA", "SYSDATE", "date('now','localtime')");
    row("LITE DT SYSDATE", "LITE", "DT", "SYSDATE", "datetime('now','localtime')");
    row("LITE DA unreadable", "LITE", "DA", "abc", "'abc'");
    row("LITE BL", "LITE", "BL", "Y", "'1'");
    row("LITE NU NULL", "LITE", "NU", "NULL", "0");
}

// Fetches the render function for the row's dialect and compares its output exactly.
void TestSqlRender::literals()
{
    QFETCH(QString, dialect);
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QCOMPARE(dialects().value(dialect)(type, value), expected);
}

// Dispatch matches type names case by case: "postgresql" falls to the default, Oracle under "ADO",
// and gives NULL where "POSTGRESQL" gives 0.
void TestSqlRender::dispatch()
{
    // An empty type name means the default, which renders as Oracle while it is "ADO".
    QCOMPARE(Zu_SqlAddSepa("", "NU", "NULL"), QString("NULL"));
    QCOMPARE(Zu_SqlAddSepa("", "CH", "it's"), QString("'it''s'"));
    QCOMPARE(Zu_SqlAddSepa("ORACLE", "DA", "2012/4/1"), Zu_OraSqlAddSepa("DA", "2012/4/1"));
    QCOMPARE(Zu_SqlAddSepa("POSTGRESQL", "NU", "NULL"), QString("0"));
    QCOMPARE(Zu_SqlAddSepa("postgresql", "NU", "NULL"), QString("NULL"));
    QCOMPARE(Zu_SqlAddSepa("MSACCESS", "DA", "2012/4/1"), QString("'2012/04/01'"));
    QCOMPARE(Zu_SqlAddSepa("SQLITE", "DA", "2012/4/1"), QString("'2012-04-01'"));
    QCOMPARE(Zu_SqlAddSepa("PARADOX", "BL", "1"), QString());
    // With the default set to POSTGRESQL, an empty type name and Paradox numbers both render as
    // PostgreSQL.
    GVemraComWrk_DBType1 = "POSTGRESQL";
    QCOMPARE(Zu_SqlAddSepa("", "DT", "SYSDATE"), QString("LOCALTIMESTAMP"));
    QCOMPARE(Zu_ParaSqlAddSepa("NU", "NULL"), QString("0"));
    // A default of PARADOX would send numbers round in a circle; they render as Oracle.
    GVemraComWrk_DBType1 = "PARADOX";
    QCOMPARE(Zu_ParaSqlAddSepa("NU", "NULL"), QString("NULL"));
}

void TestSqlRender::postgresql()
{
    // Only the host variable is checked; the port, user, password and database are read unchecked.
    if (qEnvironmentVariableIsEmpty("LEDGRIN_PG_HOST"))
        QSKIP("no PostgreSQL server (LEDGRIN_PG_HOST is not set)");
    const QString conninfo = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                 .arg(qEnvironmentVariable("LEDGRIN_PG_HOST"), qEnvironmentVariable("LEDGRIN_PG_PORT"),
                                      qEnvironmentVariable("LEDGRIN_PG_USER"),
                                      qEnvironmentVariable("LEDGRIN_PG_PASSWORD"), qEnvironmentVariable("LEDGRIN_PG_DB"));
    PgConn conn(PQconnectdb(conninfo.toUtf8().constData()));
    QVERIFY2(PQstatus(conn.get()) == CONNECTION_OK, PQerrorMessage(conn.get()));
    // Each result is wrapped in a PgResult, so it is cleared when that variable leaves scope.
    auto exec = [&conn](const QString &sql) { return PgResult(PQexec(conn.get(), sql.toUtf8().constData())); };
    // A temporary table disappears with the connection, so repeated runs do not collide.
    PgResult created = exec("CREATE TEMP TABLE r (b boolean, d date, ts timestamp, t time, c text, n numeric)");
    QCOMPARE(PQresultStatus(created.get()), PGRES_COMMAND_OK);

    PgResult inserted = exec(insertSql(sampleRow(Zu_PostSqlAddSepa)));
    QVERIFY2(PQresultStatus(inserted.get()) == PGRES_COMMAND_OK, PQresultErrorMessage(inserted.get()));
    // The columns are read as text and compared with the literals' meanings: a trailing CR LF is
    // not stored, and the number loses its comma.
    PgResult read = exec("SELECT b::text, d::text, ts::text, t::text, c, n::text FROM r");
    QCOMPARE(PQntuples(read.get()), 1);
    const QStringList expected = {"true", "2012-04-01", "2012-04-01 13:05:09", "13:05:09", "O'Neil\r\n2行目",
                                  "-1234.50"};
    for (int k = 0; k < expected.size(); ++k)
        QCOMPARE(QString::fromUtf8(PQgetvalue(read.get(), 0, k)), expected[k]);

    // A second row, with clock values for the date and the time stamp and "no" for the boolean,
    // must also be accepted.
    Row now = sampleRow(Zu_PostSqlAddSepa);
    now.date = Zu_PostSqlAddSepa("DA", "SYSDATE");
    now.stamp = Zu_PostSqlAddSepa("DT", "SYSDATE");
    now.boolean = Zu_PostSqlAddSepa("BL", "no");
    PgResult withClock = exec(insertSql(now));
    QVERIFY2(PQresultStatus(withClock.get()) == PGRES_COMMAND_OK, PQresultErrorMessage(withClock.get()));

    // A date that cannot be read reaches the database as typed, which refuses it.
    Row bad = sampleRow(Zu_PostSqlAddSepa);
    bad.date = Zu_PostSqlAddSepa("DA", "2012/2/30");
    PgResult refused = exec(insertSql(bad));
    // The impossible 30 February reaches PostgreSQL and must end in a fatal error.
    QCOMPARE(PQresultStatus(refused.get()), PGRES_FATAL_ERROR);
}

void TestSqlRender::sqlite()
{
    // An in-memory database needs no file and vanishes when it is closed.
    sqlite3 *raw = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, LiteDeleter> db(raw);
    // Returns an empty text on success and SQLite's message otherwise, so a failed QCOMPARE shows
    // the error. The message is freed right after it is copied.
    auto exec = [&db](const QString &sql) {
        char *error = nullptr;
        const int rc = sqlite3_exec(db.get(), sql.toUtf8().constData(), nullptr, nullptr, &error);
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        return rc == SQLITE_OK ? QString() : message;
    };
    QCOMPARE(exec("CREATE TABLE r (b BOOLEAN, d DATE, ts DATETIME, t TIME, c TEXT, n NUMERIC)"), QString());
    QCOMPARE(exec(insertSql(sampleRow(Zu_SqliteSqlAddSepa))), QString());
    Row now = sampleRow(Zu_SqliteSqlAddSepa);
    now.date = Zu_SqliteSqlAddSepa("DA", "SYSDATE");
    now.stamp = Zu_SqliteSqlAddSepa("DT", "SYSDATE");
    QCOMPARE(exec(insertSql(now)), QString());

    sqlite3_stmt *stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db.get(), "SELECT b, d, ts, t, c, n FROM r", -1, &stmt, nullptr), SQLITE_OK);
    // Declared after db, so the statement is finalized before the database closes when both leave
    // scope.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owned(stmt, sqlite3_finalize);
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    // The boolean reads back as "1". The numeric column holds the number as a real, so its text is
    // "-1234.5".
    const QStringList expected = {"1", "2012-04-01", "2012-04-01 13:05:09", "13:05:09", "O'Neil\r\n2行目", "-1234.5"};
    for (int k = 0; k < expected.size(); ++k)
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, k))), expected[k]);
    // The second row is the clock row, whose values change from run to run; only its date is
    // checked, for being a valid ISO date.
    QCOMPARE(sqlite3_step(stmt), SQLITE_ROW);
    const QString today = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
    QVERIFY(QDate::fromString(today, Qt::ISODate).isValid());
}

// The table has 41 entries, each Value equals its index, and the name-to-type and index-to-name
// lookups invert each other.
void TestSqlRender::fieldTypes()
{
    QCOMPARE(GVemraComCns_TFieldTbl.size(), 41u);
    for (std::size_t k = 0; k < GVemraComCns_TFieldTbl.size(); ++k) {
        QCOMPARE(int(GVemraComCns_TFieldTbl[k].Value), int(k));
        QCOMPARE(Zu_ChgDBF2Ft(GVemraComCns_TFieldTbl[k].Name), GVemraComCns_TFieldTbl[k].Value);
        QCOMPARE(Zu_ChgDBF2St(int(k)), QString(GVemraComCns_TFieldTbl[k].Name));
    }
    QCOMPARE(int(Zu_ChgDBF2Ft("ftDate")), 9);
    // The name lookup is case-sensitive: "FTDATE" is unknown.
    QCOMPARE(Zu_ChgDBF2Ft("FTDATE"), ftUnknown);
    QCOMPARE(Zu_ChgDBF2St(40), QString("ftOraTimeStamp"));
    // Indexes outside 0 to 40, such as 41 or -1, give "ftUnknown".
    QCOMPARE(Zu_ChgDBF2St(41), QString("ftUnknown"));
    QCOMPARE(Zu_ChgDBF2St(-1), QString("ftUnknown"));
}

QTEST_MAIN(TestSqlRender)
#include "test_sqlrender.moc"
