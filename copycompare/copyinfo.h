#pragma once
// Copy-information files (".CPI"): the lines that a copy set-up is saved in. Widget-free.
#include <QString>

// The two connection strings of a copy-information file, passwords in the clear (a stored file may
// hold them encrypted like the connection list, or in the clear).
struct TCopyInfoConnects {
    QString Source;
    QString Destination;
};

// Reads "CONNECTSTR_S=" and "CONNECTSTR_D=" of the file; false with ArgError set when the file cannot
// be read or a password cannot be decrypted.
bool ReadCopyInfoConnects(const QString &ArgFile, TCopyInfoConnects &ArgConnects, QString &ArgError);
