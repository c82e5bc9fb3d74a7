#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

class HostFileSystem;

// The rules of places every view of files shares: how a location is written and named, which
// places the file operations refuse to change, and free names for new items.
namespace FilePlaces {

// The standardised form of a location: no ".", "..", or trailing separators.
QUrl standardized(const QUrl &url);
bool samePlace(const QUrl &a, const QUrl &b);

// The name shown for a place: standard folders in the interface's language, "/" under the
// host volume's label, anything else its last path component as it is.
QString displayName(const QUrl &url);
// The tag a tag-view place shows.
std::optional<QString> tagNameOf(const QUrl &url);
// Whether the Text Editor reads the file, by its extension in any case.
bool isTextDocument(const QUrl &url);

// Exact host paths the file operations refuse to change.
const QSet<QString> &macProtected();
// The private disk's standard folders; trashing from below them asks first.
const QList<QUrl> &importantFolders();
// Places the operations refuse to move, copy, duplicate, compress or trash.
bool isProtected(const QUrl &url);
// isProtected, or the same entry as a protected place however the path reaches it. Reads the disk.
bool isProtectedPlace(const HostFileSystem &disk, const QUrl &url);
// Whether the item lies in the private Trash, at any depth.
bool isInTrash(const QUrl &url);
// Whether the item lies directly in the private Trash: only such an item has a way back.
bool isDirectlyInTrash(const QUrl &url);
bool isOnPrivateDisk(const QUrl &url);

// The name in the folder, or its first free numbered form ("Report 2.pdf"). Reads the disk.
QUrl unique(const HostFileSystem &disk, const QString &name, const QUrl &folder);
// The first free copy name beside the item ("Report copy.pdf"). Reads the disk.
QUrl copyName(const HostFileSystem &disk, const QUrl &url);
// The item's place inside the folder.
QUrl inFolder(const QUrl &folder, const QString &name);
QUrl parentOf(const QUrl &url);

} // namespace FilePlaces
