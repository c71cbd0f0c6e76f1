#pragma once
// The connection-string editor behind "...": the string's pairs and its raw text.
#include <QDialog>
#include <QList>
#include <QPair>

class QPlainTextEdit;
class QTableWidget;

class TConnectStrEditor : public QDialog {
    Q_OBJECT
public:
    explicit TConnectStrEditor(const QString &ArgConnect, QWidget *parent = nullptr);
    // The edited string, passwords in the clear.
    QString ConnectString() const;

    QTableWidget *GridPairs = nullptr;
    QPlainTextEdit *MemoRaw = nullptr;

private:
    void PairsEdited();
    void RawEdited();
    void ShowPairs(const QList<QPair<QString, QString>> &ArgPairs);
    QString FOriginal;
    bool FSyncing = false;
};

// Splits a connection string into its key=value pairs, keeping the spelling of both.
QList<QPair<QString, QString>> SplitConnectPairs(const QString &ArgConnect);
// Opens the editor; true (and the new string) when the user confirmed.
bool EditConnectString(QWidget *ArgParent, QString &ArgConnect);
