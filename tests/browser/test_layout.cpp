// The main window and the workbench on a 1024x768 screen: each fits 1024 pixels with every control
// in reach and wide enough for its caption; the column settings grid shows its eight rows and the
// whole type names.
#include "windowtest_support.h"
#include "browser/ledgrin.h"
#include "controls/editgrid.h"
#include "controls/kcombobox.h"
#include "dbaccess/demodb.h"
#include "dbaccess/inputd.h"
#include "workbench/fmemo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Checks that the main window and the workbench fit a 1024-pixel width and that the column
// settings grid has room for its rows and type names. The class inherits windowtest::Windows, and
// initTestCase builds the data module and both windows once. Every test works on those same
// objects, and the entries added to their lists stay for later tests. A data row names a window,
// and window() maps that name to the window to check. Each test shows its window, resizes it to
// 1024 pixels, checks it and hides it again.
class TestLayout : public QObject, private windowtest::Windows {
    Q_OBJECT

private:

    // Any name other than "main" gives the workbench, so a mistyped row name tests the workbench.
    QWidget *window(const QString &name) const
    {
        return name == QLatin1String("main") ? static_cast<QWidget *>(main.get()) : memo.get();
    }

private slots:
    void initTestCase()
    {
        createWindows();
    }

    void fitsTheScreenWidth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("main window") << QStringLiteral("main");
        QTest::newRow("workbench") << QStringLiteral("memo");
    }
    void fitsTheScreenWidth()
    {
        QFETCH(QString, name);
        QWidget *w = window(name);
        // Long strings and names in the lists and on the recent-table buttons do not widen the window.
        const QString longName = QStringLiteral("売上明細_") + QString(60, QLatin1Char('x'));
        widget<TKComboBox>(QStringLiteral("ComboConnect"))->addItem(QStringLiteral("Provider=SQLite;Data Source=/") + longName);
        widget<TKComboBox>(QStringLiteral("KComboBoxTblNames"))->addItem(longName + QStringLiteral(",") + longName);
        widget<QPushButton>(QStringLiteral("ButtonMemo1"))->setText(longName);
        memo->KComboBoxTblNames1->addItem(longName);
        memo->KComboBoxTblNames2->addItem(longName);
        memo->ComboBoxItem1->addItem(longName);
        memo->ComboBoxItem2->addItem(longName);
        // Clears any maximized or minimized state so the resize below is applied as given.
        w->setWindowState(Qt::WindowNoState);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->resize(1024, 700);
        // The minimum width is checked before the actual width, so the failure message gives the
        // width the layout cannot go below.
        QVERIFY2(w->minimumSizeHint().width() <= 1024, qPrintable(QString::number(w->minimumSizeHint().width())));
        QCOMPARE(w->width(), 1024);
        // Lets the resize lay out the children before their positions are read.
        QCoreApplication::processEvents();
        for (QWidget *control : w->findChildren<QWidget *>()) {
            // Only buttons, combo boxes and line edits are measured, and labels and containers are
            // skipped.
            if (!qobject_cast<QAbstractButton *>(control) && !qobject_cast<QComboBox *>(control)
                && !qobject_cast<QLineEdit *>(control))
                continue;
            // The line edit inside an editable combo box is skipped, because the combo itself is
            // measured.
            if (!control->isVisibleTo(w) || qobject_cast<QComboBox *>(control->parentWidget()))
                continue;
            // For example, a button at x=1000 with width 40 spans 1000-1039 and fails the check
            // against the window rect 0-1023.
            const QRect area(control->mapTo(w, QPoint(0, 0)), control->size());
            const QString what = control->objectName() + QLatin1Char(' ')
                + QString::number(area.left()) + QLatin1Char('-') + QString::number(area.right());
            QVERIFY2(w->rect().contains(area), qPrintable(what));
            // Only a control that shares its row on purpose may be narrower than its caption.
            if (control->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored)
                QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(what));
        }
        w->hide();
    }

    void columnSettingsGridShowsRowsAndTypeNames()
    {
        const QString path = work.filePath(QStringLiteral("demo.db"));
        QVERIFY(CreateDemoDatabase(path));
        main->setWindowState(Qt::WindowNoState);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        main->resize(1024, 700);
        // connectTo disconnects first, so this works whatever connection an earlier test left.
        windowtest::connectTo(*main, DemoConnectString(path));
        windowtest::openTable(*main, QStringLiteral("社員"));
        clickOn(QStringLiteral("SpeedButtonGetSimpleInf"));
        QCoreApplication::processEvents();
        auto *grid = widget<TEditGrid>(QStringLiteral("EditGrid1"));
        // The loop below starts at column 1, so this requires at least two columns after column 0.
        QVERIFY(grid->ColCount() > 2);
        // Row 0's height is the unit, so with 24-pixel rows the viewport must be at least 192
        // pixels high.
        QVERIFY2(grid->viewport()->height() >= 8 * grid->RowHeights(0),
                 qPrintable(QString::number(grid->viewport()->height())));
        const QFontMetrics metrics(grid->font());
        for (int col = 1; col < grid->ColCount(); ++col) {
            // Only the field-name row and the type row must show their whole text, and a column
            // exactly as wide as the text fails.
            for (int row : {TFormMain::CnsGyoFID, TFormMain::CnsGyoKata}) {
                const QString text = grid->Cells(col, row);
                QVERIFY2(grid->ColWidths(col) > metrics.horizontalAdvance(text), qPrintable(text));
            }
        }
        main->hide();
    }
};

QTEST_MAIN(TestLayout)
#include "test_layout.moc"
