// Values of rows as literals for each database kind, the lines built from them, part file names,
// the writing of script files and the typed values of workbook cells.
#include "writers/rowrender.h"
#include "common/zu_codepage.h"
#include "common/zu_init.h"
#include "dbaccess/db_types.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// Appends into an empty buffer and returns what was added; toStdString hands the value over as
// UTF-8, so Japanese text reaches the renderer intact.
QString valueSql(TFieldType type, const QString &text, bool null, RowDbKind kind)
{
    std::string out;
    RowAppendValueSql(out, type, text.toStdString(), null, kind);
    return QString::fromStdString(out);
}

} // namespace

class TestRowRender : public QObject {
    Q_OBJECT

private slots:
    // The expected date texts below use slash dates, so the format settings are reset to their
    // defaults before any test runs.
    void initTestCase() { FormatSettings = Zu_DefaultFormatSettings(); }

    void values_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("null");
        QTest::addColumn<DbKind>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quote doubled") << int(ftString) << "O'Hara" << false << DbKind::Oracle << "'O''Hara'";
        QTest::newRow("inner line break kept") << int(ftWideString) << "a\r\nb\nc" << false << DbKind::Postgre << "'a\r\nb\nc'";
        QTest::newRow("memo is text") << int(ftMemo) << "it's" << false << DbKind::Postgre << "'it''s'";
        QTest::newRow("clob is text") << int(ftOraClob) << "1" << false << DbKind::Oracle << "'1'";
        QTest::newRow("empty text is no null") << int(ftString) << "" << false << DbKind::Postgre << "''";
        QTest::newRow("null text") << int(ftString) << "" << true << DbKind::Postgre << "NULL";
        QTest::newRow("integer") << int(ftInteger) << "-42" << false << DbKind::Oracle << "-42";
        QTest::newRow("decimal") << int(ftFMTBcd) << "12.50" << false << DbKind::Sqlite << "12.50";
        QTest::newRow("null number") << int(ftFloat) << "" << true << DbKind::Sqlite << "NULL";
        // A value that is no number is quoted even in an integer column, so it stays a single
        // literal and cannot end the statement.
        QTest::newRow("text in a number column") << int(ftInteger) << "1);DROP TABLE t;--" << false << DbKind::Sqlite
                                                 << "'1);DROP TABLE t;--'";
        QTest::newRow("time is text") << int(ftTime) << "13:05:09" << false << DbKind::Postgre << "'13:05:09'";
        // The same boolean is written as a word for Postgre and as 0 or 1 for SQL Server.
        QTest::newRow("boolean") << int(ftBoolean) << "True" << false << DbKind::Postgre << "True";
        QTest::newRow("boolean as bit") << int(ftBoolean) << "False" << false << DbKind::SqlServer << "0";
        // Date literals for these kinds start with a blank, which later shows as a double space
        // after "=" in update lines.
        QTest::newRow("date oracle") << int(ftDate) << "2001/02/03" << false << DbKind::Oracle
                                     << " TO_DATE( '2001/02/03','YYYY/MM/DD' )";
        QTest::newRow("date and time oracle") << int(ftDateTime) << "2001/02/03 04:05:06" << false << DbKind::Oracle
                                              << " TO_DATE( '2001/02/03 04:05:06','YYYY/MM/DD HH24:MI:SS' )";
        QTest::newRow("date and time at midnight") << int(ftDateTime) << "2001/02/03" << false << DbKind::SqlServer
                                                   << " TO_DATE( '2001/02/03','YYYY/MM/DD HH24:MI:SS' )";
        QTest::newRow("timestamp with time") << int(ftTimeStamp) << "2001/02/03 04:05:06" << false << DbKind::Access
                                             << " TO_DATE( '2001/02/03 04:05:06','YYYY/MM/DD HH24:MI:SS' )";
        // A timestamp with no time part takes the date-only mask, while a date-time column at
        // midnight keeps the time mask.
        QTest::newRow("timestamp at midnight") << int(ftTimeStamp) << "2001/02/03" << false << DbKind::Oracle
                                               << " TO_DATE( '2001/02/03','YYYY/MM/DD' )";
        QTest::newRow("date postgre") << int(ftDate) << "2001/02/03" << false << DbKind::Postgre
                                      << " TO_DATE( '2001/02/03','YYYY/MM/DD' )";
        QTest::newRow("date and time postgre") << int(ftDateTime) << "2001/02/03 23:59:58" << false << DbKind::Postgre
                                               << " TO_TIMESTAMP( '2001/02/03 23:59:58','YYYY/MM/DD HH24:MI:SS' )";
        QTest::newRow("date sqlite") << int(ftDate) << "2001/02/03" << false << DbKind::Sqlite << "'2001-02-03'";
        QTest::newRow("date and time sqlite") << int(ftDateTime) << "2001/02/03 04:05:06" << false << DbKind::Sqlite
                                              << "'2001-02-03 04:05:06'";
        QTest::newRow("midnight sqlite") << int(ftDateTime) << "2001/02/03" << false << DbKind::Sqlite
                                         << "'2001-02-03 00:00:00'";
        // Text that is no date still goes inside TO_DATE with its quote doubled, so it stays one
        // literal.
        QTest::newRow("no date in a date column") << int(ftDate) << "x') --" << false << DbKind::Oracle
                                                  << " TO_DATE( 'x'') --','YYYY/MM/DD' )";
        QTest::newRow("null date") << int(ftDate) << "" << true << DbKind::Oracle << "NULL";
        // What the shown form would cut is written whole.
        QTest::newRow("fraction postgre") << int(ftDateTime) << "2001/02/03 04:05:09.5" << false << DbKind::Postgre
                                          << "'2001-02-03 04:05:09.5'";
        QTest::newRow("zone postgre") << int(ftDateTime) << "2001/02/03 04:05:09+09" << false << DbKind::Postgre
                                      << "'2001-02-03 04:05:09+09'";
        QTest::newRow("before Christ postgre") << int(ftDate) << "0044/03/15 BC" << false << DbKind::Postgre << "'0044-03-15 BC'";
        QTest::newRow("infinity postgre") << int(ftDate) << "infinity" << false << DbKind::Postgre << "'infinity'";
        QTest::newRow("minus infinity postgre") << int(ftDateTime) << "-infinity" << false << DbKind::Postgre << "'-infinity'";
        QTest::newRow("fraction sqlite") << int(ftDateTime) << "2001/02/03 04:05:09.125" << false << DbKind::Sqlite
                                         << "'2001-02-03 04:05:09.125'";
        QTest::newRow("minutes only sqlite") << int(ftDateTime) << "2001/02/03 04:05" << false << DbKind::Sqlite << "'2001-02-03 04:05'";
        QTest::newRow("fraction sql server") << int(ftDateTime) << "2001/02/03 04:05:09.5" << false << DbKind::SqlServer
                                             << "'2001-02-03T04:05:09.5'";
        QTest::newRow("fraction oracle") << int(ftDateTime) << "2001/02/03 04:05:09.5" << false << DbKind::Oracle
                                         << " TO_TIMESTAMP( '2001/02/03 04:05:09.5','YYYY/MM/DD HH24:MI:SS.FF' )";
        QTest::newRow("zone oracle") << int(ftDateTime) << "2001/02/03 04:05:09.5 +09:30" << false << DbKind::Oracle
                                     << " TO_TIMESTAMP_TZ( '2001/02/03 04:05:09.5 +09:30','YYYY/MM/DD HH24:MI:SS.FF TZH:TZM' )";
        // A zone given as hours only is split from the time by a blank and widened to hours and
        // minutes, -05 becoming -05:00, to fit the TZH:TZM mask.
        QTest::newRow("hour zone oracle") << int(ftDateTime) << "2001/02/03 04:05:09-05" << false << DbKind::Oracle
                                          << " TO_TIMESTAMP_TZ( '2001/02/03 04:05:09 -05:00','YYYY/MM/DD HH24:MI:SS TZH:TZM' )";
        // A four-digit zone gets its colon, +0930 becoming +09:30.
        QTest::newRow("zone without colon oracle") << int(ftDateTime) << "2001/02/03 04:05:09+0930" << false << DbKind::Oracle
                                                   << " TO_TIMESTAMP_TZ( '2001/02/03 04:05:09 +09:30','YYYY/MM/DD HH24:MI:SS TZH:TZM' )";
        // Trailing text that is not a zone falls back to TO_DATE with the whole text left as it
        // was.
        QTest::newRow("no zone after the time oracle") << int(ftDateTime) << "2001/02/03 04:05:09 x" << false << DbKind::Oracle
                                                       << " TO_DATE( '2001/02/03 04:05:09 x','YYYY/MM/DD HH24:MI:SS' )";
        // A BC date is written with a leading minus and the signed year mask SYYYY, the BC suffix
        // dropped.
        QTest::newRow("before Christ oracle") << int(ftDate) << "0044/03/15 BC" << false << DbKind::Oracle
                                              << " TO_DATE( '-0044/03/15','SYYYY/MM/DD' )";
        QTest::newRow("time with fraction") << int(ftTime) << "13:05:09.25" << false << DbKind::Postgre << "'13:05:09.25'";
        // Binary values as the kind's binary literal, from the bytes the database hands over.
        QTest::newRow("bytea") << int(ftBlob) << "\\x00ff27" << false << DbKind::Postgre << "'\\x00ff27'::bytea";
        // Bytes that do not already start with \x are hex-encoded one by one: a is 61 and the
        // quote is 27.
        QTest::newRow("bytea from raw bytes") << int(ftBlob) << "a'" << false << DbKind::Postgre << "'\\x6127'::bytea";
        // SQLite takes the same hex form in X'…', including control bytes such as 01.
        QTest::newRow("blob sqlite") << int(ftBlob) << "a'\x01" << false << DbKind::Sqlite << "X'612701'";
        QTest::newRow("empty blob sqlite") << int(ftBlob) << "" << false << DbKind::Sqlite << "X''";
        QTest::newRow("raw oracle") << int(ftVarBytes) << "ab" << false << DbKind::Oracle << "HEXTORAW('6162')";
        // Oracle wraps the hex in HEXTORAW, while SQL Server writes it bare after 0x.
        QTest::newRow("varbinary sql server") << int(ftVarBytes) << "ab" << false << DbKind::SqlServer << "0x6162";
        QTest::newRow("null blob") << int(ftBlob) << "" << true << DbKind::Sqlite << "NULL";
    }
    void values()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(bool, null);
        QFETCH(DbKind, kind);
        QFETCH(QString, expected);
        // The row stores the kind as DbKind; RowDbKindOf maps it to the renderer's own kind.
        QCOMPARE(valueSql(static_cast<TFieldType>(type), text, null, RowDbKindOf(kind)), expected);
    }

    // Stored dates become the texts the fields show; what that text would cut stays behind it.
    void editTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("shown");
        QTest::newRow("date") << int(ftDate) << QByteArray("2001-02-03") << "2001/02/03" << true;
        QTest::newRow("date at midnight") << int(ftDate) << QByteArray("2001-02-03 00:00:00") << "2001/02/03" << true;
        QTest::newRow("date column holding a time") << int(ftDate) << QByteArray("2001-02-03 04:05:06") << "2001/02/03 04:05:06" << false;
        QTest::newRow("midnight") << int(ftDateTime) << QByteArray("2001-02-03 00:00:00") << "2001/02/03" << true;
        QTest::newRow("date only") << int(ftDateTime) << QByteArray("2001-02-03") << "2001/02/03" << true;
        QTest::newRow("time of day") << int(ftDateTime) << QByteArray("2001-02-03 04:05:06") << "2001/02/03 04:05:06" << true;
        QTest::newRow("T between") << int(ftDateTime) << QByteArray("2001-02-03T04:05:06") << "2001/02/03 04:05:06" << true;
        QTest::newRow("no date") << int(ftDate) << QByteArray("infinity") << "infinity" << true;
        QTest::newRow("number") << int(ftInteger) << QByteArray("42") << "42" << true;
        QTest::newRow("boolean") << int(ftBoolean) << QByteArray("t") << "True" << true;
        // A number stored for a boolean is read as such: 0 gives False.
        QTest::newRow("boolean as a number") << int(ftBoolean) << QByteArray("0") << "False" << true;
        // A value that is no boolean is passed through unchanged rather than forced.
        QTest::newRow("no boolean") << int(ftBoolean) << QByteArray("yes") << "yes" << true;
        QTest::newRow("japanese text") << int(ftString) << QByteArray("社員 'A'") << "社員 'A'" << true;
        QTest::newRow("fraction and zone") << int(ftDateTime) << QByteArray("2001-02-03 04:05:06.5+09")
                                           << "2001/02/03 04:05:06.5+09" << false;
        QTest::newRow("fraction at midnight") << int(ftDateTime) << QByteArray("2001-02-03T00:00:00.25")
                                              << "2001/02/03 00:00:00.25" << false;
        QTest::newRow("date before Christ") << int(ftDate) << QByteArray("0044-03-15 BC") << "0044/03/15 BC" << false;
        QTest::newRow("timestamp before Christ") << int(ftDateTime) << QByteArray("0044-03-15 00:00:00 BC")
                                                 << "0044/03/15 00:00:00 BC" << false;
        QTest::newRow("minutes only") << int(ftDateTime) << QByteArray("2001-02-03 04:05") << "2001/02/03 04:05" << false;
        QTest::newRow("time") << int(ftTime) << QByteArray("13:05:09.25") << "13:05:09.25" << false;
    }
    void editTexts()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, stored);
        QFETCH(QString, expected);
        QFETCH(bool, shown);
        // The stored bytes are handed over without a copy, so stored must outlive cell.
        const DbCell cell{stored.constData(), static_cast<quint32>(stored.size()), false};
        // hold stays in scope until edit has been converted, because the returned view may point
        // into it.
        std::string hold;
        const std::string_view edit = RowEditText(static_cast<TFieldType>(type), cell, hold);
        const QString text = QString::fromUtf8(edit.data(), static_cast<qsizetype>(edit.size()));
        QCOMPARE(text, expected);
        // Only rows marked shown must match the displayed text; the others keep detail that the
        // display would cut.
        if (shown)
            QCOMPARE(text, DbDisplayText(static_cast<TFieldType>(type), cell));
    }

    void columnNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DbKind>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("oracle") << "NAME" << DbKind::Oracle << "NAME";
        // Oracle folds unquoted names to upper case, so a lower-case name is quoted to keep its
        // case.
        QTest::newRow("oracle lower case") << "name" << DbKind::Oracle << "\"name\"";
        QTest::newRow("postgre") << "name" << DbKind::Postgre << "name";
        // Postgre folds to lower case, so any capital letter forces quotes.
        QTest::newRow("postgre mixed case") << "Name" << DbKind::Postgre << "\"Name\"";
        QTest::newRow("japanese") << "社員番号" << DbKind::Sqlite << "社員番号";
        // A blank forces quotes, and an inner double quote is doubled.
        QTest::newRow("blank and quote") << "a \"b" << DbKind::Sqlite << "\"a \"\"b\"";
    }
    void columnNames()
    {
        QFETCH(QString, name);
        QFETCH(DbKind, kind);
        QFETCH(QString, expected);
        QCOMPARE(RowColumnSql(name, RowDbKindOf(kind)), expected);
    }

    void tableNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<DbKind>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "EMP" << DbKind::Sqlite << "EMP";
        QTest::newRow("mixed case") << "MixedCase" << DbKind::Postgre << "\"MixedCase\"";
        QTest::newRow("reserved word") << "order" << DbKind::Postgre << "\"order\"";
        // Each dot-separated part is judged on its own, so only the mixed-case part is quoted.
        QTest::newRow("each part") << "sales.MixedCase" << DbKind::Postgre << "sales.\"MixedCase\"";
        QTest::newRow("oracle owner") << "SCOTT.emp" << DbKind::Oracle << "SCOTT.\"emp\"";
        // Semicolons and comment marks make the whole name one quoted identifier.
        QTest::newRow("hostile") << "x;drop/**/table/**/payroll;--" << DbKind::Postgre << "\"x;drop/**/table/**/payroll;--\"";
    }
    void tableNames()
    {
        QFETCH(QString, name);
        QFETCH(DbKind, kind);
        QFETCH(QString, expected);
        QCOMPARE(RowTableSql(name, RowDbKindOf(kind)), expected);
    }

    // The row NAME O'Hara, AGE empty, BORN 2001/02/03 as each generator writes it.
    void lines()
    {
        const QStringList names = {"NAME", "AGE", "BORN"};
        RowLiterals values;
        values.Append(ftString, "O'Hara", false, RowDbKind::Oracle);
        values.Append(ftInteger, "", true, RowDbKind::Oracle);
        values.Append(ftDate, "2001/02/03", false, RowDbKind::Oracle);
        // The buffer starts with a line already in it, to show that AppendLine appends after
        // existing text and adds no line break of its own.
        auto line = [&values](const auto &writer) {
            std::string out("previous line\r\n");
            writer.AppendLine(out, values);
            return QString::fromStdString(out);
        };
        // With the third argument true, null values and their columns are left out, so AGE
        // disappears from both lists.
        QCOMPARE(line(RowInsertWriter("EMP", names, true)),
                 QStringLiteral("previous line\r\nINSERT INTO EMP ( NAME,BORN ) VALUES ('O''Hara', TO_DATE( '2001/02/03','YYYY/MM/DD' ));"));
        QCOMPARE(line(RowInsertWriter("EMP", names, false)),
                 QStringLiteral("previous line\r\nINSERT INTO EMP ( NAME,AGE,BORN ) VALUES ('O''Hara',NULL, TO_DATE( '2001/02/03','YYYY/MM/DD' ));"));
        // The index picks the key column: column 0 goes to WHERE and the remaining columns,
        // quoted, go to SET.
        QCOMPARE(line(RowUpdateWriter("EMP", names, 0)),
                 QStringLiteral("previous line\r\nUPDATE EMP SET \"AGE\" = NULL,\"BORN\" =  TO_DATE( '2001/02/03','YYYY/MM/DD' ) WHERE \"NAME\" = 'O''Hara';"));
        // With the null column as key, the WHERE compares with = NULL exactly as rendered.
        QCOMPARE(line(RowUpdateWriter("EMP", names, 1)),
                 QStringLiteral("previous line\r\nUPDATE EMP SET \"NAME\" = 'O''Hara',\"BORN\" =  TO_DATE( '2001/02/03','YYYY/MM/DD' ) WHERE \"AGE\" = NULL;"));
        // RowQuotedJoin quotes every name, whatever its case.
        QCOMPARE(RowQuotedJoin(names, ","), QStringLiteral("\"NAME\",\"AGE\",\"BORN\""));
        std::string joined;
        // The separator is the only thing placed between values, with no blank added.
        values.AppendJoined(joined, ',');
        QCOMPARE(QByteArray::fromStdString(joined), QByteArray("'O''Hara',NULL, TO_DATE( '2001/02/03','YYYY/MM/DD' )"));
        // A text that reads NULL is quoted, so only the database null is left out.
        values.Clear();
        values.Append(ftString, "NULL", false, RowDbKind::Oracle);
        values.Append(ftInteger, "7", false, RowDbKind::Oracle);
        // An empty date that is not null is also left out of the null-skipping insert, since the
        // expected line lists only NAME and AGE.
        values.Append(ftDate, "", false, RowDbKind::Oracle);
        QCOMPARE(line(RowInsertWriter("EMP", names, true)),
                 QStringLiteral("previous line\r\nINSERT INTO EMP ( NAME,AGE ) VALUES ('NULL',7);"));
    }

    void partFilesAndSaving()
    {
        // Part 1 keeps the file name itself; later parts add the part number right after it,
        // extension and all.
        QCOMPARE(RowPartFileName("/x/out.sql", 1), QStringLiteral("/x/out.sql"));
        QCOMPARE(RowPartFileName("/x/out.sql", 3), QStringLiteral("/x/out.sql3"));
        QTemporaryDir dir;
        const QString path = dir.filePath("out.sql");
        QString error;
        // Set to true beforehand to show that RowSaveText clears the flag when it does not write
        // UTF-8.
        bool utf8 = true;
        QVERIFY(RowSaveText(path, "first line\r\n", utf8, error));
        // Plain ASCII is written as it is, and the flag reports no UTF-8.
        QVERIFY(!utf8);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("first line\r\n"));
        file.close();
        // Replaced, not appended; in code page 932 when it holds every character.
        QVERIFY(RowSaveText(path, QString("'表' ｶﾅ\r\n").toStdString(), utf8, error));
        QVERIFY(!utf8);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), CodePage932Encode("'表' ｶﾅ") + "\r\n");
        file.close();
        // A character it lacks makes the whole part UTF-8 without a mark, never "?".
        const QString wide = QStringLiteral("'表' ✓ müller €😀\r\n");
        QVERIFY(RowSaveText(path, wide.toStdString(), utf8, error));
        QVERIFY(utf8);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), wide.toUtf8());
        file.close();
        // A folder that does not exist makes the save fail with false and an error text filled in.
        QVERIFY(!RowSaveText(dir.filePath("no/such/folder/out.sql"), "x\r\n", utf8, error));
        QVERIFY(!error.isEmpty());
    }

    void cellValues()
    {
        // Integer text becomes a 64-bit integer cell value.
        QCOMPARE(RowCellValue(ftInteger, "12", false), QVariant(qlonglong(12)));
        // A decimal column with a fraction yields a double.
        QCOMPARE(RowCellValue(ftFMTBcd, "-1.25", false), QVariant(-1.25));
        // A whole float value yields an integer.
        QCOMPARE(RowCellValue(ftFloat, "0", false), QVariant(qlonglong(0)));
        // A negative zero keeps its sign: a float, not the integer 0.
        for (const char *zero : {"-0", "-0.0"}) {
            const QVariant value = RowCellValue(ftFloat, zero, false);
            QCOMPARE(value.typeId(), QMetaType::Double);
            QVERIFY2(value.toDouble() == 0 && std::signbit(value.toDouble()), zero);
        }
        QCOMPARE(RowCellValue(ftBoolean, "True", false), QVariant(true));
        // Slash dates are parsed into QDate, and date-times into QDateTime with no zone given.
        QCOMPARE(RowCellValue(ftDate, "2001/02/03", false), QVariant(QDate(2001, 2, 3)));
        QCOMPARE(RowCellValue(ftDateTime, "2001/02/03 04:05:06", false), QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6))));
        // A fraction of .5 becomes 500 milliseconds.
        QCOMPARE(RowCellValue(ftDateTime, "2001/02/03 04:05:06.5", false),
                 QVariant(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6, 500))));
        // A value with a zone is kept as its text rather than turned into a date-time.
        QCOMPARE(RowCellValue(ftDateTime, "2001/02/03 04:05:06+09", false), QVariant(QStringLiteral("2001/02/03 04:05:06+09")));
        // Text starting with = stays plain text.
        QCOMPARE(RowCellValue(ftString, "=1+1", false), QVariant(QStringLiteral("=1+1")));
        // Text that does not parse in a number column stays text instead of failing.
        QCOMPARE(RowCellValue(ftInteger, "abc", false), QVariant(QStringLiteral("abc")));
        // A database null yields an invalid QVariant, an empty cell.
        QVERIFY(!RowCellValue(ftString, "", true).isValid());
    }
};

QTEST_GUILESS_MAIN(TestRowRender)
#include "test_rowrender.moc"
