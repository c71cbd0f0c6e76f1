#include "common/zu_ini.h"
#include "common/zu_report.h"
#include "common/zu_textlines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace {

// Writers wait this long for one another; a writer holds the lock only for one read and one write.
constexpr int kLockWaitMs = 5000;

QStringList readLines(const QString &path)
{
    QStringList lines;
    ReadTextLines(path, lines);
    return lines;
}

// The section named by a "[name]" line, or a null string for any other line.
QString sectionOf(const QString &line)
{
    QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

bool keyMatches(const QString &line, const QString &key)
{
    int eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 && line.left(eq).trimmed().compare(key.trimmed(), Qt::CaseInsensitive) == 0;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Finds the key's line within the section: index of the line, and the index where the section ends.
struct Place {
    int sectionLine = -1;
    int sectionEnd = -1;
    int keyLine = -1;
};

Place locate(const QStringList &lines, const QString &section, const QString &key)
{
    Place place;
    for (int i = 0; i < lines.size(); ++i) {
        QString name = sectionOf(lines[i]);
        if (!name.isNull()) {
            if (place.sectionLine >= 0)
                break;
            if (sameName(name, section)) {
                place.sectionLine = i;
                place.sectionEnd = i + 1;
            }
            continue;
        }
        if (place.sectionLine < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            place.sectionEnd = i + 1;
        if (place.keyLine < 0 && keyMatches(lines[i], key))
            place.keyLine = i;
    }
    return place;
}

// The probe: an empty ".tmp" file beside the settings file shows the folder can be written.
bool probeWritable(const QString &iniPath)
{
    QFileInfo info(iniPath);
    QString probe = info.dir().filePath(info.completeBaseName() + QStringLiteral(".tmp"));
    if (!QFileInfo::exists(probe) && !QDir().mkpath(info.absolutePath())) {
        Zu_Report(mtWarning, QStringLiteral("指定されたファイルにアクセスできません(") + probe + QStringLiteral(")"), mbOK);
        return false;
    }
    QFile file(probe);
    if (!file.open(QIODevice::Append))
        return false;
    file.close();
    return QFile::remove(probe) || !QFileInfo::exists(probe);
}

// One read-modify-write of a settings file. A lock beside the file keeps other writers, in this process
// or another, from writing between the read and the write and so dropping this change or theirs. A file
// that exists but cannot be read is left alone: rewriting it would keep only the one key. The file keeps
// the encoding it was found in. `edit` gives false when it changed nothing.
bool rewrite(const QString &path, const std::function<bool(QStringList &)> &edit)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return false;
    QStringList lines;
    TextFileEncoding encoding;
    if (!ReadTextLines(path, lines, encoding) && QFileInfo::exists(path))
        return false;
    return !edit(lines) || WriteTextLines(path, lines, encoding);
}

// A value that cannot stand on one key line, or a key that cannot be one.
bool refused(const QString &key, const QString &value)
{
    return value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('='))
        || key.trimmed().isEmpty();
}

void putLine(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    Place place = locate(lines, section, key);
    const QString entry = key + QLatin1Char('=') + value;
    if (place.keyLine >= 0) {
        lines[place.keyLine] = entry;
    } else if (place.sectionLine >= 0) {
        lines.insert(place.sectionEnd, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(entry);
    }
}

} // namespace

QString Zu_GetIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
                  const QString &ArgDef)
{
    return Zu_GetIniKeys(ArgIniFileID, ArgItem1, {ArgItem2}, ArgDef).constFirst();
}

QStringList Zu_GetIniKeys(const QString &ArgIniFileID, const QString &ArgItem1, const QStringList &ArgItems,
                          const QString &ArgDef)
{
    const QStringList lines = readLines(ArgIniFileID);
    QStringList values;
    for (const QString &key : ArgItems) {
        const int at = locate(lines, ArgItem1, key).keyLine;
        values << (at < 0 ? ArgDef : lines[at].mid(lines[at].indexOf(QLatin1Char('=')) + 1));
    }
    return values;
}

bool Zu_PutIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2,
               const QString &ArgItem)
{
    if (refused(ArgItem2, ArgItem))
        return false;
    if (!probeWritable(ArgIniFileID))
        return false;
    return rewrite(ArgIniFileID, [&](QStringList &lines) {
        putLine(lines, ArgItem1, ArgItem2, ArgItem);
        return true;
    });
}

bool Zu_PutIniKeys(const QString &ArgIniFileID, const QString &ArgItem1,
                   const QList<std::pair<QString, std::optional<QString>>> &ArgItems)
{
    QList<TZuIniItem> items;
    for (const auto &[key, value] : ArgItems)
        items.append({ArgItem1, key, value});
    return Zu_PutIniKeys(ArgIniFileID, items);
}

bool Zu_PutIniKeys(const QString &ArgIniFileID, const QList<TZuIniItem> &ArgItems)
{
    bool all = true;
    const bool puts = std::any_of(ArgItems.begin(), ArgItems.end(), [](const TZuIniItem &item) { return item.Value.has_value(); });
    if (puts && !probeWritable(ArgIniFileID))
        return false;
    const bool written = rewrite(ArgIniFileID, [&](QStringList &lines) {
        bool changed = false;
        for (const TZuIniItem &item : ArgItems) {
            if (item.Value) {
                if (refused(item.Key, *item.Value)) {
                    all = false;
                    continue;
                }
                putLine(lines, item.Section, item.Key, *item.Value);
                changed = true;
            } else if (const int line = locate(lines, item.Section, item.Key).keyLine; line >= 0) {
                lines.removeAt(line);
                changed = true;
            }
        }
        return changed;
    });
    return written && all;
}

bool Zu_DelIni(const QString &ArgIniFileID, const QString &ArgItem1, const QString &ArgItem2)
{
    // Most calls find nothing to remove; only a removal takes the lock.
    QStringList current;
    if (!ReadTextLines(ArgIniFileID, current))
        return !QFileInfo::exists(ArgIniFileID);
    if (locate(current, ArgItem1, ArgItem2).keyLine < 0)
        return true;
    return rewrite(ArgIniFileID, [&](QStringList &lines) {
        Place place = locate(lines, ArgItem1, ArgItem2);
        if (place.keyLine < 0)
            return false;
        lines.removeAt(place.keyLine);
        return true;
    });
}
