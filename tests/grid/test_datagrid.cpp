// The data grid's model, grid and navigator on a real SQLite file and the real PostgreSQL server:
// rows shown chunk by chunk, editing and posting as a grid does it, failed posts, inserting,
// deleting, read-only and nulls. Every test runs once per database.
#include "grid/datagridmodel.h"
#include "grid/dbgrid.h"
#include "grid/dbnavigator.h"
#include "tests/dbaccess/dbtest_support.h"

#include "common/zu_init.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>
#include <QtTest>

namespace {

const QString kPgDb = QStringLiteral("ledgrin_t_browser");
// firstChunkThenMore expects exactly this many rows in big, named "row 1" to "row 20000".
constexpr int kBigRows = 20000;

// Columns of the small table.
enum { cId, cCode, cMemo, cQty, cRank };

// Answers the next message box with the button and returns its text.
QString answerMessageBox(QMessageBox::StandardButton answer, const std::function<void()> &f)
{
    QString text;
    // The timer fires only while f runs an event loop, such as a modal box's exec; each tick
    // answers the active box and keeps its text, and if no box appears the text comes back empty.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            box->button(answer)->click();
        }
    });
    timer.start();
    f();
    return text;
}

} // namespace

class TestDataGrid : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    DbConnection m_sqlite;
    DbConnection m_pg;
    // Points at m_sqlite or m_pg depending on the global data row chosen in init.
    DbConnection *m_conn = nullptr;
    std::unique_ptr<DbDataset> m_table;
    std::unique_ptr<TDataGridModel> m_model;
    // cleanup resets the grid first, then the model, then the table: each is destroyed before the
    // object it shows or follows.
    std::unique_ptr<TDBGrid> m_grid;

    void run(DbConnection &conn, const QStringList &statements)
    {
        for (const QString &sql : statements)
            conn.execute(sql);
    }

    // bigRows is the SELECT that fills big, written in each database's own dialect.
    void createTables(DbConnection &conn, const QString &bigRows)
    {
        run(conn, {QStringLiteral("CREATE TABLE big(id int PRIMARY KEY, name varchar(30), amount int)"),
                   QStringLiteral("INSERT INTO big ") + bigRows,
                   QStringLiteral("CREATE TABLE items(id int PRIMARY KEY, code varchar(10) NOT NULL,"
                                  " memo varchar(20), qty int NOT NULL, rank int)"),
                   QStringLiteral("CREATE TABLE vacant(a int PRIMARY KEY, b varchar(5))")});
    }

    // Reads straight from the database through a separate dataset, so checks see what was really
    // posted rather than what the model shows; "<no row>", "<null>" and an empty text stay
    // distinct.
    QString scalar(const QString &sql)
    {
        DbDataset q;
        q.setConnection(m_conn);
        q.setSql(sql);
        q.open();
        if (q.rowsFetched() == 0)
            return QStringLiteral("<no row>");
        return q.field(0).isNull() ? QStringLiteral("<null>") : q.field(0).asString();
    }

    // The small table opened in the grid, ordered by its key (a table open has no order of its own).
    void openItems()
    {
        m_table = std::make_unique<DbDataset>(DbDataset::Table);
        m_table->setConnection(m_conn);
        m_table->setTableName(QStringLiteral("items"));
        // The dataset is attached to the model before it opens, so the model follows the open
        // itself.
        m_model->setDataset(m_table.get());
        m_table->open();
        // The four rows inserted by init, with the first one current.
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(m_model->currentRow(), 0);
    }

    // Display text of a cell, after any display formats.
    QString cell(int row, int column) { return m_model->data(m_model->index(row, column)).toString(); }

    void clickView(int row, int column)
    {
        // Moves the view's current index as a user's click would, and the model reacts to the row
        // change.
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::ClearAndSelect);
    }

