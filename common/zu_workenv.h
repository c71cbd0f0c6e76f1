#pragma once
// The work environment every window shares: the work folder, the current user and the files kept there.
#include <QString>
#include <cstdint>

// The work folder (the program's, or the per-user data folder when that is not writable).
extern QString GComWrkPATH;
// The current user from the chosen connection string.
extern QString GComWrkUserName;
// "ORACLE", "SQLSERVER", "POSTGRE", "ACCESS" or "SQLITE".
extern QString GComWrkDBType;
// 1 when "-ZU" keeps the environment per user.
extern std::uint8_t GComWrkZuEnv;
extern QString GComWrkZuApTitle;

// The program settings file (the connection list).
QString ProgramIniFile();
// The environment file.
QString EnvIniFile();
// The workbench's settings file.
QString MemoIniFile();
// The path of memo page file `ArgNo` (0 to 11) for the current user.
QString MemoPageFile(int ArgNo);
// The work folder for a program in `ArgProgDir`: that folder when writable, else the per-user data folder.
QString WorkFolderFor(const QString &ArgProgDir);
// The work folder of this program: the folder that LEDGRIN_WORK names (the tests keep their files out
// of the build tree with it), else WorkFolderFor the program's folder.
QString ChosenWorkFolder();
// The user text of a connection string: "USER ID" upper-cased, blanks removed, path separators and
// bracket characters replaced so it is safe in file and section names.
QString UserIDOf(const QString &ArgConnect);
