// The edit grid: navigation over skipped columns and at the edges, drawing texts, service routines.
#include "controls/editgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A shown window with a 5 x 4 grid (one fixed row and column) and a control after it.
struct Fixture
{
    QWidget window;
    TEditGrid *grid = new TEditGrid(&window);
    QLineEdit *next = new QLineEdit(&window);

    Fixture()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(next);
        // Five columns and four rows, so with one fixed row and column the data cells run over
        // columns 1 to 4 and rows 1 to 3.
        grid->SetColCount(5);
        grid->SetRowCount(4);
        // NextName is the control that focus moves to when navigation runs off the grid's last
        // cell, as edges() checks.
        grid->NextName = next;
        window.resize(500, 300);
        window.show();
        window.activateWindow();
        // Waits until the window is active, because key clicks only reach a widget that can hold
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Returns column as x and row as y, so QPoint(4, 1) means column 4, row 1, the same order
    // Cells and SetCurrent take.
    QPoint cell() const { return {grid->Col(), grid->Row()}; }
};

} // namespace

class TestEditGrid : public QObject
{
    Q_OBJECT

private slots:
    // Columns marked with SkipFlg are passed over by Enter and Left, and navigation wraps between
    // rows instead of stopping at a row's end.
    void enterSkipsMarkedColumns()
    {
        Fixture f;
        // Columns 2 and 3 are skipped, so from column 1 Enter lands on column 4, the last data
        // column.
        f.grid->Columns[2].SkipFlg = true;
        f.grid->Columns[3].SkipFlg = true;
        f.grid->SetCurrent(1, 1);
        f.grid->setFocus();
        QTest::keyClick(f.grid, Qt::Key_Return);
        QCOMPARE(f.cell(), QPoint(4, 1));
        // Past the last column Enter continues in the next row's first column.
        QTest::keyClick(f.grid, Qt::Key_Return);
        QCOMPARE(f.cell(), QPoint(1, 2));
        // Left from the first data column wraps back to the previous row's last column, so (1, 2)
        // goes to (4, 1).
        QTest::keyClick(f.grid, Qt::Key_Left);
        QCOMPARE(f.cell(), QPoint(4, 1));
        // End from the last column stays there, and Home goes to column 1, the first column after
        // the fixed one.
        QTest::keyClick(f.grid, Qt::Key_End);
        QCOMPARE(f.cell(), QPoint(4, 1));
        QTest::keyClick(f.grid, Qt::Key_Home);
        QCOMPARE(f.cell(), QPoint(1, 1));
    }

    // At the top left data cell Left and Up are refused and focus stays in the grid; at the bottom
    // right cell Right and Down hand focus to NextName.
    void edges()
    {
        Fixture f;
        f.grid->SetCurrent(1, 1);
        f.grid->setFocus();
        QTest::keyClick(f.grid, Qt::Key_Left);
        QCOMPARE(f.cell(), QPoint(1, 1));
        QTest::keyClick(f.grid, Qt::Key_Up);
        QCOMPARE(f.cell(), QPoint(1, 1));
        QVERIFY(f.grid->hasFocus());
        // Column 4, row 3 is the last data cell of the five by four grid.
        f.grid->SetCurrent(4, 3);
        QTest::keyClick(f.grid, Qt::Key_Right);
        QVERIFY(f.next->hasFocus());
        // Focus is taken back, since the Right press above moved it to the next control.
        f.grid->setFocus();
        QTest::keyClick(f.grid, Qt::Key_Down);
        QVERIFY(f.next->hasFocus());
    }

    // Thirty Up presses from row 40 end on row 10; the checks require that the current row is
    // fully inside the viewport, not drawn under the fixed header row, and that TopRow scrolled to
    // 10.
    void scrollingKeepsTheCursorBelowTheHeader()
    {
        Fixture f;
        f.grid->SetRowCount(60);
        f.grid->SetCurrent(1, 40);
        f.grid->setFocus();
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(f.grid, Qt::Key_Up);
        QCOMPARE(f.cell(), QPoint(1, 10));
        const QRect current = f.grid->visualRect(f.grid->currentIndex());
        // RowHeights(0) is the height of the fixed header row, so a top below it means the row is
        // not covered by the header.
        QVERIFY(current.top() >= f.grid->RowHeights(0));
        QVERIFY(f.grid->viewport()->rect().contains(current));
        QCOMPARE(f.grid->TopRow(), 10);
    }

