/*
 * Identifies a file or folder by device and inode, so that it can be found again after its name
 * changes. Making a bookmark records those numbers beside the path; resolving one first tries that
 * path, then compares the numbers with every entry of the folder that held it. Both go through the
 * same identity lookup, so they agree on what counts as the same item.
 */
#include "Model/Music/Library/Sources/Bookmark.h"

#include "Platform/HostFs.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace Bookmark {

namespace {

struct Identity
{
    quint64 dev = 0;
    quint64 ino = 0;
    mode_t kind = 0;
};

std::optional<Identity> identity(const QString &path)
{
    struct stat st;
    // lstat doesn't follow links, so a link is identified as itself and not by its target, and one
    // with a missing target still has an identity.
    if (::lstat(HostFs::encodePath(path).constData(), &st) != 0)
        return std::nullopt;
    return Identity{quint64(st.st_dev), quint64(st.st_ino), st.st_mode & S_IFMT};
}

// Numbers travel as text: JSON's doubles can't hold every 64-bit inode.
std::optional<quint64> number(const QJsonObject &o, const char *key)
{
    bool ok = false;
    const quint64 value = o.value(QLatin1StringView(key)).toString().toULongLong(&ok);
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

} // namespace

std::optional<QByteArray> make(const QString &path)
{
    const std::optional<Identity> id = identity(path);
    if (!id)
        return std::nullopt;
    QJsonObject o;
    o.insert(QLatin1StringView("path"), HostFs::standardized(path));
    o.insert(QLatin1StringView("dev"), QString::number(id->dev));
    o.insert(QLatin1StringView("ino"), QString::number(id->ino));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<Resolved> resolve(const QByteArray &bookmark)
{
    const QJsonDocument document = QJsonDocument::fromJson(bookmark);
    const QJsonObject o = document.object();
    const QString path = o.value(QLatin1StringView("path")).toString();
    const std::optional<quint64> dev = number(o, "dev");
    const std::optional<quint64> ino = number(o, "ino");
    // Bytes that aren't JSON give an empty object, so they fail here along with a relative path or
    // a number that doesn't parse.
    if (!document.isObject() || !path.startsWith(u'/') || !dev || !ino)
        return std::nullopt;
    const QString standard = HostFs::standardized(path);
    // Having something at the old path is not enough: an item with other numbers there sends the
    // search on to the folder.
    if (const std::optional<Identity> here = identity(standard); here && here->dev == *dev && here->ino == *ino)
        return Resolved{standard, false};
    // Just this one folder is listed, not the folders below it, which keeps the search to one
    // lookup per entry.
    const QString parent = HostFs::parentPath(standard);
    const std::optional<QStringList> names = HostFs::names(parent);
    if (!names)
        return std::nullopt;
    for (const QString &name : *names) {
        // The root already ends in a slash, so "/" and "Songs" must give "/Songs" and not
        // "//Songs".
        const QString candidate = parent == u"/" ? QString(u'/' + name) : QString(parent + u'/' + name);
        if (const std::optional<Identity> there = identity(candidate); there && there->dev == *dev && there->ino == *ino)
            return Resolved{candidate, true};
    }
    return std::nullopt;
}

} // namespace Bookmark
