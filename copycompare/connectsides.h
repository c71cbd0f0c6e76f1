#pragma once
// The two connections of the copy and compare windows: for each side a connection selector, the
// "..." editor button, the connect button and the table selector, on the data module's third
// (From, source) and fourth (To, destination) connections; and the destination-kind selector.
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>
#include <functional>

class DbConnection;
class QLabel;
class QPushButton;
class TKComboBox;
class TSpBtn2;
class TStatusBarPanels;

// What the main window hands over: its connection list and how it edits and shows a string.
struct TConnectChoices {
    // Each entry as shown (password masked) and its string in the clear.
    QList<QPair<QString, QString>> Items;
    // The selector entry for a string.
    std::function<QString(const QString &)> Entry;
    // The connection-string editor; true and the edited string when the user confirms.
    std::function<bool(QWidget *, QString &)> Edit;
};

class TConnectSides : public QWidget {
    Q_OBJECT
public:
    TConnectSides(TStatusBarPanels *ArgStatus, QWidget *parent = nullptr);

    void SetChoices(const TConnectChoices &ArgChoices) { FChoices = ArgChoices; }

    // Showing: disconnect, fill the selectors from the choices, restore the section's choices, connect.
    void Show(const QString &ArgSection);
    // Closing: the section keeps the choices (connection strings with their passwords encrypted).
    void Save(const QString &ArgSection) const;

    // The connection string chosen on a side (From when ArgFrom), password in the clear.
    QString ConnectString(bool ArgFrom) const;
    DbConnection &Connection(bool ArgFrom) const;
    TKComboBox *Tables(bool ArgFrom) const { return ArgFrom ? KComboBox_TablesFrom : KComboBox_TablesTo; }

    // (Re)connects the side of the sender ("..." buttons and connection selectors); the "..." button
    // first opens the editor.
    void EditConnStr1Click(QObject *Sender);
    void SpBtnFromConnectClick(QObject *Sender);
    // Chooses the string on a side, adding its entry when it is new, and connects as a change of the
    // selector does.
    void ConnectTo(bool ArgFrom, const QString &ArgConnect);
    // Fills the table selector from its side's connection; true when the To side was filled.
    bool GetTableNames(TKComboBox *ArgSender);
    // Chooses the From table's namesake on the To side; true when there is one.
    bool ChooseSameTable();

    QLabel *LabelFrom = nullptr;
    TKComboBox *ComboBox_AliasFrom = nullptr;
    QPushButton *EditConnStr1 = nullptr;
    TSpBtn2 *SpBtnFromConnect = nullptr;
    QLabel *LabelTo = nullptr;
    TKComboBox *ComboBox_AliasTo = nullptr;
    QPushButton *EditConnStr2 = nullptr;
    TSpBtn2 *SpBtnToConeect = nullptr;
    TKComboBox *KComboBoxDBType = nullptr;
    TKComboBox *KComboBox_TablesFrom = nullptr;
    TKComboBox *KComboBox_TablesTo = nullptr;

signals:
    // A table was chosen in a table selector by the user.
    void TableChosen(bool ArgFrom);

private:
    bool OpenSide(bool ArgFrom);
    void ChooseConnect(TKComboBox *ArgAlias, const QString &ArgConnect);

    TStatusBarPanels *FStatus;
    TConnectChoices FChoices;
};
