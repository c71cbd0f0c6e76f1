#pragma once
// The SQL workbench: the statement page and eleven stored pages, each kept in a page file.
#include <QDialog>
#include <array>

class QPlainTextEdit;

class TFormMemo : public QDialog {
    Q_OBJECT
public:
    explicit TFormMemo(QWidget *parent = nullptr);

    // The statement page that the main window runs.
    QPlainTextEdit *RichEdit1 = nullptr;
    // Stored pages 0 to 10 (RichEdit10 to RichEdit20).
    std::array<QPlainTextEdit *, 11> StoredPages{};
};

extern TFormMemo *FormMemo;

// The path of memo page file `ArgNo` (0 to 11) for the current user.
QString MemoPageFile(int ArgNo);
// Writes an editor's lines to a page file (code page 932, CR LF), replacing it whole.
bool SaveMemoPage(int ArgNo, const QPlainTextEdit *ArgEditor);
// Loads a page file into an editor; false (the editor unchanged) when the file cannot be read.
bool LoadMemoPage(int ArgNo, QPlainTextEdit *ArgEditor);
