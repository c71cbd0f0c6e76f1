/*
 * Edits a connection string in a modal dialog with two linked views: a key/value grid and the raw
 * text. Editing the grid rebuilds the raw text through joinPairs. Editing the raw text re-splits
 * it with SplitConnectPairs and refills the grid through ShowPairs. FSyncing stops each update
 * from setting off the other view's handler. Both views show the masked string, FOriginal keeps
 * the clear one, and ConnectString restores the password from it.
 */
#include "browser/connstreditor.h"
#include "dbaccess/connsecret.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Pairs with a blank key are dropped, which is how the spare empty row and cleared rows leave the
// string. Values go back as they stand, quotes included.
QString joinPairs(const QList<QPair<QString, QString>> &pairs)
{
    QStringList parts;
    for (const auto &pair : pairs) {
        if (!pair.first.trimmed().isEmpty())
            parts << pair.first + QLatin1Char('=') + pair.second;
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace

QList<QPair<QString, QString>> SplitConnectPairs(const QString &ArgConnect)
{
    QList<QPair<QString, QString>> pairs;
    QString part;
    QChar quote;
    // Splits at the first "=", so a value may hold more of them. A part without "=" becomes a key
    // with an empty value. Blank parts, such as those from ";;" or a trailing ";", are skipped,
    // and nothing is trimmed.
    auto flush = [&] {
        const int eq = part.indexOf(QLatin1Char('='));
        if (!part.trimmed().isEmpty())
            pairs.append({eq < 0 ? part : part.left(eq), eq < 0 ? QString() : part.mid(eq + 1)});
        part.clear();
    };
    // A value in quotes, or in ODBC braces ("}}" inside stands for "}"), keeps its ";".
    for (qsizetype i = 0; i < ArgConnect.size(); ++i) {
        const QChar c = ArgConnect[i];
        if (quote.isNull() && c == QLatin1Char(';')) {
            flush();
            continue;
        }
        // A quote opens only where a value begins: the part must already have "=" with only blanks
        // after it. So the apostrophe in Password=a'b stays plain text. The quote characters
        // themselves stay in the value.
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('{'))
            && part.contains(QLatin1Char('=')) && part.mid(part.indexOf(QLatin1Char('=')) + 1).trimmed().isEmpty()) {
            quote = c == QLatin1Char('{') ? QLatin1Char('}') : c;
        } else if (c == quote) {
            // For {a}}b;c} both braces of "}}" are appended and the brace stays open, so the value
            // keeps "a}}b;c" inside its braces verbatim.
            if (c == QLatin1Char('}') && i + 1 < ArgConnect.size() && ArgConnect[i + 1] == c)
                part += ArgConnect[i++];
            else
                quote = QChar();
        }
        part += c;
    }
    flush();
    return pairs;
}

TConnectStrEditor::TConnectStrEditor(const QString &ArgConnect, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConnectStrEditor"));
    setWindowTitle(QStringLiteral("接続文字列の編集"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("項目"), this));
    GridPairs = new QTableWidget(0, 2, this);
    GridPairs->setObjectName(QStringLiteral("GridPairs"));
    GridPairs->setHorizontalHeaderLabels({QStringLiteral("キー"), QStringLiteral("値")});
    GridPairs->horizontalHeader()->setStretchLastSection(true);
    GridPairs->setColumnWidth(0, 160);
    layout->addWidget(GridPairs, 1);
    layout->addWidget(new QLabel(QStringLiteral("接続文字列"), this));
    MemoRaw = new QPlainTextEdit(this);
    MemoRaw->setObjectName(QStringLiteral("MemoRaw"));
    MemoRaw->setMaximumHeight(90);
    layout->addWidget(MemoRaw);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 420);

    // The password stays out of sight: the editor shows "****" and puts the real one back on OK.
    FOriginal = ArgConnect;
    // Both views are filled before the change handlers are connected, so this first fill triggers
    // neither of them.
    ShowPairs(SplitConnectPairs(MaskConnectPassword(ArgConnect)));
    MemoRaw->setPlainText(MaskConnectPassword(ArgConnect));
    connect(GridPairs, &QTableWidget::itemChanged, this, &TConnectStrEditor::PairsEdited);
    connect(MemoRaw, &QPlainTextEdit::textChanged, this, &TConnectStrEditor::RawEdited);
}

void TConnectStrEditor::ShowPairs(const QList<QPair<QString, QString>> &ArgPairs)
{
    // FSyncing stops PairsEdited from acting on the refill. Every item is replaced, and the count
    // leaves one row past the pairs, so the grid never has zero rows and pairs.last() in
    // PairsEdited always has an element.
    FSyncing = true;
    GridPairs->setRowCount(static_cast<int>(ArgPairs.size()) + 1);
    for (int row = 0; row < GridPairs->rowCount(); ++row) {
        const bool filled = row < ArgPairs.size();
        GridPairs->setItem(row, 0, new QTableWidgetItem(filled ? ArgPairs[row].first : QString()));
        GridPairs->setItem(row, 1, new QTableWidgetItem(filled ? ArgPairs[row].second : QString()));
    }
    FSyncing = false;
}

void TConnectStrEditor::PairsEdited()
{
    if (FSyncing)
        return;
    QList<QPair<QString, QString>> pairs;
    for (int row = 0; row < GridPairs->rowCount(); ++row) {
        auto text = [&](int col) { return GridPairs->item(row, col) ? GridPairs->item(row, col)->text() : QString(); };
        pairs.append({text(0), text(1)});
    }
    // Keeps RawEdited from re-splitting the text and refilling the grid under the cell being
    // edited.
    FSyncing = true;
    MemoRaw->setPlainText(joinPairs(pairs));
    FSyncing = false;
    // Keep one empty row at the end for a new pair.
    if (!pairs.last().first.isEmpty())
        ShowPairs(SplitConnectPairs(MemoRaw->toPlainText()));
}

void TConnectStrEditor::RawEdited()
{
    if (!FSyncing)
        ShowPairs(SplitConnectPairs(MemoRaw->toPlainText()));
}

QString TConnectStrEditor::ConnectString() const
{
    // The text is trimmed, split and rejoined, which drops blank keys and empty segments.
    // UnmaskConnectPassword then gets FOriginal to bring back the password the editor showed
    // masked.
    return UnmaskConnectPassword(joinPairs(SplitConnectPairs(MemoRaw->toPlainText().trimmed())), FOriginal);
}

bool EditConnectString(QWidget *ArgParent, QString &ArgConnect)
{
    TConnectStrEditor editor(ArgConnect, ArgParent);
    // On cancel ArgConnect is left as it was.
    if (editor.exec() != QDialog::Accepted)
        return false;
    ArgConnect = editor.ConnectString();
    return true;
}
