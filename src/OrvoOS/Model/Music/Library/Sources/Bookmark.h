#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What stands in for a security-scoped bookmark on the host: the item's path, device and inode,
// as JSON. Others store the bytes without reading them.
namespace Bookmark {

// None when nothing is at the path.
std::optional<QByteArray> make(const QString &path);

struct Resolved
{
    QString path;
    // The item was found elsewhere than the bookmark says: its bookmark wants renewing.
    bool stale = false;
};

// The item with the bookmark's device and inode: at the bookmark's path, else an entry of that
// kind in the path's old folder (moved or given a new name). None when it is in neither place or
// the bytes are not a bookmark.
std::optional<Resolved> resolve(const QByteArray &bookmark);

} // namespace Bookmark
