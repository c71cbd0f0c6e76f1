#pragma once
// Output files that the user marked read-only (a generated script, a workbook, a copy-information
// file): never replaced unasked. The writers refuse them; a window asks first and, given leave, lifts
// the mark for its write and puts it back on the new file.
#include <QString>

class QWidget;

// True when the file exists and is marked read-only: its owner has no write permission, or this user
// may not write it. The mark holds for root too, who could write the file all the same.
bool Zu_FileReadOnly(const QString &ArgPath);
// Why a writer refuses such a file, for its message.
extern const QString GVemraComCns_ReadOnlyReason;

// A window's leave to replace an output file: when the file is read-only the user is asked in a box
// whether to replace it, and a yes lifts the mark for the write. Granted() is false after a no, or when
// the mark cannot be lifted (which is reported). The file's own permissions come back on whatever file
// stands at the path when the object goes.
class TZuReplaceReadOnly {
public:
    TZuReplaceReadOnly(QWidget *ArgOwner, const QString &ArgPath);
    ~TZuReplaceReadOnly();
    TZuReplaceReadOnly(const TZuReplaceReadOnly &) = delete;
    TZuReplaceReadOnly &operator=(const TZuReplaceReadOnly &) = delete;

    bool Granted() const { return FGranted; }

private:
    QString FPath;
    bool FGranted = true;
    bool FLifted = false;
    unsigned FMode = 0;
};
