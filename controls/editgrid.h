#pragma once
// The edit grid: a text grid whose column descriptions govern how headers and cells are drawn, with
// Enter and arrow navigation that skips marked columns, per-row modification flags and cell colours.
// Rows and columns count as in a string grid: the fixed rows and columns are rows and columns of the
// grid, and Cells(col, row) addresses them all.
#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

class QTableView;

enum TTrimFlg { tfNone, tfTrimLeft, tfTrimRight, tfTrim };

// How one grid column is drawn. DispMode: 0 text, 1 image (Lines holds image indexes), 3 check box.
struct TEGColumn
{
    TEGColumn();

    int DispMode = 0;
    QFont Font;
    QColor Color;
    Qt::Alignment Alignment = Qt::AlignLeft;
    Qt::Alignment Layout = Qt::AlignVCenter;
    QFont FxFont;
    QColor FxColor;
    Qt::Alignment FxAlignment = Qt::AlignHCenter;
    Qt::Alignment FxLayout = Qt::AlignVCenter;
    // Header text; with several fixed rows, a comma text with one entry per fixed row.
    QString FxText;
    // Not 0: the header (FxNL) or cell (NL) text is multi-line and starts this many pixels lower.
    int FxNL = 1;
    int NL = 0;
    // Above 1: this many data rows show as one merged cell.
    int RowG = 0;
    // Numeric picture for the cells ("Z,ZZ9", "---9.99").
    QString EditType;
    TTrimFlg TrimFlg = tfNone;
    // The column shows the row number, 1 for the first data row.
    bool LineNo = false;
    // Labels of a fixed column, or image indexes in image mode, by row.
    QStringList Lines;
    bool ParentFont = true;
    bool ParentFxFont = false;
    bool ParentColor = true;
    bool ParentFxColor = true;
    int Indent = 2;
    // Navigation passes this column by.
    bool SkipFlg = false;
};

class TEditGrid : public QTableWidget
{
    Q_OBJECT
    Q_PROPERTY(int ClearMode MEMBER ClearMode)
    Q_PROPERTY(int FixedRows READ FixedRows)
    Q_PROPERTY(int FixedCols READ FixedCols)

public:
    explicit TEditGrid(QWidget *parent = nullptr);
    using QTableWidget::edit;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

    // The string grid's view of the cells.
    int ColCount() const { return columnCount(); }
    void SetColCount(int ArgCount);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int ArgCount);
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int ArgCount);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int ArgCount);
    QString Cells(int ArgCol, int ArgRow) const;
    void SetCells(int ArgCol, int ArgRow, const QString &ArgText);
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    void SetCurrent(int ArgCol, int ArgRow);
    int TopRow() const;
    int ColWidths(int ArgCol) const;
    void SetColWidths(int ArgCol, int ArgWidth);
    int RowHeights(int ArgRow) const;
    void SetRowHeights(int ArgRow, int ArgHeight);
    // Editing allowed: the in-place editor opens on entering and follows the cursor.
    bool Editing() const { return FEditing; }
    void SetEditing(bool ArgOn);

    // One description per grid column; call ApplyColumns after changing them.
    QList<TEGColumn> Columns;
    TEGColumn &AddColumn();
    void ApplyColumns();
    // The data rows' height (every data row) and the first data row's height.
    void SetDataRowHeights(int ArgHeight);
    QString FixedeHeights() const;
    void SetFixedeHeights(const QString &ArgHeights);
    // Row numbers and column labels written into the cells, where programs read them.
    void SetColumnLines(int ArgCol, const QStringList &ArgLines);

    QColor Color2;
    QStringList CellsColors;
    int ClearMode = 0;
    bool NextEnter = true;
    bool NextRow = true;
    int PriorKeyCode = 0;
    QPointer<QWidget> NextName;
    QPointer<QWidget> PriorName;
    QColor FocusColor = Qt::yellow;
    bool FitHeight = false;
    bool FitWidth = false;
    QList<QPixmap> Images;

    void Add(int ArgGyo);
    void BeginUpdate();
    void EndUpdate();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void ClearColor();
    void ClipCopy(int ArgStCol, int ArgStRow, int ArgEndCol, int ArgEndRow);
    void Check(TEditGrid *ArgGrid, int ArgColSource, int ArgColResult, const QString &ArgSkipCol);
    void Copy(const TEditGrid *ArgGrid);
    int CompSeq(int ArgCol, int ArgRow) const;
    void Zu_ClearModify(int ArgRow);
    bool Zu_CheckModify(int ArgRow) const;
    void FirstSetFocus(bool GFlg);
    void LastSetFocus(bool GFlg);
    void PriorSetFocus() {}
    void NextSetFocus();
    void ForceFxText();
    void ItemIns();
    void ItemDel();
    void SetCellColor(int ArgCol, int ArgRow, const QColor &ArgColor);
    QColor GetCellColor(int ArgCol, int ArgRow) const;
    qint64 GetCellValueI(int ArgCol, int ArgRow) const;
    double GetCellValueC(int ArgCol, int ArgRow) const;
    // The cell's number as exact decimal text ("-1234.50").
    QString GetCellValueBCD(int ArgCol, int ArgRow) const;

    static QString Zu_DelDustNumZ(const QString &ArgText);
    static QString Zu_EditNum(const QString &ArgSource, const QString &ArgPicture);

    // What a cell shows: header texts, row numbers and numeric pictures applied (for drawing and tests).
    QString DisplayText(int ArgCol, int ArgRow) const;
    QColor CellColor(int ArgCol, int ArgRow) const;

    // Used by the grid's drawing and editing.
    void PaintCell(QPainter *ArgPainter, const QRect &ArgRect, int ArgCol, int ArgRow, bool ArgSelected) const;
    bool EditorKey(QWidget *ArgEditor, QKeyEvent *ArgEvent);
    void EditorCreated(QWidget *ArgEditor);

signals:
    void OnCellReturn(QObject *Sender, int ACol, int ARow, int &Key);
    void OnCellMoveAfter(QObject *Sender, int ACol, int ARow);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    const TEGColumn *Column(int ArgCol) const;
    bool IsSkip(int ArgCol) const;
    int FirstColumn() const;
    int LastColumn(int ArgFrom) const;
    bool MoveLeft();
    void MoveRight();
    bool NavigateKey(int ArgKey);
    void MarkRow(int ArgRow);
    void EnsureFlags();
    void SizeChanged();
    void RenumberRows();
    void ApplySpans();
    void ApplyFit();
    void PlaceFrozenRows();
    void OpenEditor();
    int CellIndex(int ArgCol, int ArgRow) const;

    int FFixedRows = 1;
    int FFixedCols = 1;
    bool FEditing = false;
    bool FTabbing = false;
    QList<bool> FModified;
    QTableView *FFrozen = nullptr;
};