    // With editing on, a focused cell opens an in-cell QLineEdit whose Enter, Down and Tab presses
    // move the grid, storing the typed text first.
    void editorForwardsNavigation()
    {
        Fixture f;
        f.grid->SetEditing(true);
        f.grid->Columns[2].SkipFlg = true;
        f.grid->SetCurrent(1, 1);
        f.grid->setFocus();
        // QTRY_VERIFY polls until the focus widget is the in-cell editor, because the editor does
        // not appear at once.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        // Key_unknown with a text argument delivers the two characters as the event's text, which
        // keyClick cannot do for non-Latin characters.
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("東京"),
                            Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.grid->Cells(1, 1), QStringLiteral("東京"));
        // Enter stores the text into (1, 1) and then moves to column 3, passing over the skipped
        // column 2.
        QCOMPARE(f.cell(), QPoint(3, 1));
        // Only row 1 is flagged as modified; row 2 was never written.
        QVERIFY(f.grid->Zu_CheckModify(1));
        QVERIFY(!f.grid->Zu_CheckModify(2));
        // A new editor opens on the new cell, so the test waits for it again before sending keys.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(f.cell(), QPoint(3, 2));
        // Passing -1 clears the modified flags; afterwards row 1 no longer reads as modified.
        f.grid->Zu_ClearModify(-1);
        QVERIFY(!f.grid->Zu_CheckModify(1));
        // Tab leaves the grid for the next field, keeping what was typed.
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("x"),
                            Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(f.next->hasFocus());
        QCOMPARE(f.grid->Cells(3, 2), QStringLiteral("x"));
    }

    // OnCellReturn passes the key by reference; a handler that sets it to 0 keeps Enter from
    // moving the cursor.
    void cellReturnHandlerStopsEnter()
    {
        Fixture f;
        f.grid->SetCurrent(1, 1);
        f.grid->setFocus();
        // Grid and handler live in one thread, so the connection is direct and the handler writes
        // the key before the grid reads it back.
        connect(f.grid, &TEditGrid::OnCellReturn, f.grid, [](QObject *, int, int, int &key) { key = 0; });
        QTest::keyClick(f.grid, Qt::Key_Return);
        QCOMPARE(f.cell(), QPoint(1, 1));
    }

    // Each row gives a column picture (EditType), a trim flag, the stored cell text and the text
    // DisplayText must produce.
    void displayTexts_data()
    {
        QTest::addColumn<QString>("picture");
        // The trim flag is carried as int and turned back into TTrimFlg in displayTexts.
        QTest::addColumn<int>("trim");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        // A clean number is laid into the five-place picture "Z,ZZ9", so 123 shows right aligned
        // as two blanks and 123.
        QTest::newRow("clean number formatted") << "Z,ZZ9" << int(tfNone) << "123" << "  123";
        QTest::newRow("unclean number unchanged") << "Z,ZZ9" << int(tfNone) << "0012" << "0012";
        // A value longer than its picture shows asterisks, one for each picture place: "Z9" gives
        // "**".
        QTest::newRow("too long") << "Z9" << int(tfNone) << "123" << "**";
        // Without minus positions in the picture a negative number cannot be shown and fills all
        // five places with asterisks.
        QTest::newRow("negative without sign position") << "Z,ZZ9" << int(tfNone) << "-1234" << "*****";
        QTest::newRow("negative with sign position") << "--,--9" << int(tfNone) << "-1234" << "-1,234";
        // tfTrimLeft drops the leading blanks the picture adds.
        QTest::newRow("trimmed") << "Z,ZZ9" << int(tfTrimLeft) << "123" << "123";
        // With no picture the cell text is shown as stored, even with tfTrim set.
        QTest::newRow("no picture") << "" << int(tfTrim) << " 5 " << " 5 ";
    }

    void displayTexts()
    {
        QFETCH(QString, picture);
        QFETCH(int, trim);
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        // A grid that is never shown is enough, because DisplayText only reads column settings and
        // cell text.
        TEditGrid grid;
        grid.Columns[1].EditType = picture;
        grid.Columns[1].TrimFlg = TTrimFlg(trim);
        grid.SetCells(1, 1, cell);
        QCOMPARE(grid.DisplayText(1, 1), shown);
    }

    // FxText is split at commas over the fixed rows, and a LineNo column numbers data rows from 1
    // starting at the first row after the fixed ones.
    void headersAndRowNumbers()
    {
        TEditGrid grid;
        grid.SetRowCount(6);
        grid.SetFixedRows(2);
        grid.Columns[1].FxText = QStringLiteral("社員,氏名");
        grid.Columns[0].LineNo = true;
        // ApplyColumns is needed for the column settings to take effect.
        grid.ApplyColumns();
        QCOMPARE(grid.DisplayText(1, 0), QStringLiteral("社員"));
        QCOMPARE(grid.DisplayText(1, 1), QStringLiteral("氏名"));
        QCOMPARE(grid.DisplayText(0, 2), QStringLiteral("1"));
        // With two fixed rows, row 5 is data row 5 - 2 + 1 = 4.
        QCOMPARE(grid.Cells(0, 5), QStringLiteral("4"));
        grid.SetRowCount(8);
        // Growing the grid extends the numbering: row 7 becomes 7 - 2 + 1 = 6.
        QCOMPARE(grid.Cells(0, 7), QStringLiteral("6"));
    }

    // RowG = 2 merges each pair of data rows in that column, counted from row 1; rowSpan takes the
    // row first and the column second.
    void mergedRowGroups()
    {
        TEditGrid grid;
        grid.SetRowCount(6);
        grid.Columns[1].RowG = 2;
        grid.ApplyColumns();
        QCOMPARE(grid.rowSpan(1, 1), 2);
        QCOMPARE(grid.rowSpan(3, 1), 2);
        // Rows 0 to 5 leave row 5 without a partner, so its span is 1.
        QCOMPARE(grid.rowSpan(5, 1), 1);
        QCOMPARE(grid.rowSpan(1, 2), 1);
        grid.SetRowCount(8);
        // After growing to eight rows, row 5 pairs with row 6 and spans 2.
        QCOMPARE(grid.rowSpan(5, 1), 2);
    }

    // CellColor gives the drawn colour: a cell's own colour if set, otherwise the palette base for
    // row 1 and Color2 for row 2.
    void colours()
    {
        TEditGrid grid;
        grid.Color2 = QColor(0xee, 0xee, 0xff);
        const QColor base = grid.palette().color(QPalette::Base);
        QCOMPARE(grid.CellColor(1, 1), base);
        QCOMPARE(grid.CellColor(1, 2), grid.Color2);
        grid.SetCellColor(2, 3, Qt::red);
        QCOMPARE(grid.GetCellColor(2, 3), QColor(Qt::red));
        QCOMPARE(grid.CellColor(2, 3), QColor(Qt::red));
        // Other cells keep their own colours, and nothing more than the cell is recorded.
        QCOMPARE(grid.CellColor(1, 2), grid.Color2);
        // The colour store grows only up to the cell set: with five columns per row, cell (2, 3)
        // needs 3 * 5 + 2 + 1 = 18 entries.
        QCOMPARE(grid.CellsColors.size(), 3 * 5 + 2 + 1);
        // Colours for cells outside the grid or at a negative column are not recorded and do not
        // grow the store.
        grid.SetCellColor(9, 9, Qt::blue);
        grid.SetCellColor(-1, 0, Qt::blue);
        // GetCellColor reports black for an entry that was never set.
        QCOMPARE(grid.GetCellColor(0, 0), QColor(Qt::black));
        QCOMPARE(grid.CellsColors.size(), 3 * 5 + 2 + 1);
        // ClearColor removes the per-cell colours, so the cell falls back to its row colour.
        grid.ClearColor();
        QCOMPARE(grid.CellColor(2, 3), base);
    }

    // DispMode 3 turns a column into a check box: the first click stores "1" in a cell holding
    // "yes", the second leaves it empty.
    void checkBoxClick()
    {
        Fixture f;
        f.grid->Columns[2].DispMode = 3;
        f.grid->SetCells(2, 1, QStringLiteral("yes"));
        // The model index takes row then column, the reverse of Cells and SetCells.
        const QRect cell = f.grid->visualRect(f.grid->model()->index(1, 2));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.grid->Cells(2, 1), QStringLiteral("1"));
        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.grid->Cells(2, 1), QString());
    }

    // ClipCopy puts each cell in double quotes, separates cells with a tab and ends each row with
    // CR LF.
    void clipCopy()
    {
        TEditGrid grid;
        grid.SetCells(1, 1, QStringLiteral("a"));
        grid.SetCells(2, 1, QStringLiteral("b c"));
        grid.ClipCopy(1, 1, 2, 1);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\"a\"\t\"b c\"\r\n"));
        // Reversed and out of range bounds still yield one empty quoted field and a line end.
        grid.ClipCopy(2, 9, 1, -3);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\"\"\r\n"));
    }

    // ItemIns and ItemDel shift the data rows below the current row and keep the row count: the
    // last row's text falls off on insert and is left empty on delete.
    void insertAndDelete()
    {
        TEditGrid grid;
        // The grid's five rows give data rows 1 to 4, filled with "1" to "4".
        for (int r = 1; r < 5; ++r)
            grid.SetCells(1, r, QString::number(r));
        grid.SetCurrent(1, 2);
        grid.ItemIns();
        QCOMPARE(grid.Cells(1, 2), QString());
        QCOMPARE(grid.Cells(1, 3), QStringLiteral("2"));
        QCOMPARE(grid.Cells(1, 4), QStringLiteral("3"));
        grid.ItemDel();
        QCOMPARE(grid.Cells(1, 2), QStringLiteral("2"));
        QCOMPARE(grid.Cells(1, 4), QString());
        // On the last row, insert and delete just empty the current cell, as there is no row below
        // to shift.
        grid.SetCurrent(1, 4);
        grid.SetCells(1, 4, QStringLiteral("x"));
        grid.ItemIns();
        QCOMPARE(grid.Cells(1, 4), QString());
        grid.SetCells(1, 4, QStringLiteral("x"));
        grid.ItemDel();
        QCOMPARE(grid.Cells(1, 4), QString());
        QCOMPARE(grid.RowCount(), 5);
    }

    // ClearMode chooses how much Clear empties: 2 keeps the fixed column's text, 0 empties it but
    // keeps cell (0, 0), and 1 empties (0, 0) too.
    void clearModes()
    {
        TEditGrid grid;
        grid.SetCells(0, 0, QStringLiteral("h"));
        grid.SetCells(0, 1, QStringLiteral("label"));
        grid.SetCells(1, 1, QStringLiteral("data"));
        grid.ClearMode = 2;
        grid.Clear();
        QCOMPARE(grid.Cells(0, 1), QStringLiteral("label"));
        QCOMPARE(grid.Cells(1, 1), QString());
        grid.ClearMode = 0;
        grid.Clear();
        QCOMPARE(grid.Cells(0, 1), QString());
        QCOMPARE(grid.Cells(0, 0), QStringLiteral("h"));
        grid.ClearMode = 1;
        grid.Clear();
        QCOMPARE(grid.Cells(0, 0), QString());
    }

    // Check matches rows of two grids by the key column and writes a code into the result column
    // of each grid.
    void compareGrids()
    {
        TEditGrid mine;
        TEditGrid other;
        for (TEditGrid *grid : {&mine, &other})
            grid->SetRowCount(5);
        // Key in column 1, result in column 4, column 3 not compared.
        const QStringList mineRows[] = {{"A", "x", "1"}, {"B", "y", "2"}, {"", "z", ""}, {"D", "w", "9"}};
        const QStringList otherRows[] = {{"A", "x", "5"}, {"B", "Y", "2"}, {"C", "v", "3"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                mine.SetCells(c + 1, r + 1, mineRows[r][c]);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                other.SetCells(c + 1, r + 1, otherRows[r][c]);
        // Row A differs only in column 3, which the last argument leaves out of the comparison, so
        // it gets "0"; row B differs in column 2 ("y" against "Y") and gets "2".
        mine.Check(&other, 1, 4, QStringLiteral("3"));
        QCOMPARE(mine.Cells(4, 1), QStringLiteral("0"));
        QCOMPARE(mine.Cells(4, 2), QStringLiteral("2"));
        // Mine's row 3 has an empty key and gets "1", and row 4 (key D, absent from other) gets
        // "0"; other's row C, absent from mine, gets "3".
        QCOMPARE(mine.Cells(4, 3), QStringLiteral("1"));
        QCOMPARE(mine.Cells(4, 4), QStringLiteral("0"));
        QCOMPARE(other.Cells(4, 1), QStringLiteral("0"));
        QCOMPARE(other.Cells(4, 2), QStringLiteral("2"));
        QCOMPARE(other.Cells(4, 3), QStringLiteral("3"));
    }

    // The cell readers skip blanks, thousands separators and a trailing mark: the integer reader
    // drops the fraction, giving -1234, while the others keep -1234.56.
    void numericValues()
    {
        TEditGrid grid;
        grid.SetCells(1, 1, QStringLiteral("  -1,234.56円"));
        QCOMPARE(grid.GetCellValueI(1, 1), Q_INT64_C(-1234));
        QCOMPARE(grid.GetCellValueC(1, 1), -1234.56);
        QCOMPARE(grid.GetCellValueBCD(1, 1), QStringLiteral("-1234.56"));
        // An empty cell reads as 0.
        QCOMPARE(grid.GetCellValueI(1, 2), Q_INT64_C(0));
        QCOMPARE(grid.CompSeq(2, 3), 17);
        QCOMPARE(grid.CompSeq(501, 3), 0);
    }

    // Column and row setters with out of range arguments: the test fails only on a wrong size or
    // read, or a crash.
    void sizesAndBounds()
    {
        TEditGrid grid;
        grid.SetColCount(3);
        QCOMPARE(grid.Columns.size(), 3);
        grid.AddColumn();
        QCOMPARE(grid.ColCount(), 4);
        grid.SetColCount(0);
        // Asking for zero columns still leaves one column entry.
        QCOMPARE(grid.Columns.size(), 1);
        grid.SetColCount(3);
        grid.SetRowCount(3);
        grid.SetFixedeHeights(QStringLiteral("40"));
        QCOMPARE(grid.FixedeHeights(), QStringLiteral("40"));
        // A row past the end reads the same height as row -1.
        QCOMPARE(grid.RowHeights(99), grid.RowHeights(-1));
        grid.SetRowHeights(99, 10);
        grid.Add(6);
        QCOMPARE(grid.RowCount(), 6);
        // DispMode 1 with a Lines list paints images by index; "5" and "x" do not name an entry of
        // the one image list, and painting must still return.
        grid.Columns[1].DispMode = 1;
        grid.Columns[1].Lines = QStringList{"0", "5", "x"};
        grid.Images = {QPixmap(8, 8)};
        // Painting into a QImage needs no shown window.
        QImage image(200, 200, QImage::Format_ARGB32);
        QPainter painter(&image);
        grid.PaintCell(&painter, QRect(0, 0, 60, 20), 1, 1, false);
        grid.PaintCell(&painter, QRect(0, 0, 60, 20), 1, 2, false);
    }
};

// QTEST_MAIN creates the QApplication that widgets and the clipboard need; the moc include is
// required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestEditGrid)
#include "test_editgrid.moc"
