#pragma once
// The remembered connection strings in the program settings file, section "Connect": C0 to C99 and
// the chosen one under "C-", passwords encrypted there and in the clear here. The list is read in one
// read of the file and written in one read-modify-write.
#include <QString>
#include <QStringList>

class ConnectListFile {
public:
    static constexpr int CnsMaxConnect = 100;

    explicit ConnectListFile(const QString &ArgIniFile) : FIniFile(ArgIniFile) {}

    struct Entries {
        QStringList Strings; // the non-empty keys, in key order
        QString Chosen;      // "C-", read only when asked for
        QString KeyError;    // why a password could not be decrypted (the first reason); empty when all were
    };
    Entries Read(bool ArgWithChosen) const;

    // Writes the strings to C0 onwards and the chosen one to "C-" (and to C0 when the list is empty),
    // removing the keys past the last entry so a deleted string does not come back. ArgRemoveAll first
    // removes every key of the list, so the entries are written anew at the section's end. Gives why a
    // password was not stored (it is left out then), empty when all were.
    QString Write(const QStringList &ArgStrings, const QString &ArgChosen, bool ArgRemoveAll) const;

private:
    QString FIniFile;
};
