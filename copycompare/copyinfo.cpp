#include "copycompare/copyinfo.h"
#include "common/zu_strings.h"
#include "common/zu_textlines.h"
#include "dbaccess/connsecret.h"

#include <QStringList>

namespace {

// The keys in the order a line is matched against them: the first key that the line starts with,
// or that the line is a leading part of, letter case aside, takes the line.
const QStringList CnsKeys{QStringLiteral("SELECT_SQL="),   QStringLiteral("CONNECTSTR_S="),
                          QStringLiteral("CONNECTSTR_D="), QStringLiteral("TABLE_S="),
                          QStringLiteral("OUTTABLETRNCATE="), QStringLiteral("TABLE_D="),
                          QStringLiteral("ComCnsDBType_D=")};

QString matchedKey(const QString &ArgLine)
{
    for (const QString &key : CnsKeys) {
        if (Zu_Check(ArgLine, key, QStringLiteral("US")) == 0)
            return key;
    }
    return QString();
}

} // namespace

bool ReadCopyInfoConnects(const QString &ArgFile, TCopyInfoConnects &ArgConnects, QString &ArgError)
{
    ArgConnects = {};
    QStringList lines;
    if (!ReadTextLines(ArgFile, lines)) {
        ArgError = QStringLiteral("ファイルを読めません(") + ArgFile + QLatin1Char(')');
        return false;
    }
    for (const QString &line : std::as_const(lines)) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = matchedKey(line);
        QString *target = key == CnsKeys[1] ? &ArgConnects.Source : key == CnsKeys[2] ? &ArgConnects.Destination : nullptr;
        if (!target)
            continue;
        *target = DecryptConnectPassword(line.mid(key.size()), ArgError);
        if (!ArgError.isEmpty())
            return false;
    }
    ArgError.clear();
    return true;
}
