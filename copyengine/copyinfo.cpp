#include "copyengine/copyinfo.h"
#include "common/commatext.h"
#include "common/zu_readonly.h"
#include "common/zu_strings.h"
#include "common/zu_textlines.h"
#include "dbaccess/connsecret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString CnsSelectSql = QStringLiteral("SELECT_SQL=");
const QString CnsConnectS = QStringLiteral("CONNECTSTR_S=");
const QString CnsConnectD = QStringLiteral("CONNECTSTR_D=");
const QString CnsTableS = QStringLiteral("TABLE_S=");
const QString CnsTruncate = QStringLiteral("OUTTABLETRNCATE=");
const QString CnsTableD = QStringLiteral("TABLE_D=");
const QString CnsDBTypeD = QStringLiteral("ComCnsDBType_D=");
// A further line of the condition: a comment to a reader that keeps only the first one.
const QString CnsSelectSqlMore = QStringLiteral("#SELECT_SQL+=");

// The keys in the order a line is matched against them: the first key that the line starts with,
// or that the line is a leading part of, letter case aside, takes the line.
const QStringList CnsKeys{CnsSelectSql, CnsConnectS, CnsConnectD, CnsTableS, CnsTruncate, CnsTableD, CnsDBTypeD};

// What a file whose password another user's key encrypted can do under another account.
const QString CnsOtherAccount = QStringLiteral(
    "パスワードは別のユーザーの鍵で暗号化されているかもしれません。別のアカウントで実行するには、"
    "このファイルの Password= にパスワードを平文で書く(ファイルはそのアカウントだけが読めるように)か、"
    "Password= を消して PostgreSQL なら PGPASSWORD、~/.pgpass またはサービスファイルから与えてください");

// The longest value a line gives: the condition's lines, and everything else.
constexpr qsizetype CnsConditionCut = 1024;
constexpr qsizetype CnsValueCut = 256;

// The number of items that makes a line a mapping line.
constexpr qsizetype CnsMappingItems = 8;

QString matchedKey(const QString &ArgLine)
{
    for (const QString &key : CnsKeys) {
        if (Zu_Check(ArgLine, key, QStringLiteral("US")) == 0)
            return key;
    }
    return QString();
}

QString unreadable(const QString &ArgFile)
{
    return QStringLiteral("ファイルを読めません(") + ArgFile + QLatin1Char(')');
}

QString bakPath(const QString &ArgCpi)
{
    return ArgCpi.left(ArgCpi.size() - 4) + QStringLiteral(".BAK");
}

} // namespace

bool ReadCopyInfo(const QString &ArgFile, TCopySetup &ArgSetup, QString &ArgError)
{
    ArgSetup = {};
    ArgError.clear();
    QStringList lines;
    if (!ReadTextLines(ArgFile, lines)) {
        ArgError = unreadable(ArgFile);
        return false;
    }
    bool inCondition = false;
    for (const QString &line : std::as_const(lines)) {
        if (inCondition && line.startsWith(CnsSelectSqlMore)) {
            ArgSetup.Condition += QLatin1Char('\n') + line.mid(CnsSelectSqlMore.size()).left(CnsConditionCut);
            continue;
        }
        inCondition = false;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = matchedKey(line);
        const QString value = line.mid(key.size());
        if (key == CnsSelectSql) {
            ArgSetup.Condition = value.left(CnsConditionCut);
            inCondition = true;
        } else if (key == CnsConnectS || key == CnsConnectD) {
            // Cut in the clear: an encrypted password is far longer than the one it stands for.
            const QString connect = DecryptConnectPassword(value, ArgError).left(CnsValueCut);
            if (!ArgError.isEmpty()) {
                ArgError += QStringLiteral("(%1)。%2").arg(ArgFile, CnsOtherAccount);
                return false;
            }
            (key == CnsConnectS ? ArgSetup.SourceConnect : ArgSetup.DestConnect) = connect;
        } else if (key == CnsTableS) {
            ArgSetup.SourceTable = value.left(CnsValueCut);
        } else if (key == CnsTruncate) {
            ArgSetup.Truncate = value == QLatin1String("1");
            ArgSetup.MappingLines.clear();
        } else if (key == CnsTableD) {
            ArgSetup.DestTable = value.left(CnsValueCut);
        } else if (key == CnsDBTypeD) {
            ArgSetup.DestKind = value.left(CnsValueCut);
        } else if (const QStringList items = CommaTextSplit(line); items.size() >= CnsMappingItems) {
            ArgSetup.MappingLines.append(items);
        }
    }
    return true;
}

