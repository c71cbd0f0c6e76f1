#pragma once
// "-B:LIST.CIS": runs the copies of the copy-information files that a batch list names, one after
// the other, without a window, for scheduled jobs. One line per copy and the reasons of failures go
// to standard error.
#include <QString>
#include <QStringList>
#include <optional>

class QTextStream;

// Exit statuses of the batch.
enum TCopyBatchExit { CopyBatchDone = 0, CopyBatchFailed = 1, CopyBatchNoList = 2 };

// Runs every copy of the list: CopyBatchDone when each completed without an error.
int RunCopyBatch(const QString &ArgFile, QTextStream &ArgErr);
// The whole run for main(), before any window exists: a null result when "-B:" is not given.
std::optional<int> CopyBatchCommandMain(int argc, char *argv[]);