private slots:
    // Each test runs once per row here; init picks the connection from it.
    void initTestCase_data()
    {
        QTest::addColumn<QString>("database");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    void initTestCase()
    {
        FormatSettings = Zu_DefaultFormatSettings();
        QVERIFY(m_dir.isValid());
        m_sqlite.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + m_dir.filePath("grid.db")
                                   + QStringLiteral(";FailIfMissing=False"));
        m_sqlite.open();
        // A recursive CTE on SQLite and generate_series on PostgreSQL both yield ids 1 to
        // kBigRows, names "row i" and amounts i*10.
        createTables(m_sqlite, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                              " SELECT i, 'row ' || i, i * 10 FROM n").arg(kBigRows));
        // Without a server the PostgreSQL tables are never made, and init skips every postgresql
        // row.
        if (dbtest::havePostgres()) {
            dbtest::pgCreateDatabase(kPgDb);
            m_pg.setConnectionString(dbtest::pgAdoString(kPgDb));
            m_pg.open();
            createTables(m_pg, QStringLiteral("SELECT i, 'row ' || i, i * 10 FROM generate_series(1, %1) i").arg(kBigRows));
        }
    }

    void cleanupTestCase()
    {
        if (dbtest::havePostgres()) {
            // Closed first, because PostgreSQL refuses to drop a database that still has an open
            // connection.
            m_pg.close();
            dbtest::pgDropDatabase(kPgDb);
        }
    }

    void init()
    {
        QFETCH_GLOBAL(QString, database);
        if (database == QLatin1String("postgresql") && !dbtest::havePostgres())
            QSKIP("LEDGRIN_PG_HOST is not set");
        // The skip above keeps a test from ever using the unopened m_pg.
        m_conn = database == QLatin1String("sqlite") ? &m_sqlite : &m_pg;
        // A fresh table keeps the rows in the order they were inserted.
        run(*m_conn, {m_conn == &m_pg ? QStringLiteral("TRUNCATE items") : QStringLiteral("DELETE FROM items"),
                      QStringLiteral("INSERT INTO items VALUES (1, 'A1', 'first', 10, 1)"),
                      QStringLiteral("INSERT INTO items VALUES (2, 'B2', NULL, 20, NULL)"),
                      QStringLiteral("INSERT INTO items VALUES (3, 'C3', '', 30, 3)"),
                      QStringLiteral("INSERT INTO items VALUES (4, 'D4', 'fourth', 40, 4)")});
        // A fresh model and grid for each test, with the grid attached to the model.
        m_model = std::make_unique<TDataGridModel>();
        m_grid = std::make_unique<TDBGrid>();
        m_grid->setGridModel(m_model.get());
        m_grid->resize(600, 400);
    }

    void cleanup()
    {
        m_grid.reset();
        m_model.reset();
        m_table.reset();
    }

    void decimalsInTheDisplayFormats_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        // Rounding is half away from zero: 999.995 at 2 decimals carries into 1,000.00, -0.004
        // gives 0.00 without a sign, -1234.5 at 0 gives -1,235, and 123456789.125 at 1 decimal
        // gives .1 because .025 is below the half.
        QTest::newRow("carry into a new digit") << "999.995" << 2 << "1,000.00";
        QTest::newRow("negative rounding to zero") << "-0.004" << 2 << "0.00";
        QTest::newRow("negative half away from zero") << "-1234.5" << 0 << "-1,235";
        QTest::newRow("below the half") << "123456789.125" << 1 << "123,456,789.1";
    }
    void decimalsInTheDisplayFormats()
    {
        QFETCH(QString, stored);
        QFETCH(int, decimals);
        // Rebuilt for each row; DROP TABLE IF EXISTS works on both databases, and NUMERIC(20,6)
        // keeps the stored digits exactly.
        run(*m_conn, {QStringLiteral("DROP TABLE IF EXISTS amounts"), QStringLiteral("CREATE TABLE amounts(v NUMERIC(20,6))"),
                      QStringLiteral("INSERT INTO amounts VALUES (%1)").arg(stored)});
        DbDataset amounts(DbDataset::Table);
        amounts.setConnection(m_conn);
        amounts.setTableName(QStringLiteral("amounts"));
        m_model->setDataset(&amounts);
        amounts.open();
        // The cell text before any display format is applied, which is what editing must start
        // from.
        const QString asStored = cell(0, 0);
        FormatSettings.CurrencyDecimals = decimals;
        m_model->applyDisplayFormats();
        QTEST(cell(0, 0), "shown");
        // Editing starts from the value as stored.
        QCOMPARE(m_model->data(m_model->index(0, 0), Qt::EditRole).toString(), asStored);
        FormatSettings = Zu_DefaultFormatSettings();
    }

    void firstChunkThenMore()
    {
        DbDataset big(DbDataset::Table);
        big.setConnection(m_conn);
        big.setTableName(QStringLiteral("big"));
        m_model->setDataset(&big);
        // Spies set up before the open so that the open's own signals are counted.
        QSignalSpy changes(m_model.get(), &TDataGridModel::dataChangedAt);
        QSignalSpy states(m_model.get(), &TDataGridModel::stateChanged);
        big.open();
        QCOMPARE(m_model->columnCount(), 3);
        QCOMPARE(m_model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("name"));
        // An open shows exactly one chunk and reports more to fetch.
        QCOMPARE(m_model->rowCount(), int(DbDataset::ChunkRows));
        QVERIFY(m_model->canFetchMore(QModelIndex()));
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.last().at(0).value<DbDataset::State>(), DbDataset::dsBrowse);
        QVERIFY(!changes.isEmpty());

        changes.clear();
        // Each fetchMore adds one chunk and emits dataChangedAt exactly once.
        m_model->fetchMore(QModelIndex());
        QCOMPARE(m_model->rowCount(), int(2 * DbDataset::ChunkRows));
        QCOMPARE(changes.size(), 1);

        // The view asks for the next chunk itself once scrolled to the end.
        m_grid->show();
        // The view calls fetchMore itself once scrolled to the end; QTRY keeps the event loop
        // running until that happens.
        m_grid->scrollToBottom();
        QTRY_VERIFY(m_model->rowCount() > int(2 * DbDataset::ChunkRows));

        // last() fetches every remaining row and moves the dataset, the model and the grid to the
        // final row.
        QVERIFY(m_model->last());
        QCOMPARE(m_model->rowCount(), kBigRows);
        QVERIFY(!m_model->canFetchMore(QModelIndex()));
        QCOMPARE(m_model->currentRow(), kBigRows - 1);
        QCOMPARE(big.currentRow(), qint64(kBigRows - 1));
        QCOMPARE(m_grid->currentIndex().row(), kBigRows - 1);
        // All kBigRows names distinct shows that no chunk was repeated or skipped, and "row 20000"
        // shows the final one arrived.
        QSet<QString> names;
        for (int row = 0; row < kBigRows; ++row)
            names.insert(cell(row, 1));
        QCOMPARE(names.size(), kBigRows);
        QVERIFY(names.contains(QStringLiteral("row %1").arg(kBigRows)));

        // Closing empties both rows and columns and reports dsInactive.
        big.close();
        QCOMPARE(m_model->rowCount(), 0);
        QCOMPARE(m_model->columnCount(), 0);
        QCOMPARE(states.last().at(0).value<DbDataset::State>(), DbDataset::dsInactive);
    }

    // An open that brings no rows appends none: the model follows the open itself and shows the columns.
    void emptyTableShowsColumns()
    {
        DbDataset empty(DbDataset::Table);
        empty.setConnection(m_conn);
        empty.setTableName(QStringLiteral("vacant"));
        m_model->setDataset(&empty);
        empty.open();
        // The columns come from the open even though no row does; with no row the current row is
        // -1.
        QCOMPARE(m_model->columnCount(), 2);
        QCOMPARE(m_model->rowCount(), 0);
        QCOMPARE(m_model->currentRow(), -1);

        // A first row typed into the empty table.
        QVERIFY(m_model->insertRecord());
        QCOMPARE(m_model->rowCount(), 1);
        QVERIFY(m_model->setData(m_model->index(0, 0), QStringLiteral("7")));
        QVERIFY(m_model->setData(m_model->index(0, 1), QStringLiteral("x")));
        QVERIFY(m_model->post());
        QCOMPARE(m_model->rowCount(), 1);
        QCOMPARE(cell(0, 1), QStringLiteral("x"));
        QCOMPARE(scalar(QStringLiteral("SELECT b FROM vacant WHERE a = 7")), QStringLiteral("x"));
        // init does not reset vacant, so it is emptied here for the next run.
        m_conn->execute(QStringLiteral("DELETE FROM vacant"));
    }

    void editPostedOnLeavingRow()
    {
        openItems();
        QSignalSpy states(m_model.get(), &TDataGridModel::stateChanged);
        clickView(1, cCode);
        QCOMPARE(m_table->currentRow(), qint64(1));
        // setData starts the edit at once: the cell shows Z9 and the row header shows "I", while
        // the database still holds B2 until the row is posted.
        QVERIFY(m_model->setData(m_model->index(1, cCode), QStringLiteral("Z9")));
        QCOMPARE(m_model->state(), DbDataset::dsEdit);
        QCOMPARE(states.last().at(0).value<DbDataset::State>(), DbDataset::dsEdit);
        QCOMPARE(cell(1, cCode), QStringLiteral("Z9"));
        QCOMPARE(m_model->headerData(1, Qt::Vertical).toString(), QStringLiteral("I"));
        QCOMPARE(scalar(QStringLiteral("SELECT code FROM items WHERE id = 2")), QStringLiteral("B2"));

        clickView(3, cCode); // moving to another row posts
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(states.last().at(0).value<DbDataset::State>(), DbDataset::dsBrowse);
        QCOMPARE(m_table->currentRow(), qint64(3));
        QCOMPARE(scalar(QStringLiteral("SELECT code FROM items WHERE id = 2")), QStringLiteral("Z9"));
        QCOMPARE(cell(1, cCode), QStringLiteral("Z9"));

        // An unchanged cell does not start editing; the navigator's post takes an open editor's text.
        QVERIFY(m_model->setData(m_model->index(3, cCode), QStringLiteral("D4")));
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        m_grid->show();
        m_grid->setCurrentIndex(m_model->index(3, cMemo));
        // Opens a QLineEdit as the cell's editor; the cast below finds it as the index widget.
        m_grid->edit(m_model->index(3, cMemo));
        auto *editor = qobject_cast<QLineEdit *>(m_grid->indexWidget(m_model->index(3, cMemo)));
        QVERIFY(editor);
        TDBNavigator navigator;
        navigator.setModel(m_model.get());
        // Post stays disabled while the dataset is browsing.
        QVERIFY(!navigator.button(TDBNavigator::nbPost)->isEnabled());
        editor->selectAll();
        // Typing reaches the model before the editor commits, so the navigator's post has to take
        // the editor's text first.
        QTest::keyClicks(editor, QStringLiteral("typed")); // typing starts editing the row
        QCOMPARE(m_model->state(), DbDataset::dsEdit);
        navigator.button(TDBNavigator::nbPost)->click();
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(scalar(QStringLiteral("SELECT memo FROM items WHERE id = 4")), QStringLiteral("typed"));
    }

    // Rows that the window posts or deletes through the dataset itself.
    void followsDatasetPostings()
    {
        openItems();
        // Moves, edits and posts go through the dataset directly, and the model follows each one.
        m_table->moveTo(1);
        m_table->edit();
        m_table->field(cCode).setAsString(QStringLiteral("W2"));
        m_table->post();
        QCOMPARE(cell(1, cCode), QStringLiteral("W2"));
        // The insert goes before current row 1, so the new row becomes row 1 and W2 moves down to
        // row 2.
        m_table->insert();
        m_table->field(cId).setAsString(QStringLiteral("8"));
        m_table->field(cCode).setAsString(QStringLiteral("N8"));
        m_table->field(cQty).setAsString(QStringLiteral("80"));
        m_table->post();
        QCOMPARE(m_model->rowCount(), 5);
        QCOMPARE(cell(1, cCode), QStringLiteral("N8"));
        QCOMPARE(cell(2, cCode), QStringLiteral("W2"));
        // Deletes the new current row, which brings W2 back to row 1.
        m_table->deleteRecord();
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(cell(1, cCode), QStringLiteral("W2"));

        // A search moves the dataset and then the grid's current index: the indicator follows.
        m_table->moveTo(3);
        clickView(3, cCode);
        // The indicator marks the dataset's current row, and the earlier row's header goes back to
        // empty.
        QCOMPARE(m_model->headerData(3, Qt::Vertical).toString(), QStringLiteral("▶"));
        QCOMPARE(m_model->headerData(1, Qt::Vertical).toString(), QString());
    }

    void failedPostKeepsRow_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        // A null qty breaks NOT NULL and id 1 duplicates the first row's key; both fail in the
        // database, not in the model.
        QTest::newRow("not null") << int(cQty) << QString();
        QTest::newRow("duplicate key") << int(cId) << QStringLiteral("1");
    }
    void failedPostKeepsRow()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        openItems();
        QSignalSpy failures(m_model.get(), &TDataGridModel::postFailed);
        clickView(2, column);
        QVERIFY(m_model->setData(m_model->index(2, column), value));
        // The failed post returns false, emits postFailed once with a non-empty reason, and keeps
        // the edit state and the typed value.
        QVERIFY(!m_model->post());
        QCOMPARE(failures.size(), 1);
        QVERIFY(!failures.first().at(0).toString().isEmpty());
        QCOMPARE(m_model->state(), DbDataset::dsEdit);
        QCOMPARE(cell(2, column), value);

        // Leaving the row tries again and fails again: the row stays current, in edit state.
        clickView(0, column);
        // The second failure puts the view's current index back on row 2, and the database still
        // holds the original 4 rows with id 3 at qty 30.
        QCOMPARE(failures.size(), 2);
        QCOMPARE(m_model->state(), DbDataset::dsEdit);
        QCOMPARE(m_model->currentRow(), 2);
        QCOMPARE(m_grid->currentIndex().row(), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM items WHERE id = 3 AND qty = 30")), QStringLiteral("1"));
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM items")), QStringLiteral("4"));

        // Cancel restores the stored values, after which moving to another row works.
        QVERIFY(m_model->cancel());
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(cell(2, cId), QStringLiteral("3"));
        QCOMPARE(cell(2, cQty), QStringLiteral("30"));
        clickView(0, column);
        QCOMPARE(m_table->currentRow(), qint64(0));
    }

    void insertCancelAndPost()
    {
        openItems();
        clickView(2, cCode);
        // The new row goes before current row 2, shows "*" in its header, and starts with null
        // cells, pushing C3 to row 3.
        QVERIFY(m_model->insertRecord());
        QCOMPARE(m_model->state(), DbDataset::dsInsert);
        QCOMPARE(m_model->rowCount(), 5);
        QCOMPARE(m_model->currentRow(), 2); // before the row that was current
        QCOMPARE(m_grid->currentIndex().row(), 2);
        QCOMPARE(m_model->headerData(2, Qt::Vertical).toString(), QStringLiteral("*"));
        QVERIFY(m_model->data(m_model->index(2, cCode), TDataGridModel::IsNullRole).toBool());
        QCOMPARE(cell(3, cCode), QStringLiteral("C3"));
        QVERIFY(m_model->cancel());
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(cell(2, cCode), QStringLiteral("C3"));

        // A new row left untouched is dropped when the user moves on.
        QVERIFY(m_model->insertRecord());
        // Row 4 of the five is D4; once the untouched new row is dropped, D4 becomes row 3 and
        // current.
        clickView(4, cCode); // the last row, below the new one
        QCOMPARE(m_model->rowCount(), 4);
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(m_model->currentRow(), 3);
        QCOMPARE(cell(3, cCode), QStringLiteral("D4"));

        // The new row goes before D4 at row 3.
        QVERIFY(m_model->insertRecord());
        QCOMPARE(m_model->currentRow(), 3);
        QVERIFY(m_model->setData(m_model->index(3, cId), QStringLiteral("9")));
        QVERIFY(m_model->setData(m_model->index(3, cCode), QStringLiteral("N9")));
        QVERIFY(m_model->setData(m_model->index(3, cQty), QStringLiteral("90")));
        // Leaving the row posts it, and D4 moves to row 4; rank was never set, so it is stored as
        // null.
        clickView(0, cCode);
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(m_model->rowCount(), 5);
        QCOMPARE(cell(3, cCode), QStringLiteral("N9"));
        QCOMPARE(cell(4, cCode), QStringLiteral("D4"));
        QCOMPARE(scalar(QStringLiteral("SELECT code FROM items WHERE id = 9")), QStringLiteral("N9"));
        QCOMPARE(scalar(QStringLiteral("SELECT rank FROM items WHERE id = 9")), QStringLiteral("<null>"));
    }

    // A new row that nothing was typed into goes when the focus leaves the grid.
    void leavingGridDropsEmptyNewRow()
    {
        openItems();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        layout->addWidget(other);
        // Put in a window next to another focusable widget so that the focus can really leave the
        // grid; the window is made active so that focus changes take effect.
        m_grid->setParent(&window);
        layout->addWidget(m_grid.get());
        window.show();
        QApplication::setActiveWindow(&window);
        m_grid->setFocus();
        QTRY_VERIFY(m_grid->hasFocus());
        QVERIFY(m_model->insertRecord());
        other->setFocus();
        QTRY_COMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(m_model->rowCount(), 4);
        // Taken back out before window is destroyed, because a QWidget deletes its children and
        // the grid is owned by m_grid, which cleanup resets.
        m_grid->setParent(nullptr);
    }

    void deleteRow_data()
    {
        QTest::addColumn<bool>("byNavigator");
        // The button clicked in the confirmation box.
        QTest::addColumn<int>("answer");
        QTest::newRow("navigator, OK") << true << int(QMessageBox::Ok);
        QTest::newRow("navigator, Cancel") << true << int(QMessageBox::Cancel);
        QTest::newRow("Ctrl+Delete in the grid, OK") << false << int(QMessageBox::Ok);
    }
    void deleteRow()
    {
        QFETCH(bool, byNavigator);
        QFETCH(int, answer);
        openItems();
        TDBNavigator navigator;
        navigator.setModel(m_model.get());
        clickView(1, cCode);
        // Both the navigator's delete and Ctrl+Delete open a modal confirmation, which
        // answerMessageBox answers.
        const QString asked = answerMessageBox(QMessageBox::StandardButton(answer), [&] {
            if (byNavigator)
                navigator.button(TDBNavigator::nbDelete)->click();
            else
                QTest::keyClick(m_grid.get(), Qt::Key_Delete, Qt::ControlModifier);
        });
        QCOMPARE(asked, QStringLiteral("レコードを削除しますか?"));
        const bool deleted = answer == QMessageBox::Ok;
        QCOMPARE(m_model->rowCount(), deleted ? 3 : 4);
        QCOMPARE(cell(1, cCode), deleted ? QStringLiteral("C3") : QStringLiteral("B2"));
        // After a delete, C3 slides into row 1 and row 1 stays current; after a Cancel nothing
        // changes.
        QCOMPARE(m_model->currentRow(), 1);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM items WHERE id = 2")), deleted ? QStringLiteral("0") : QStringLiteral("1"));

        // The last row: the row before it becomes current.
        clickView(m_model->rowCount() - 1, cCode);
        answerMessageBox(QMessageBox::Ok, [&] { navigator.button(TDBNavigator::nbDelete)->click(); });
        QCOMPARE(m_model->rowCount(), deleted ? 2 : 3);
        // After deleting the last row, the model and the dataset both point at the new last row.
        QCOMPARE(m_model->currentRow(), m_model->rowCount() - 1);
        QCOMPARE(m_table->currentRow(), qint64(m_model->rowCount() - 1));
    }

    void readOnlyRefusesEdits()
    {
        openItems();
        TDBNavigator navigator;
        navigator.setModel(m_model.get());
        QVERIFY(navigator.button(TDBNavigator::nbInsert)->isEnabled());
        // Read-only is set after the open, and it disables editing, inserting and deleting in the
        // model and on the navigator.
        m_model->setReadOnly(true);
        QVERIFY(!(m_model->flags(m_model->index(0, cCode)) & Qt::ItemIsEditable));
        QVERIFY(!m_model->setData(m_model->index(0, cCode), QStringLiteral("X")));
        QVERIFY(!m_model->insertRecord());
        QVERIFY(!m_model->editRecord());
        QVERIFY(!m_model->deleteRecord());
        QTest::keyClick(m_grid.get(), Qt::Key_Delete, Qt::ControlModifier); // asks nothing, deletes nothing
        for (auto button : {TDBNavigator::nbInsert, TDBNavigator::nbDelete, TDBNavigator::nbEdit})
            QVERIFY(!navigator.button(button)->isEnabled());
        // Navigation stays available while read-only.
        QVERIFY(navigator.button(TDBNavigator::nbNext)->isEnabled());
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM items")), QStringLiteral("4"));
        QCOMPARE(cell(0, cCode), QStringLiteral("A1"));
    }

    // A query's rows are posted when they come from one table; otherwise the layer says why not.
    void queryResults_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("postable");
        QTest::newRow("one table") << QStringLiteral("SELECT id, code FROM items ORDER BY id") << true;
        // The join's rows come from two tables, so they cannot be posted.
        QTest::newRow("joined") << QStringLiteral("SELECT i.id, b.name FROM items i JOIN big b ON b.id = i.id ORDER BY i.id")
                                << false;
    }
    void queryResults()
    {
        QFETCH(QString, sql);
        QFETCH(bool, postable);
        DbDataset query;
        query.setConnection(m_conn);
        query.setSql(sql);
        m_model->setDataset(&query);
        query.open();
        QCOMPARE(m_model->rowCount(), 4);
        QSignalSpy failures(m_model.get(), &TDataGridModel::postFailed);
        clickView(1, 1);
        // On the join setData returns false, emits postFailed once with the reason, and never
        // leaves browse.
        QCOMPARE(m_model->setData(m_model->index(1, 1), QStringLiteral("Q2")), postable);
        QCOMPARE(failures.size(), postable ? 0 : 1);
        QCOMPARE(m_model->state(), postable ? DbDataset::dsEdit : DbDataset::dsBrowse);
        if (postable)
            QVERIFY(m_model->post());
        QCOMPARE(scalar(QStringLiteral("SELECT code FROM items WHERE id = 2")), postable ? QStringLiteral("Q2") : QStringLiteral("B2"));
    }

    void nullsAndEmptyTexts()
    {
        openItems();
        // Both show empty; only the null is marked as one.
        QCOMPARE(cell(1, cMemo), QString());
        QCOMPARE(cell(2, cMemo), QString());
        // Row 1 (memo NULL) is marked null and gets a background; row 2 (memo '') gets neither.
        QVERIFY(m_model->data(m_model->index(1, cMemo), TDataGridModel::IsNullRole).toBool());
        QVERIFY(!m_model->data(m_model->index(2, cMemo), TDataGridModel::IsNullRole).toBool());
        QVERIFY(m_model->data(m_model->index(1, cMemo), Qt::BackgroundRole).isValid());
        QVERIFY(!m_model->data(m_model->index(2, cMemo), Qt::BackgroundRole).isValid());

        // Emptying a text keeps an empty text; emptying a number makes it null.
        clickView(0, cMemo);
        // memo is a varchar and keeps an empty text; rank is an int and becomes null.
        QVERIFY(m_model->setData(m_model->index(0, cMemo), QString()));
        QVERIFY(m_model->setData(m_model->index(0, cRank), QString()));
        QVERIFY(m_model->post());
        // scalar returns QString() for an empty text and "<null>" for a null.
        QCOMPARE(scalar(QStringLiteral("SELECT memo FROM items WHERE id = 1")), QString());
        QCOMPARE(scalar(QStringLiteral("SELECT rank FROM items WHERE id = 1")), QStringLiteral("<null>"));
        QVERIFY(m_model->data(m_model->index(0, cRank), TDataGridModel::IsNullRole).toBool());
        QVERIFY(!m_model->data(m_model->index(0, cMemo), TDataGridModel::IsNullRole).toBool());
    }

    void navigatorFollowsState()
    {
        openItems();
        TDBNavigator navigator;
        navigator.setModel(m_model.get());
        // One character per button, in Button order, matching the legend below.
        auto enabled = [&] {
            QString flags;
            for (int i = 0; i < TDBNavigator::ButtonCount; ++i)
                flags += navigator.button(TDBNavigator::Button(i))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
            return flags;
        };
        // first prior next last insert delete edit post cancel refresh
        QCOMPARE(enabled(), QStringLiteral("0011111001"));
        navigator.button(TDBNavigator::nbNext)->click();
        QCOMPARE(m_grid->currentIndex().row(), 1);
        QCOMPARE(m_table->currentRow(), qint64(1));
        QCOMPARE(enabled(), QStringLiteral("1111111001"));
        navigator.button(TDBNavigator::nbEdit)->click();
        QCOMPARE(m_model->state(), DbDataset::dsEdit);
        // While editing, insert and edit are off and post and cancel are on.
        QCOMPARE(enabled(), QStringLiteral("1111010111"));
        navigator.button(TDBNavigator::nbCancel)->click();
        navigator.button(TDBNavigator::nbLast)->click();
        QCOMPARE(m_model->currentRow(), 3);
        // On the last row, next and last are off.
        QCOMPARE(enabled(), QStringLiteral("1100111001"));
        navigator.button(TDBNavigator::nbFirst)->click();
        QCOMPARE(m_model->currentRow(), 0);

        // Refresh shows what others changed, on the same row.
        navigator.button(TDBNavigator::nbNext)->click();
        // Written past the model, so only refresh can show it; the test looks for R2 in any row,
        // since a table open has no order of its own.
        m_conn->execute(QStringLiteral("UPDATE items SET code = 'R2' WHERE id = 2"));
        navigator.button(TDBNavigator::nbRefresh)->click();
        QCOMPARE(m_model->currentRow(), 1);
        QStringList codes;
        for (int row = 0; row < m_model->rowCount(); ++row)
            codes << cell(row, cCode);
        QVERIFY(codes.contains(QStringLiteral("R2")));

        m_table->close();
        // A closed dataset disables every button, refresh included.
        QCOMPARE(enabled(), QStringLiteral("0000000000"));
    }

    void escapeCancels()
    {
        openItems();
        clickView(0, cCode);
        QVERIFY(m_model->setData(m_model->index(0, cCode), QStringLiteral("E1")));
        // Escape cancels the row's edit and restores the stored A1.
        QTest::keyClick(m_grid.get(), Qt::Key_Escape);
        QCOMPARE(m_model->state(), DbDataset::dsBrowse);
        QCOMPARE(cell(0, cCode), QStringLiteral("A1"));
    }

    void columnWidthsFollowDisplayWidths()
    {
        openItems();
        // Display widths count in digits, so the test measures them with the width of '0' in the
        // grid's font.
        const int digit = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        m_table->field(cCode).setDisplayWidth(5);
        m_table->field(cMemo).setDisplayWidth(15);
        m_model->applyDisplayWidths(m_grid.get());
        // 15 - 5 = 10 digits; only the difference is compared, since each column's width may
        // include a fixed extra.
        QCOMPARE(m_grid->columnWidth(cMemo) - m_grid->columnWidth(cCode), 10 * digit);
        // The user's resizing becomes the field's display width.
        m_grid->horizontalHeader()->resizeSection(cCode, m_grid->columnWidth(cCode) + 3 * digit);
        // Widening the column by 3 digits turns display width 5 into 8.
        QCOMPARE(m_table->field(cCode).displayWidth(), 8);
    }
};

QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
