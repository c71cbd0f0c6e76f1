// The statements that the workbench's builders write, per database kind.
#include "catalog/statementbuilder.h"

#include <QtTest>

namespace {

// Nine names, so the expected SELECT in select() shows BuildSelectSql breaking the column list
// with "\r\n" before the comma after every fourth name: N1–N4, then ",N5"–N8, then ",N9".
const QStringList nine = {"N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"};

} // namespace

class TestStatementBuilder : public QObject {
    Q_OBJECT

private slots:
    // Each row is a name, the quoting switch, the database kind and the expected text. With the
    // switch on, kanji names are wrapped in double quotes and plain upper-case ASCII is not.
    // Half-width katakana stays bare. An inner quote is doubled. PostgreSQL also quotes mixed case
    // but not lower case. A blank or semicolon forces quotes even with the switch off.
    void addQuote_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("on");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("written");
        QTest::newRow("kanji on") << "社員名" << true << int(DbKind::Oracle) << "\"社員名\"";
        QTest::newRow("kanji off") << "社員名" << false << int(DbKind::Oracle) << "社員名";
        QTest::newRow("plain") << "EMP_NO" << true << int(DbKind::Oracle) << "EMP_NO";
        QTest::newRow("half-width katakana is one byte") << "ｶﾅ" << true << int(DbKind::Sqlite) << "ｶﾅ";
        QTest::newRow("kanji with a quote") << "列\"1" << true << int(DbKind::Postgre) << "\"列\"\"1\"";
        QTest::newRow("mixed case on PostgreSQL") << "MixedCase" << true << int(DbKind::Postgre) << "\"MixedCase\"";
        QTest::newRow("lower case on PostgreSQL") << "name" << true << int(DbKind::Postgre) << "name";
        QTest::newRow("blank and semicolon") << "a b;c" << false << int(DbKind::Sqlite) << "\"a b;c\"";
    }
    void addQuote()
    {
        QFETCH(QString, name);
        QFETCH(bool, on);
        QFETCH(int, kind);
        QFETCH(QString, written);
        QCOMPARE(AddQuote(name, on, DbKind(kind)), written);
    }

    void select_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("sql");
        const QString body = QStringLiteral("N1,N2,N3,N4\r\n,N5,N6,N7,N8\r\n,N9\r\n FROM T");
        // The limit's place depends on the kind. Oracle adds "WHERE ROWNUM < n" before ORDER BY,
        // PostgreSQL and SQLite add "LIMIT n" after it, and SQL Server puts "TOP n" right after
        // SELECT. An empty limit adds nothing.
        QTest::newRow("no limit") << int(DbKind::Oracle) << QString()
                                  << "SELECT " + body + "\r\n ORDER BY ID";
        QTest::newRow("Oracle") << int(DbKind::Oracle) << "100"
                                << "SELECT " + body + "\r\nWHERE ROWNUM < 100\r\n ORDER BY ID";
        QTest::newRow("PostgreSQL") << int(DbKind::Postgre) << "50"
                                    << "SELECT " + body + "\r\n ORDER BY ID\r\nLIMIT 50";
        QTest::newRow("SQLite") << int(DbKind::Sqlite) << "7" << "SELECT " + body + "\r\n ORDER BY ID\r\nLIMIT 7";
        QTest::newRow("SQL Server") << int(DbKind::SqlServer) << "10"
                                    << "SELECT TOP 10 " + body + "\r\n ORDER BY ID";
    }
    void select()
    {
        QFETCH(int, kind);
        QFETCH(QString, limit);
        QFETCH(QString, sql);
        QCOMPARE(BuildSelectSql(QStringLiteral("T"), nine, QStringLiteral("ID"), limit, DbKind(kind)), sql);
    }

    // With an empty key no ORDER BY line is written at all.
    void selectWithoutKey()
    {
        QCOMPARE(BuildSelectSql(QStringLiteral("T"), {"A"}, QString(), QString(), DbKind::Postgre),
                 QStringLiteral("SELECT A\r\n FROM T"));
    }

    // The same column list appears twice, once as the target and once as the SELECT from TMP.
    // Names already in quotes pass through as given.
    void insert()
    {
        QCOMPARE(BuildInsertSql(QStringLiteral("T"), {"A", "\"社員\""}),
                 QStringLiteral("INSERT INTO T ( A,\"社員\" ) SELECT A,\"社員\" FROM TMP"));
    }

    // The result is a spreadsheet formula reading one cell per column, A1 to D1 in order, with the
    // formula's own quotes doubled (""日付""). DATE and DATETIME cells are wrapped in TO_DATE with
    // their masks, VARCHAR2 in single quotes, and NUMBER goes in bare.
    void insertFormula()
    {
        QCOMPARE(BuildInsertFormula(QStringLiteral("T"), {"N", "\"日付\"", "DT", "C"},
                                    {"NUMBER", "DATE", "DATETIME", "VARCHAR2"}),
                 QStringLiteral("=\"INSERT INTO T ( N,\"\"日付\"\",DT,C ) VALUES ( \" & A1 & \",\" & "
                                " \" TO_DATE( '\" & B1 & \"', 'YYYY/MM/DD' )\" & \",\" & "
                                " \" TO_DATE( '\" & C1 & \"','YYYY/MM/DD HH24:MI:SS' )\" & \",\" & "
                                " \"'\" & D1 & \"'\" & \" );\""));
    }

    // "x," plus 126 letters puts the next comma at index 128, and a line break goes in before it.
    // The comma at index 1 is too early, and the final comma before c gets no break. Without a
    // late comma, or without any comma, the text is unchanged.
    void breakLong_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("broken");
        const QString a126 = QString(126, QLatin1Char('a'));
        QTest::newRow("128 characters") << QString(128, QLatin1Char('a')) << QString(128, QLatin1Char('a'));
        QTest::newRow("comma from the 120th") << "x," + a126 + ",b,c" << "x," + a126 + "\r\n,b,c";
        QTest::newRow("no comma late enough") << "x," + a126 + "b" << "x," + a126 + "b";
    }
    void breakLong()
    {
        QFETCH(QString, sql);
        QFETCH(QString, broken);
        QCOMPARE(BreakLongSql(sql), broken);
    }
};

QTEST_MAIN(TestStatementBuilder)
#include "test_statementbuilder.moc"