QString CopyInfoFileName(const QString &ArgFile)
{
    const QFileInfo info(ArgFile);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".CPI");
}

bool WriteCopyInfo(const QString &ArgFile, const TCopySetup &ArgSetup, QString &ArgWritten, QString &ArgError)
{
    ArgError.clear();
    ArgWritten = CopyInfoFileName(ArgFile);
    const QString source = EncryptConnectPassword(ArgSetup.SourceConnect, ArgError);
    if (!ArgError.isEmpty())
        return false;
    const QString dest = EncryptConnectPassword(ArgSetup.DestConnect, ArgError);
    if (!ArgError.isEmpty())
        return false;

    QStringList lines{CnsConnectS + source, CnsConnectD + dest, CnsTableS + ArgSetup.SourceTable};
    const bool condition = std::any_of(ArgSetup.Condition.begin(), ArgSetup.Condition.end(),
                                       [](QChar c) { return c.unicode() > 32; });
    if (condition) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        const QStringList parts = ArgSetup.Condition.split(lineBreak);
        lines << CnsSelectSql + parts.first();
        for (const QString &part : parts.mid(1))
            lines << CnsSelectSqlMore + part;
    }
    lines << CnsTableD + ArgSetup.DestTable << CnsDBTypeD + ArgSetup.DestKind
          << CnsTruncate + (ArgSetup.Truncate ? QLatin1Char('1') : QLatin1Char('0'));
    for (const QStringList &items : ArgSetup.MappingLines) {
        QStringList fields;
        for (const QString &item : items)
            fields << CommaTextField(item);
        const QString line = fields.join(QLatin1Char(','));
        // A line that would read as a comment or a key starts with a blank, which the splitting skips.
        const bool misread = line.startsWith(QLatin1Char('#')) || !matchedKey(line).isEmpty();
        lines << (misread ? QLatin1Char(' ') + line : line);
    }

    if (Zu_FileReadOnly(ArgWritten)) {
        ArgError = GVemraComCns_ReadOnlyReason + QStringLiteral("(") + ArgWritten + QLatin1Char(')');
        return false;
    }
    // The previous file stays as ".BAK"; the new one replaces it only once it is written whole.
    if (QFileInfo::exists(ArgWritten)) {
        const QString bak = bakPath(ArgWritten);
        if ((QFileInfo::exists(bak) && !QFile::remove(bak)) || !QFile::copy(ArgWritten, bak)) {
            ArgError = QStringLiteral("控えファイルを作れません(") + bak + QLatin1Char(')');
            return false;
        }
    }
    if (!QDir().mkpath(QFileInfo(ArgWritten).path()) || !WriteTextLines(ArgWritten, lines)) {
        ArgError = QStringLiteral("ファイルに書き込めません(") + ArgWritten + QLatin1Char(')');
        return false;
    }
    return true;
}

bool ReadCopyBatchList(const QString &ArgFile, QStringList &ArgPaths, QString &ArgError)
{
    ArgPaths.clear();
    ArgError.clear();
    QStringList lines;
    if (!ReadTextLines(ArgFile, lines)) {
        ArgError = unreadable(ArgFile);
        return false;
    }
    for (const QString &line : std::as_const(lines)) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            ArgPaths << line;
    }
    return true;
}
