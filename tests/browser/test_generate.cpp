// The generators of the main window on real tables: INSERT, UPDATE and text files with their parts,
// scripts run back into empty copies of their tables (SQLite and PostgreSQL), abort in the middle,
// the clipboard and workbook copies, and the Oracle drop script against a scripted stand-in.
#include "../dbaccess/dbtest_support.h"
#include "../dbaccess/scripted_backend.h"
#include "../browser/windowtest_support.h"
#include "../common/reportrecorder.h"
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "browser/ledgrin.h"
#include "common/zu_codepage.h"
#include "common/zu_statusbar.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "controls/spbtn2.h"
#include "dbaccess/db_dataset.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QCheckBox>
#include <QDir>
#include <QScopeGuard>
#include <QClipboard>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Reads the whole file and decodes it with CodePage932Decode, so expected texts are compared as
// decoded strings with their CR LF line ends. A file that cannot be opened gives the marker
// "<missing>", which no expected script equals, so a missing file fails the comparison instead of
// passing as an empty one.
QString readScript(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return CodePage932Decode(file.readAll());
}

// A part written as UTF-8 because code page 932 lacks some of its characters.
QString readUtf8(const QString &path)
{
    QFile file(path);
    // Reads the file the same way as readScript but decodes it as UTF-8, and returns the same
    // "<missing>" marker when the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// Lines of a script file whose values hold no line breaks.
int lineCount(const QString &path)
{
    const QString text = readScript(path);
    // Counts CR LF pairs, so each statement line ending in CR LF counts once: "a\r\nb\r\n" gives
    // 2. An empty file gives 0, and so does an unopenable one, because "<missing>" holds no CR LF.
    return text.isEmpty() ? 0 : static_cast<int>(text.count(QStringLiteral("\r\n")));
}

// Each call opens its own DbConnection on the given string and runs the text as a script. It
// therefore works on a target database whether or not the main window is connected to it.
void execute(const QString &conn, const QString &sql)
{
    DbConnection connection;
    connection.setConnectionString(conn);
    connection.open();
    connection.executeScript(sql);
}

// Every row of the table, ordered by ID, as null markers and the databases' texts.
QList<QStringList> rowsOf(const QString &conn, const QString &table)
{
    // Reads through a separate connection, so the comparison does not depend on what the main
    // window has open.
    DbConnection connection;
    connection.setConnectionString(conn);
    connection.open();
    DbDataset query(DbDataset::Query);
    query.setConnection(&connection);
    // The table name is pasted in as given, so callers pass a quoted name for a mixed-case table,
    // as scriptRoundTrip does. Every table read here has an ID or id column to order by.
    query.setSql(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ID"));
    query.open();
    QList<QStringList> rows;
    for (; !query.eof(); query.next()) {
        QStringList row;
        for (int i = 0; i < query.fieldCount(); ++i) {
            const QVariant value = query.field(i).value();
            // A NULL becomes "<null>" so it differs from an empty text. Binary values become
            // lowercase hex, so the bytes of x'00ff27' compare as "00ff27". Everything else is
            // compared as the database's own text.
            row << (value.isNull()                              ? QStringLiteral("<null>")
                    : value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                              : value.toString());
        }
        rows << row;
    }
    return rows;
}

} // namespace

// Runs its private slots in declaration order on one main window built in initTestCase. Tests
// share chosenFile, askedFilter and the window's checkbox and grid settings, so several tests put
// a setting back before they end.
class TestGenerate : public QObject, private windowtest::Windows {
    Q_OBJECT

private:
    // The path that the hooked save dialog returns for the next generator click. An empty value
    // acts as the user cancelling.
    QString chosenFile;
    // The filter text the generator last passed to the save-dialog hook, checked after a click to
    // see which kind of file was asked for.
    QString askedFilter;
    // Names of the PostgreSQL databases that the tests create and that cleanupTestCase drops.
    const QString pgSource = QStringLiteral("ledgrin_generate_src");
    const QString pgTarget = QStringLiteral("ledgrin_generate_dst");
    const QString pgNamesSource = QStringLiteral("ledgrin_generate_names_src");
    const QString pgNamesTarget = QStringLiteral("ledgrin_generate_names_dst");

    // "SQL編集(&S)" with the statement on the workbench's page, run there with F4.
    void openQueryWithF4(const QString &sql)
    {
        memo->RichEdit1->setPlainText(sql);
        // The key goes in once the workbench is up.
        QTimer press;
        // An interval of 0 polls on every pass of the event loop.
        press.setInterval(0);
        // The timer starts before the click, so its polling runs inside whatever event loop
        // handling the click enters. It does nothing until the workbench is visible, then stops
        // itself so F4 is pressed exactly once.
        connect(&press, &QTimer::timeout, memo.get(), [&] {
            if (!memo->isVisible())
                return;
            press.stop();
            memo->RichEdit1->setFocus();
            QTest::keyClick(memo->RichEdit1, Qt::Key_F4);
        });
        press.start();
        clickOn(QStringLiteral("ButtonSEdit"));
    }

    // Writes the INSERT script of the open table, runs it into the target's empty copy and then
    // runs the UPDATE script there too: the rows must come back as the source has them.
    void scriptRoundTrip(const QString &source, const QString &target, const QString &table, const QString &name)
    {
        QVERIFY(openTable(table));
        // rowsOf pastes the name into its SELECT, so the name is double-quoted to keep a
        // mixed-case table found.
        const QString sqlTable = QLatin1Char('"') + table + QLatin1Char('"');
        skipNulls(true);
        const QString inserts = generate(QStringLiteral("BitBtnMkSql"), name + QStringLiteral(".sql"));
        // Both tables given to this helper hold three rows, so the guidance line must report 3.
        QVERIFY2(guidance().startsWith(QStringLiteral("Insert文作成 完了 3件")), qPrintable(guidance()));
        // The emoji is beyond code page 932: the part is UTF-8, and the guidance line says so.
        QVERIFY2(guidance().contains(QStringLiteral("UTF-8")), qPrintable(guidance()));
        const QString script = readUtf8(inserts);
        QVERIFY(script.contains(QStringLiteral("😀")));
        // Runs the INSERT script into the target, which was created with the same DDL but no rows.
        execute(target, script);
        const QList<QStringList> expected = rowsOf(source, sqlTable);
        QCOMPARE(expected.size(), 3);
        QCOMPARE(rowsOf(target, sqlTable), expected);
        // An empty key column lets the UPDATE script key on the first column, as the UPDATE check
        // in statementsFromSqliteFields shows.
        keyColumn(QString());
        // The target already holds equal rows, so each UPDATE must write back the same values. The
        // rows compared afterwards must still match the source.
        execute(target, readUtf8(generate(QStringLiteral("BitBtnMkUpdateSql"), name + QStringLiteral("_upd.sql"))));
        QCOMPARE(rowsOf(target, sqlTable), expected);
    }

    void connectTo(const QString &conn)
    {
        // A failing QVERIFY here returns only from this helper, but the running test is still
        // marked failed.
        windowtest::connectTo(*main, conn);
        QVERIFY(DMInput->ADOConnection1.connected());
    }

    [[nodiscard]] bool openTable(const QString &name)
    {
        // Message boxes raised while the table opens are caught so they cannot block the run. They
        // are logged as warnings, and the result is whether the table ended up shown. The result
        // is nodiscard so every caller wraps it in QVERIFY.
        const QStringList boxes = dbtest::catchMessageBoxes([&] { windowtest::openTable(*main, name); });
        if (!boxes.isEmpty())
            qWarning() << boxes;
        return tableShown();
    }

    // Clicks the generator's button with the file that the save dialog is to answer.
    QString generate(const QString &button, const QString &name)
    {
        // The file goes under the test's work directory. The returned path is what the hook handed
        // to the generator.
        chosenFile = work.filePath(name);
        clickOn(button);
        return chosenFile;
    }

    // "NULL不要".
    void skipNulls(bool skip)
    {
        // Callers leave this checked when they finish, so later tests can rely on NULL columns
        // being left out of INSERT statements.
        windowtest::setChecked(widget<QCheckBox>(QStringLiteral("CheckBoxNull")), skip);
    }

    // "主KEY列".
    void keyColumn(const QString &column)
    {
        // An empty text clears the key column. A number names the key column, and a number past
        // the last column draws an error box.
        windowtest::retype(widget<QLineEdit>(QStringLiteral("EditPrimKey")), column);
    }

    // Each accessor looks its widget up by object name on every call.
    TEditGrid *columnSettings() const
    {
        return widget<TEditGrid>(QStringLiteral("EditGrid1"));
    }

    QLabel *progress() const
    {
        return widget<QLabel>(QStringLiteral("LabelGenProgress"));
    }

    TStatusBarPanels *statusBar() const
    {
        return widget<TStatusBarPanels>(QStringLiteral("StatusBar1"));
    }

    QString sqliteFile(const QString &name, const QStringList &statements)
    {
        // The main window is disconnected first so it holds no connection on a file that is about
        // to be truncated and refilled.
        windowtest::disconnect(*main);
        // The connection string is built for the path under the work directory before the file
        // exists.
        const QString conn = DemoConnectString(work.filePath(name));
        // An empty file is an empty database; the layer opens only files that exist.
        QFile file(work.filePath(name));
        // Truncating lets a file name reused by several data rows start empty each time, as
        // rt_src.db, query.db and frozen.db are.
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.close();
        // Each statement runs through its own connection, in the order given, so the CREATE comes
        // before the INSERTs.
        for (const QString &sql : statements)
            execute(conn, sql);
        return conn;
    }

    // Rows that carry what a script must bring back unchanged; SQLite names chr() char().
    static QStringList roundTripRows(bool sqlite)
    {
        // Row 1 holds a doubled single quote, double quotes and CR LF and LF inside a text. Row 2
        // holds multibyte text, an empty note, a leap day, the last second of a year, a negative
        // fraction and a NULL. Row 3 holds only its ID. Row 4 holds a trailing CR LF, a tab, a
        // zero and a 12-digit integer beyond 32 bits.
        const QStringList rows = {QStringLiteral("INSERT INTO T (ID,NAME,NOTE,BORN,SEEN,PRICE,QTY) VALUES "
                               "(1,'O''Hara \"q\"','line1'||chr(13)||chr(10)||'line2'||chr(10)||'line3','2001-02-03',"
                               "'2001-02-03 00:00:00',12.5,-7)"),
                QStringLiteral("INSERT INTO T (ID,NAME,NOTE,BORN,SEEN,PRICE,QTY) VALUES "
                               "(2,'日本語の名前','','2024-02-29','2020-12-31 23:59:59',-0.01,NULL)"),
                QStringLiteral("INSERT INTO T (ID) VALUES (3)"),
                QStringLiteral("INSERT INTO T (ID,NAME,NOTE,BORN,SEEN,PRICE,QTY) VALUES "
                               "(4,'ends with a break'||chr(13)||chr(10),'tab'||chr(9)||'x','1999-01-01',"
                               "'1999-01-01 12:00:01',0,123456789012)")};
        // The rows contain only the letters chr(10) and no real newline character, so joining on
        // '\n', replacing and splitting again gives back the same four rows. For example,
        // "chr(13)" becomes "char(13)".
        return sqlite ? rows.join(QLatin1Char('\n')).replace(QStringLiteral("chr("), QStringLiteral("char(")).split(QLatin1Char('\n')) : rows;
    }

private slots:
    void initTestCase()
    {
        createWindows();
        // Replaces the save dialog for every generator: it records the filter and answers with
        // chosenFile, ignoring the second argument.
        main->GenerateSaveFileName = [this](const QString &filter, const QString &) {
            askedFilter = filter;
            return chosenFile;
        };
        main->show();
        // Waits until the window is on screen, so later visibility checks on its widgets mean
        // something.
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    void cleanupTestCase()
    {
        // The window is destroyed first, so its connection is gone before the PostgreSQL databases
        // it may have used are dropped.
        main.reset();
        if (dbtest::havePostgres()) {
            dbtest::pgDropDatabase(pgSource);
            dbtest::pgDropDatabase(pgTarget);
            dbtest::pgDropDatabase(pgNamesSource);
            dbtest::pgDropDatabase(pgNamesTarget);
        }
    }

    // Real fields of each type: quotes, inner line breaks, NULL with and without "NULL不要", an
    // empty text, dates and date-and-times at and off midnight, numbers; statements use the column
    // names, the text header the labels, and the table name is cut before the selector's comma.
    void statementsFromSqliteFields()
    {
        connectTo(sqliteFile(QStringLiteral("emp.db"),
                             {QStringLiteral("CREATE TABLE EMP (NAME VARCHAR(20), AGE INTEGER, BORN DATE, SEEN DATETIME, NOTE TEXT)"),
                              QStringLiteral("INSERT INTO EMP VALUES ('O''Hara', NULL, '2001-02-03', '2001-02-03 00:00:00', "
                                             "'a'||char(13,10)||'b')"),
                              QStringLiteral("INSERT INTO EMP VALUES ('Lee', 30, NULL, '2001-02-03 04:05:06', '')")}));
        // The window recognises the file as SQLite, which decides the literal forms expected
        // below.
        QCOMPARE(GComWrkDBType, QStringLiteral("SQLITE"));
        QVERIFY(openTable(QStringLiteral("EMP")));
        // The text after the comma is not part of the table name in the statements: they all say
        // EMP.
        windowtest::retype(widget<TKComboBox>(QStringLiteral("KComboBoxTblNames")), QStringLiteral("EMP,従業員"));
        // "列名変更(&R)" labels the columns with their comments: the first one gets a label of its own.
        const QStringList comments = {"氏名", "AGE", "BORN", "SEEN", "NOTE"};
        // Columns of the settings grid count from 1, so column c gets comments[c - 1].
        for (int column = 1; column <= comments.size(); ++column)
            columnSettings()->SetCells(column, TFormMain::CnsGyoComm, comments[column - 1]);
        clickOn(QStringLiteral("SpeedButton4"));

        skipNulls(true);
        // With "NULL不要" checked, the NULL column is left out of its own row only: row 1 drops AGE
        // and row 2 drops BORN. The value holding CR LF stays inside one quoted literal.
        QCOMPARE(readScript(generate(QStringLiteral("BitBtnMkSql"), QStringLiteral("skip.sql"))),
                 QStringLiteral("INSERT INTO EMP ( NAME,BORN,SEEN,NOTE ) VALUES ('O''Hara','2001-02-03','2001-02-03 00:00:00','a\r\nb');\r\n"
                                "INSERT INTO EMP ( NAME,AGE,SEEN,NOTE ) VALUES ('Lee',30,'2001-02-03 04:05:06','');\r\n"));
        // The INSERT generator asks for an SQL file filter.
        QCOMPARE(askedFilter, QStringLiteral("SQL (*.SQL *.sql);;ALL (*.*)"));
        skipNulls(false);
        // Unchecked, every row lists all five columns and writes NULL literals in place.
        QCOMPARE(readScript(generate(QStringLiteral("BitBtnMkSql"), QStringLiteral("all.sql"))),
                 QStringLiteral("INSERT INTO EMP ( NAME,AGE,BORN,SEEN,NOTE ) VALUES ('O''Hara',NULL,'2001-02-03','2001-02-03 00:00:00','a\r\nb');\r\n"
                                "INSERT INTO EMP ( NAME,AGE,BORN,SEEN,NOTE ) VALUES ('Lee',30,NULL,'2001-02-03 04:05:06','');\r\n"));
        // Checked again so later tests start from the same setting.
        skipNulls(true);

        keyColumn(QString());
        // With no key column, NAME, the first column, becomes the WHERE key. The other columns are
        // double-quoted in SET, and NULLs are still written there even though "NULL不要" is checked.
        QCOMPARE(readScript(generate(QStringLiteral("BitBtnMkUpdateSql"), QStringLiteral("update.sql"))),
                 QStringLiteral("UPDATE EMP SET \"AGE\" = NULL,\"BORN\" = '2001-02-03',\"SEEN\" = '2001-02-03 00:00:00',\"NOTE\" = 'a\r\nb' WHERE \"NAME\" = 'O''Hara';\r\n"
                                "UPDATE EMP SET \"AGE\" = 30,\"BORN\" = NULL,\"SEEN\" = '2001-02-03 04:05:06',\"NOTE\" = '' WHERE \"NAME\" = 'Lee';\r\n"));
        // The text file's header takes the column labels, so the first column shows its comment.
        // Its rows use the same literal forms as the statements.
        QCOMPARE(readScript(generate(QStringLiteral("BitBtnMkcsv"), QStringLiteral("out.csv"))),
                 QStringLiteral("\"氏名\",\"AGE\",\"BORN\",\"SEEN\",\"NOTE\"\r\n"
                                "'O''Hara',NULL,'2001-02-03','2001-02-03 00:00:00','a\r\nb'\r\n"
                                "'Lee',30,NULL,'2001-02-03 04:05:06',''\r\n"));
        QCOMPARE(askedFilter, QStringLiteral("CSV (*.CSV *.csv);;ALL (*.*)"));

        // A key column past the last one: an error box and no file.
        keyColumn(QStringLiteral("5"));
        // The box is caught so the click returns.
        const QStringList boxes = dbtest::catchMessageBoxes([&] { generate(QStringLiteral("BitBtnMkUpdateSql"), QStringLiteral("nokey.sql")); });
        QCOMPARE(boxes.size(), 1);
        // No file is made for a rejected key, not even an empty one.
        QVERIFY(!QFile::exists(work.filePath(QStringLiteral("nokey.sql"))));
        keyColumn(QString());

        // Nothing happens when the user cancels the dialog.
        chosenFile.clear();
        clickOn(QStringLiteral("BitBtnMkSql"));
        // After the cancel, the grid is still shown, so the window went back to normal.
        QVERIFY(widget<TDBGrid>(QStringLiteral("DBGrid1"))->isVisible());
        // The comments stay in the grid for the next table: cleared for the copies' tests.
        for (int column = 1; column <= comments.size(); ++column)
            columnSettings()->SetCells(column, TFormMain::CnsGyoComm, QString());
    }

    void sqliteRoundTrip_data()
    {
        // The same round trip runs with "NULL不要" checked and unchecked.
        QTest::addColumn<bool>("skipNull");
        QTest::newRow("without NULL values") << true;
        QTest::newRow("with NULL values") << false;
    }
    void sqliteRoundTrip()
    {
        QFETCH(bool, skipNull);
        const QString ddl = QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR(40), NOTE TEXT, BORN DATE, "
                                           "SEEN DATETIME, PRICE NUMERIC(10,2), QTY BIGINT)");
        // Both files are built from one DDL, but only the source gets the rows.
        const QString source = sqliteFile(QStringLiteral("rt_src.db"), QStringList{ddl} + roundTripRows(true));
        const QString target = sqliteFile(QStringLiteral("rt_dst.db"), {ddl});
        connectTo(source);
        QVERIFY(openTable(QStringLiteral("T")));
        skipNulls(skipNull);
        // The script is read as code page 932, since these rows hold no character outside it.
        execute(target, readScript(generate(QStringLiteral("BitBtnMkSql"), QStringLiteral("rt_sqlite.sql"))));
        // Restored whatever the data row chose, for the following tests.
        skipNulls(true);
        const QList<QStringList> expected = rowsOf(source, QStringLiteral("T"));
        QCOMPARE(expected.size(), 4);
        // Compared column by column with NULL markers. With NULLs left out, the omitted columns
        // must still come back NULL in the target.
        QCOMPARE(rowsOf(target, QStringLiteral("T")), expected);
    }

    void postgresRoundTrip()
    {
        if (!dbtest::havePostgres())
            QSKIP("no PostgreSQL test server");
        // Adds boolean and timestamptz columns to the SQLite set.
        const QString ddl = QStringLiteral("CREATE TABLE t (id integer PRIMARY KEY, name varchar(40), note text, born date, "
                                           "seen timestamp, price numeric(10,2), qty bigint, flag boolean, stamp timestamptz)");
        dbtest::pgCreateDatabase(pgSource);
        dbtest::pgCreateDatabase(pgTarget);
        const QString source = dbtest::pgAdoString(pgSource);
        const QString target = dbtest::pgAdoString(pgTarget);
        execute(source, ddl);
        for (const QString &row : roundTripRows(false))
            execute(source, row);
        // Fills the extra columns from existing values: flag is true for even ids, so id 2 is true
        // and id 1 is false, and stamp copies seen.
        execute(source, QStringLiteral("UPDATE t SET flag = (id % 2 = 0), stamp = seen"));
        execute(target, ddl);
        connectTo(source);
        // The window recognises PostgreSQL, which selects the TO_DATE and TO_TIMESTAMP forms
        // checked below.
        QCOMPARE(GComWrkDBType, QStringLiteral("POSTGRE"));
        QVERIFY(openTable(QStringLiteral("t")));
        const QString script = readScript(generate(QStringLiteral("BitBtnMkSql"), QStringLiteral("rt_pg.sql")));
        // Times of day survive only through TO_TIMESTAMP; a date stays a date.
        QVERIFY(script.contains(QStringLiteral(" TO_TIMESTAMP( '2020/12/31 23:59:59','YYYY/MM/DD HH24:MI:SS' )")));
        QVERIFY(script.contains(QStringLiteral(" TO_DATE( '2024/02/29','YYYY/MM/DD' )")));
        // The script runs unchanged into the empty target.
        execute(target, script);
        const QList<QStringList> expected = rowsOf(source, QStringLiteral("t"));
        QCOMPARE(expected.size(), 4);
        QCOMPARE(rowsOf(target, QStringLiteral("t")), expected);
    }

    void parts_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("lines");
        // Each list gives the lines expected in parts 1, 2, and so on. The first part takes 10001
        // rows and later parts take 10000, so 25000 splits as 10001 + 10000 + 4999.
        QTest::newRow("10000") << 10000 << QList<int>{10000};
        QTest::newRow("10001 leaves an empty last part") << 10001 << QList<int>{10001, 0};
        QTest::newRow("25000") << 25000 << QList<int>{10001, 10000, 4999};
    }
    void parts()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, lines);
        // A name per data row gives each row its own database and script files.
        const QString name = QStringLiteral("big%1").arg(rows);
        // The recursive CTE fills IDs 1 to rows with the texts 'row 1', 'row 2' and so on.
        connectTo(sqliteFile(name + QStringLiteral(".db"),
                             {QStringLiteral("CREATE TABLE BIG (ID INTEGER PRIMARY KEY, TXT VARCHAR(20))"),
                              QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) "
                                             "INSERT INTO BIG SELECT x, 'row ' || x FROM c").arg(rows)}));
        QVERIFY(openTable(QStringLiteral("BIG")));
        const QString file = generate(QStringLiteral("BitBtnMkSql"), name + QStringLiteral(".sql"));
        // Part 1 is the chosen file itself, and part n is its name with n appended, for example
        // big25000.sql3.
        for (int part = 1; part <= lines.size(); ++part)
            QCOMPARE(lineCount(part == 1 ? file : file + QString::number(part)), lines[part - 1]);
        // No part exists beyond those expected.
        QVERIFY(!QFile::exists(file + QString::number(lines.size() + 1)));
        // A non-empty second part must start right after the 10001 rows of the first, at ID 10002.
        if (lines.size() > 1 && lines[1] > 0)
            QVERIFY(readScript(file + QStringLiteral("2")).startsWith(
                QStringLiteral("INSERT INTO BIG ( ID,TXT ) VALUES (10002,'row 10002');\r\n")));
        // The progress label ends at rows/rows, for example "25000/25000".
        QCOMPARE(progress()->text(), QStringLiteral("%1/%1").arg(rows));
    }

    // Abort in the middle: the finished part and the rows so far are written; while the run goes
    // on, only the abort button acts.
    void abortInTheMiddle()
    {
        // 60000 rows make the run long enough to be interrupted after the first part is complete.
        connectTo(sqliteFile(QStringLiteral("abort.db"),
                             {QStringLiteral("CREATE TABLE BIG (ID INTEGER PRIMARY KEY, TXT VARCHAR(20))"),
                              QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 60000) "
                                             "INSERT INTO BIG SELECT x, 'row ' || x FROM c")}));
        QVERIFY(openTable(QStringLiteral("BIG")));
        auto *open = widget<QPushButton>(QStringLiteral("ButtonOpen"));
        auto *text = widget<QPushButton>(QStringLiteral("BitBtnMkcsv"));
        auto *abort = widget<TSpBtn2>(QStringLiteral("SpeedButtonAbort"));
        auto *view = widget<TDBGrid>(QStringLiteral("DBGrid1"));
        int otherClicks = 0;
        // The counting ends with the test: later tests click these buttons too.
        QObject counting;
        connect(open, &QPushButton::clicked, &counting, [&] { ++otherClicks; });
        connect(text, &QPushButton::clicked, &counting, [&] { ++otherClicks; });
        // Stays true only if every poll while the run went on found the grid and the copy button
        // hidden.
        bool gridHidden = true;
        QTimer watch;
        watch.setInterval(0);
        // Acts only while the abort button is shown and not yet pressed. The clicks on the connect
        // and text buttons must not reach their clicked signals during the run.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!abort->isVisible() || abort->Down())
                return;
            gridHidden = gridHidden && !view->isVisible() && !widget<QPushButton>(QStringLiteral("BitBtnCopy"))->isVisible();
            QTest::mouseClick(open, Qt::LeftButton);
            QTest::mouseClick(text, Qt::LeftButton);
            // The count before the slash, for example 15321 from "15321/60000", decides when to
            // abort. By 15000 the first part of 10001 rows is complete and the second is partly
            // written.
            if (progress()->text().section(QLatin1Char('/'), 0, 0).toInt() >= 15000)
                QTest::mouseClick(abort, Qt::LeftButton);
        });
        watch.start();
        // The click returns only after the run has ended, which here means by the abort.
        const QString file = generate(QStringLiteral("BitBtnMkSql"), QStringLiteral("abort.sql"));
        watch.stop();
        QCOMPARE(otherClicks, 0);
        QVERIFY(gridHidden);
        // The completed first part is kept whole.
        QCOMPARE(lineCount(file), 10001);
        const int rest = lineCount(file + QStringLiteral("2"));
        // The second part holds the rows written before the abort, so it is neither empty nor
        // full.
        QVERIFY2(rest > 0 && rest < 10000, qPrintable(QString::number(rest)));
        QVERIFY(!QFile::exists(file + QStringLiteral("3")));
        // The window is usable again; pressing abort let the connect button up (one exclusive group).
        QVERIFY(open->isEnabled());
        QVERIFY(view->isVisible());
        // The connect toggle must not be left pressed after the abort.
        QVERIFY(!widget<TSpBtn2>(QStringLiteral("SpBtn2Active"))->Down());
    }

    // A mixed-case table with a column named after a reserved word, and values that the shown
    // forms would cut: fractional seconds, time zones, dates before Christ, infinity, binary
    // values, a text beyond code page 932.
    void postgresNamesAndLongValues()
    {
        if (!dbtest::havePostgres())
            QSKIP("no PostgreSQL test server");
        // The table name and the order and Stamp column names are double-quoted in the DDL.
        const QString ddl = QStringLiteral("CREATE TABLE \"MixedCase\" (id integer PRIMARY KEY, \"order\" varchar(20), \"Stamp\" timestamp(3), "
                                           "zoned timestamptz, born date, seen timestamp, clock time(2), zone_clock timetz, data bytea, note text)");
        dbtest::pgCreateDatabase(pgNamesSource);
        dbtest::pgCreateDatabase(pgNamesTarget);
        const QString source = dbtest::pgAdoString(pgNamesSource);
        const QString target = dbtest::pgAdoString(pgNamesTarget);
        execute(source, ddl);
        execute(target, ddl);
        // Row 2 holds NULLs and an empty bytea. Row 3 holds a single quote and NULLs in other
        // columns.
        execute(source, QStringLiteral("INSERT INTO \"MixedCase\" VALUES "
            "(1, 'x', '2001-02-03 04:05:09.5', '2001-02-03 04:05:09.5+09', '0044-03-15 BC', 'infinity', '13:05:09.25', "
            "'13:05:09+09:30', '\\x00ff27'::bytea, '😀 müller'),"
            "(2, NULL, '2001-02-03 04:05:09', NULL, 'infinity', '-infinity', NULL, NULL, '\\x'::bytea, '表'),"
            "(3, 'o''k', '1999-12-31 23:59:59.999', '1999-12-31 23:59:59.999-05:30', '2024-02-29', '4713-01-01 00:00:00 BC', "
            "'00:00:00', NULL, '\\x27'::bytea, NULL)"));
        connectTo(source);
        // Three rows, matching the count that scriptRoundTrip expects in the guidance line.
        scriptRoundTrip(source, target, QStringLiteral("MixedCase"), QStringLiteral("names_pg"));
        // The INSERT script that scriptRoundTrip wrote under the same name.
        const QString script = readUtf8(work.filePath(QStringLiteral("names_pg.sql")));
        // The lowercase id stays bare, while order and the mixed-case Stamp are quoted.
        QVERIFY(script.startsWith(QStringLiteral("INSERT INTO \"MixedCase\" ( id,\"order\",\"Stamp\",")));
        // Ordinary values keep their forms.
        QVERIFY(script.contains(QStringLiteral(" TO_DATE( '2024/02/29','YYYY/MM/DD' )")));
        QVERIFY(script.contains(QStringLiteral(" TO_TIMESTAMP( '2001/02/03 04:05:09','YYYY/MM/DD HH24:MI:SS' )")));
    }

    void sqliteNamesAndLongValues()
    {
        const QString ddl = QStringLiteral("CREATE TABLE MixedCase (ID INTEGER PRIMARY KEY, \"order\" VARCHAR(20), \"My Col\" DATETIME, "
                                           "BORN DATE, DATA BLOB, NOTE TEXT)");
        // The same kinds of values as the PostgreSQL test, in SQLite types, including an empty
        // blob and a time with a zone offset kept as text.
        const QString source = sqliteFile(QStringLiteral("names_src.db"), {ddl,
            QStringLiteral("INSERT INTO MixedCase VALUES (1, 'x', '2001-02-03 04:05:09.5', '2001-02-03', x'00ff27', '😀 müller'),"
                           "(2, NULL, '2001-02-03 04:05:09+09:00', NULL, x'', '表'),"
                           "(3, 'o''k', '1999-12-31 23:59:59.999', '1999-12-31', x'27', NULL)")});
        const QString target = sqliteFile(QStringLiteral("names_dst.db"), {ddl});
        connectTo(source);
        scriptRoundTrip(source, target, QStringLiteral("MixedCase"), QStringLiteral("names_sqlite"));
        // In SQLite, the table name stays bare, a blob becomes uppercase X'..' hex, and the
        // fractional second is kept.
        QVERIFY(readUtf8(work.filePath(QStringLiteral("names_sqlite.sql")))
                    .startsWith(QStringLiteral("INSERT INTO MixedCase ( ID,\"order\",\"My Col\",BORN,DATA,NOTE ) VALUES "
                                               "(1,'x','2001-02-03 04:05:09.5','2001-02-03',X'00FF27','😀 müller');\r\n")));
    }

    // A full disk: the old file stays, the error line says why, and no progress line claims the rows.
    void fullDiskKeepsTheOldFile()
    {
        const QString dir = work.filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(dir));
        QProcess mount;
        // A 64 KB tmpfs needs the rights to mount. The test skips when mounting fails or takes
        // longer than 30 seconds.
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=64k"), QStringLiteral("tmpfs"), dir});
        if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
            QSKIP("a small file system cannot be mounted here");
        // The guard unmounts on every way out of the test, including a failing check.
        auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {dir}); });
        // Each TXT is 60 hex characters, so each INSERT line is around 100 bytes and 3000 of them
        // are far beyond 64 KB.
        connectTo(sqliteFile(QStringLiteral("full.db"),
                             {QStringLiteral("CREATE TABLE BIG (ID INTEGER PRIMARY KEY, TXT VARCHAR(60))"),
                              QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) "
                                             "INSERT INTO BIG SELECT x, hex(randomblob(30)) FROM c")}));
        QVERIFY(openTable(QStringLiteral("BIG")));
        const QString file = dir + QStringLiteral("/full.sql");
        {
            // A 5-byte earlier file that the failed write must leave as it was.
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old\r\n");
        }
        // Progress and the first status panel are cleared so text from earlier tests cannot
        // satisfy the checks below.
        progress()->clear();
        statusBar()->SetPanelText(0, QString());
        chosenFile = file;
        clickOn(QStringLiteral("BitBtnMkSql"));
        QCOMPARE(readScript(file), QStringLiteral("old\r\n"));
        // Only the old file is in the directory, so nothing partial is left beside it.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("full.sql")});
        QVERIFY2(errorLine().startsWith(QStringLiteral("*E:ファイルに書き込めません(") + file), qPrintable(errorLine()));
        // The progress must not claim all 3000 rows.
        QVERIFY(!progress()->text().startsWith(QStringLiteral("3000/")));
        QVERIFY(!guidance().contains(QStringLiteral("完了")));
        QVERIFY(widget<TDBGrid>(QStringLiteral("DBGrid1"))->isVisible());

        // The workbook alike.
        QVERIFY(QFile::rename(file, dir + QStringLiteral("/full.xlsx")));
        QVERIFY(openTable(QStringLiteral("BIG")));
        // Cleared before the workbook attempt, as panel 0 was before the script attempt.
        statusBar()->SetPanelText(1, QString());
        chosenFile = dir + QStringLiteral("/full.xlsx");
        clickOn(QStringLiteral("BitBtnExcelCopy"));
        // Read as text only to show that the 5 old bytes are unchanged.
        QCOMPARE(readScript(chosenFile), QStringLiteral("old\r\n"));
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("full.xlsx")});
        QVERIFY2(errorLine().startsWith(QStringLiteral("*E:ワークブックを保存できません。")), qPrintable(errorLine()));
        QVERIFY(!guidance().contains(QStringLiteral("完了")));
    }

    // The generators take what the grid shows: a query result opened with "SQL編集(&S)" and F4,
    // whatever "Query利用" reads, written for its one base table; without one they say why.
    void queryResults_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("error");
        // The alias K does not change the statement: it names the base column ID and the
        // schema-qualified table. The NULL in order is left out because "NULL不要" is still checked
        // from earlier tests.
        QTest::newRow("one base table") << "SELECT ID AS K, \"order\" FROM EMP ORDER BY ID" << false
                                        << "INSERT INTO \"main\".\"EMP\" ( ID,\"order\" ) VALUES (1,'a');\r\n"
                                           "INSERT INTO \"main\".\"EMP\" ( ID ) VALUES (2);\r\n"
                                        << "";
        // An INSERT needs one base table, so a join is refused with an error line and no file.
        QTest::newRow("join") << "SELECT e.ID, d.NAME FROM EMP e JOIN DEPT d ON d.ID = e.ID" << false << ""
                              << "*E:Queryの結果が1つの表の行ではないため、Insert文作成できません";
        // A computed column has no table column to insert into, and the error names it by its
        // alias.
        QTest::newRow("expression") << "SELECT ID, \"order\" || 'x' AS X FROM EMP" << false << ""
                                    << "*E:列「X」は表の列ではないため、Insert文作成できません";
        // A text file needs no base table, so a join is allowed. Numbers are written bare and
        // texts in single quotes.
        QTest::newRow("text of a join") << "SELECT e.ID, d.NAME FROM EMP e JOIN DEPT d ON d.ID = e.ID ORDER BY e.ID" << true
                                        << "\"ID\",\"NAME\"\r\n1,'総務'\r\n" << "";
    }
    void queryResults()
    {
        QFETCH(QString, sql);
        QFETCH(bool, text);
        QFETCH(QString, expected);
        QFETCH(QString, error);
        connectTo(sqliteFile(QStringLiteral("query.db"),
                             {QStringLiteral("CREATE TABLE EMP (ID INTEGER PRIMARY KEY, \"order\" TEXT)"),
                              QStringLiteral("CREATE TABLE DEPT (ID INTEGER PRIMARY KEY, NAME TEXT)"),
                              QStringLiteral("INSERT INTO EMP VALUES (1, 'a'), (2, NULL)"),
                              QStringLiteral("INSERT INTO DEPT VALUES (1, '総務')")}));
        // The selector names DEPT, yet the "one base table" script targets EMP, which shows that
        // the generators follow the grid's query and not the selector.
        windowtest::retype(widget<TKComboBox>(QStringLiteral("KComboBoxTblNames")), QStringLiteral("DEPT"));
        openQueryWithF4(sql);
        // The query result must be in the grid before the recent-table button is pressed.
        QVERIFY(queryShown());
        // A recent-table button lets "Query利用" go and leaves the result in the grid.
        clickOn(QStringLiteral("ButtonMemo1"));
        QVERIFY(!widget<QCheckBox>(QStringLiteral("CheckBoxQuery"))->isChecked());
        QVERIFY(queryShown());
        statusBar()->SetPanelText(0, QString()); // the connect's own completion line
        // The data tag names the file, with spaces turned into underscores, for example
        // query_one_base_table.sql.
        const QString name = QStringLiteral("query_%1.sql").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString file = generate(text ? QStringLiteral("BitBtnMkcsv") : QStringLiteral("BitBtnMkSql"), name);
        // The error line is empty for the rows that succeed.
        QCOMPARE(errorLine(), error);
        if (expected.isEmpty()) {
            QVERIFY(!QFile::exists(file));
            QVERIFY(!guidance().contains(QStringLiteral("完了")));
            return;
        }
        // The file is compared byte for byte once decoded, CR LF line ends included.
        QCOMPARE(readScript(file), expected);
        // The guidance names the generator that ran.
        QVERIFY2(guidance().startsWith((text ? QStringLiteral("txt作成") : QStringLiteral("Insert文作成")) + QStringLiteral(" 完了 ")),
                 qPrintable(guidance()));
    }

    // Nothing open: the error line says so.
    void nothingOpen()
    {
        // Closes whatever table is open, so the generator has nothing to read.
        clickOn(QStringLiteral("ButtonClose"));
        chosenFile = work.filePath(QStringLiteral("never.sql"));
        clickOn(QStringLiteral("BitBtnMkSql"));
        QVERIFY(!QFile::exists(chosenFile));
        QVERIFY(errorLine().startsWith(QStringLiteral("*E:")));
    }

    // The copies keep fractional seconds: a timestamp(3) value ...09.5 stays ...09.5.
    void copiesKeepFractions()
    {
        connectTo(sqliteFile(QStringLiteral("frac.db"),
                             {QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, SEEN DATETIME)"),
                              QStringLiteral("INSERT INTO T VALUES (1, '2001-02-03 04:05:09.5'), (2, '2001-02-03 04:05:09')")}));
        QVERIFY(openTable(QStringLiteral("T")));
        clickOn(QStringLiteral("BitBtnCopy"));
        const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        QCOMPARE(lines.value(1), QStringLiteral("\"1\"\t\"2001/02/03 04:05:09.5\"\t"));
        QCOMPARE(lines.value(2), QStringLiteral("\"2\"\t\"2001/02/03 04:05:09\"\t"));
        QVERIFY(guidance().startsWith(QStringLiteral("Clip Copy 完了 2件")));

        // The table is opened again before the workbook copy.
        QVERIFY(openTable(QStringLiteral("T")));
        chosenFile = work.filePath(QStringLiteral("frac.xlsx"));
        clickOn(QStringLiteral("BitBtnExcelCopy"));
        QProcess reader;
        // A Python reader turns the workbook into JSON with sheets and, in each sheet, cells keyed
        // by address. The test fails if the reader does not exit with 0 within 60 seconds.
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(LEDGRIN_TEST_DIR "/../spreadsheet/readxlsx.py"), chosenFile});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        const QJsonObject cells = QJsonDocument::fromJson(reader.readAllStandardOutput())["sheets"][0].toObject()["cells"].toObject();
        // Only the first row's SEEN value begins with the .5 form, so this checks that its
        // fraction survived in the workbook.
        QVERIFY2(cells["B4"].toObject()["value"].toString().startsWith(QStringLiteral("2001-02-03T04:05:09.5")),
                 qPrintable(cells["B4"].toObject()["value"].toString()));
    }

    // From the current row on, at most 20000 rows, with the comment line of the column settings grid.
    void clipCopy()
    {
        connectTo(sqliteFile(QStringLiteral("clip.db"),
                             {QStringLiteral("CREATE TABLE BIG (ID INTEGER PRIMARY KEY, TXT VARCHAR(20))"),
                              QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 25000) "
                                             "INSERT INTO BIG SELECT x, 'say \"' || x || '\"' FROM c")}));
        QVERIFY(openTable(QStringLiteral("BIG")));
        // The two comments fill the second line of the copy.
        columnSettings()->SetCells(1, TFormMain::CnsGyoComm, QStringLiteral("番号"));
        columnSettings()->SetCells(2, TFormMain::CnsGyoComm, QStringLiteral("内容"));
        // The tenth row chosen in the grid.
        widget<TDBGrid>(QStringLiteral("DBGrid1"))->setCurrentIndex(grid()->index(9, 0));
        QCOMPARE(grid()->currentRow(), 9);
        clickOn(QStringLiteral("BitBtnCopy"));
        const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
        // One header line, one comment line and 20000 rows, plus the empty string after the final
        // CR LF: 20003 in all.
        QCOMPARE(lines.size(), 2 + 20000 + 1);
        QCOMPARE(lines[0], QStringLiteral("\"ID\"\t\"TXT\"\t"));
        QCOMPARE(lines[1], QStringLiteral("\"番号\"\t\"内容\"\t"));
        // Double quotes inside a value are doubled inside the quoted cell.
        QCOMPARE(lines[2], QStringLiteral("\"10\"\t\"say \"\"10\"\"\"\t"));
        // 20000 rows starting at ID 10 end at ID 20009, which is below the table's 25000 rows.
        QCOMPARE(lines[20001], QStringLiteral("\"20009\"\t\"say \"\"20009\"\"\"\t"));
        QVERIFY(columnSettings()->isVisible());
        // After a copy, the column settings stay shown and the abort button is hidden.
        QVERIFY(!widget<TSpBtn2>(QStringLiteral("SpeedButtonAbort"))->isVisible());
    }

    // The workbook as openpyxl reads it: title cells, labels, comments, typed values.
    void excelCopy()
    {
        // The first value looks like a formula and must stay a text cell. The second row is NULL
        // in every column but the first.
        connectTo(sqliteFile(QStringLiteral("xl.db"),
                             {QStringLiteral("CREATE TABLE EMP (NAME VARCHAR(20), AGE INTEGER, BORN DATE, PAY NUMERIC(8,2))"),
                              QStringLiteral("INSERT INTO EMP VALUES ('=1+1', 30, '2001-02-03', 12.5)"),
                              QStringLiteral("INSERT INTO EMP VALUES ('Lee', NULL, NULL, NULL)")}));
        QVERIFY(openTable(QStringLiteral("EMP")));
        // Only the first column gets a comment, which is checked in row 4.
        columnSettings()->SetCells(1, TFormMain::CnsGyoComm, QStringLiteral("氏名"));
        chosenFile = work.filePath(QStringLiteral("copy.xlsx"));
        clickOn(QStringLiteral("BitBtnExcelCopy"));
        QCOMPARE(askedFilter, QStringLiteral("EXCEL (*.xlsx)"));
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(LEDGRIN_TEST_DIR "/../spreadsheet/readxlsx.py"), chosenFile});
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.exitCode(), 0);
        const QJsonObject sheet = QJsonDocument::fromJson(reader.readAllStandardOutput())["sheets"][0].toObject();
        const QJsonObject cells = sheet["cells"].toObject();
        auto value = [&](const char *cell) { return cells[QLatin1String(cell)].toObject()["value"].toVariant(); };
        // The sheet takes the table's name.
        QCOMPARE(sheet["name"].toString(), QStringLiteral("EMP"));
        // Row 1 holds the title cells, row 3 the column names, row 4 the comments and row 5 onward
        // the data.
        QCOMPARE(value("A1").toString(), QStringLiteral("Ledgrin"));
        QCOMPARE(value("C1").toString(), QStringLiteral("テーブル内容 "));
        QCOMPARE(value("A3").toString(), QStringLiteral("NAME"));
        QCOMPARE(cells["D3"].toObject()["align"].toString(), QStringLiteral("center"));
        QCOMPARE(value("A4").toString(), QStringLiteral("氏名"));
        QCOMPARE(value("A5").toString(), QStringLiteral("=1+1"));
        // Type "s" shows the formula-like text was stored as a string.
        QCOMPARE(cells["A5"].toObject()["type"].toString(), QStringLiteral("s"));
        QCOMPARE(value("B5").toInt(), 30);
        // The date is a typed date cell, not text.
        QCOMPARE(cells["C5"].toObject()["type"].toString(), QStringLiteral("d"));
        QVERIFY(value("C5").toString().startsWith(QStringLiteral("2001-02-03")));
        QCOMPARE(value("D5").toDouble(), 12.5);
        QCOMPARE(value("A6").toString(), QStringLiteral("Lee"));
        // A NULL leaves the cell either absent or empty.
        QVERIFY(!cells.contains(QStringLiteral("B6")) || cells["B6"].toObject()["value"].isNull());
        QVERIFY(widget<TDBGrid>(QStringLiteral("DBGrid1"))->isVisible());
    }

    // A script or workbook file marked read-only is replaced only when the user says so in the box,
    // and keeps its mark.
    void readOnlyOutputAskedFirst_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("answer");
        // mrNo comes first, then mrYes, for each of the two generators: four rows in all.
        for (const int answer : {int(mrNo), int(mrYes)}) {
            const char *said = answer == mrYes ? "yes" : "no";
            QTest::addRow("INSERT script, %s", said) << "BitBtnMkSql" << "frozen.sql" << answer;
            QTest::addRow("Excel Copy, %s", said) << "BitBtnExcelCopy" << "frozen.xlsx" << answer;
        }
    }
    void readOnlyOutputAskedFirst()
    {
        QFETCH(QString, button);
        QFETCH(QString, file);
        QFETCH(int, answer);
        connectTo(sqliteFile(QStringLiteral("frozen.db"), {QStringLiteral("CREATE TABLE EMP (NAME VARCHAR(20))"),
                                                           QStringLiteral("INSERT INTO EMP VALUES ('Lee')")}));
        QVERIFY(openTable(QStringLiteral("EMP")));
        chosenFile = work.filePath(file);
        QFile old(chosenFile);
        // Writes the 5 bytes of "old\r\n" that the No answer must leave untouched.
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate) && old.write("old\r\n") == 5);
        old.close();
        // Read-only for owner, group and others.
        const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        QVERIFY(QFile::setPermissions(chosenFile, readOnly));
        {
            // Each box is answered with the data row's answer. The recorder lives in its own
            // block, so it covers only this click.
            const ReportRecorder boxes{std::uint16_t(answer)};
            clickOn(button);
            // Exactly one box is shown, and it names the file.
            QCOMPARE(boxes.reports.size(), 1);
            QVERIFY2(boxes.reports[0].Text.contains(chosenFile), qPrintable(boxes.reports[0].Text));
        }
        // The old content survives exactly when the answer was No.
        QCOMPARE(readScript(chosenFile) == QStringLiteral("old\r\n"), answer == mrNo);
        // The user permission flags are masked out because they depend on who runs the test. The
        // rest must still be the read-only set.
        QCOMPARE(QFile::permissions(chosenFile) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), readOnly);
        QVERIFY(widget<TDBGrid>(QStringLiteral("DBGrid1"))->isVisible());
        // The owner gets write access back so the next data row can truncate the file.
        QVERIFY(QFile::setPermissions(chosenFile, readOnly | QFileDevice::WriteOwner));
    }

    // The owner from the connection string is compared as a quoted text, blanks removed.
    void oracleDropScript()
    {
        // The exact SQL that the scripted backend answers. From the connection's User ID " sc'o tt
        // ", it expects the blanks dropped, the letters in uppercase and the quote doubled.
        const QString owner = QStringLiteral("SELECT OWNER,OBJECT_NAME,OBJECT_TYPE FROM SYS.ALL_OBJECTS WHERE ( OBJECT_TYPE <> 'INDEX' )"
                                             " AND ( OWNER = 'SC''OTT' ) AND ( OBJECT_NAME NOT LIKE 'ALL_%' )"
                                             " AND ( OBJECT_NAME NOT LIKE 'BIN%' ) AND ( OBJECT_NAME NOT LIKE 'CTXL_%' )"
                                             " AND ( OBJECT_NAME NOT LIKE 'DBA_%' ) ORDER BY OBJECT_TYPE,OBJECT_NAME");
        auto script = std::make_shared<Script>();
        // Seven objects come back. The expected script has no line for the package or for the
        // table owned by EVT_X.
        script->answers.insert(owner, {{QStringLiteral("OWNER"), QStringLiteral("OBJECT_NAME"), QStringLiteral("OBJECT_TYPE")},
                                       {{"SC'OTT", "PKG", "PACKAGE"},
                                        {"SC'OTT", "P1", "PROCEDURE"},
                                        {"SC'OTT", "S1", "SEQUENCE"},
                                        {"EVT_X", "T0", "TABLE"},
                                        {"SC'OTT", "EMP", "TABLE"},
                                        {"SC'OTT", "TRG", "TRIGGER"},
                                        {"SC'OTT", "V1", "VIEW"}}});
        registerScriptedBackend(QStringLiteral("oracle"), script);
        // Boxes raised while connecting to the scripted backend are caught so the connect returns.
        dbtest::catchMessageBoxes([&] { connectTo(QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=orcl;User ID= sc'o tt ;Password=x")); });
        chosenFile = work.filePath(QStringLiteral("drop.sql"));
        clickOn(QStringLiteral("SpeedButton3"));
        // A table is dropped with CASCADE CONSTRAINTS, and every object is qualified by its owner
        // exactly as returned.
        QCOMPARE(readScript(chosenFile),
                 QStringLiteral("DROP PROCEDURE SC'OTT.P1;\r\nDROP SEQUENCE SC'OTT.S1;\r\nDROP TABLE SC'OTT.EMP CASCADE CONSTRAINTS;\r\n"
                                "DROP TRIGGER SC'OTT.TRG;\r\nDROP VIEW SC'OTT.V1;\r\n"));
        // After the drop script, the grid holds no dataset.
        QCOMPARE(grid()->dataset(), nullptr);
    }
};

// Creates the application object QtTest needs and runs every private slot of TestGenerate.
QTEST_MAIN(TestGenerate)
#include "test_generate.moc"
