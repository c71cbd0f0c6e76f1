// Names in built statements: which stay bare and how the others are quoted.
#include "dbaccess/db_sqlname.h"

#include <QtTest>

// Registers DbNameCase with the meta-type system so that it can be a QTest data column.
Q_DECLARE_METATYPE(DbNameCase)

class TestSqlName : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
};

// The rows show the rule: a name stays bare only when it matches the fold (all lower for Lower,
// all upper for Upper, any case for Any), is no reserved word and holds no blank, dot, punctuation
// or leading digit. Anything else is wrapped in double quotes with inner quotes doubled, so a"b
// becomes "a""b".
void TestSqlName::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<DbNameCase>("fold");
    QTest::addColumn<QString>("sql");
    QTest::newRow("plain lower on PostgreSQL") << "emp" << DbNameCase::Lower << "emp";
    QTest::newRow("mixed case on PostgreSQL") << "MixedCase" << DbNameCase::Lower << "\"MixedCase\"";
    QTest::newRow("upper on PostgreSQL") << "EMP" << DbNameCase::Lower << "\"EMP\"";
    QTest::newRow("plain upper on Oracle") << "EMP_NO" << DbNameCase::Upper << "EMP_NO";
    QTest::newRow("lower on Oracle") << "emp" << DbNameCase::Upper << "\"emp\"";
    QTest::newRow("mixed case elsewhere") << "MixedCase" << DbNameCase::Any << "MixedCase";
    QTest::newRow("reserved word") << "order" << DbNameCase::Lower << "\"order\"";
    QTest::newRow("reserved word upper") << "DATE" << DbNameCase::Upper << "\"DATE\"";
    QTest::newRow("reserved word elsewhere") << "Select" << DbNameCase::Any << "\"Select\"";
    QTest::newRow("statement in a name") << "x;drop/**/table/**/payroll;--" << DbNameCase::Lower
                                         << "\"x;drop/**/table/**/payroll;--\"";
    QTest::newRow("inner double quote") << "a\"b" << DbNameCase::Any << "\"a\"\"b\"";
    QTest::newRow("blank") << "my table" << DbNameCase::Any << "\"my table\"";
    QTest::newRow("leading digit") << "1st" << DbNameCase::Lower << "\"1st\"";
    QTest::newRow("dot stays inside") << "a.b" << DbNameCase::Lower << "\"a.b\"";
    // Even the empty name is quoted, so it still forms a token in the statement.
    QTest::newRow("empty") << "" << DbNameCase::Any << "\"\"";
    // Japanese letters count as name characters and stay bare under Lower.
    QTest::newRow("Japanese") << QString::fromUtf8("社員") << DbNameCase::Lower << QString::fromUtf8("社員");
}

// Each row compares DbSqlName's text exactly, quotes included.
void TestSqlName::names()
{
    QFETCH(QString, name);
    QFETCH(DbNameCase, fold);
    QFETCH(QString, sql);
    QCOMPARE(DbSqlName(name, fold), sql);
}

QTEST_MAIN(TestSqlName)
#include "test_sqlname.moc"
