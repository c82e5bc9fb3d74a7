#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The host's file system as the files model sees it. Entries are read with lstat semantics: a
// symbolic link is an alias, never the folder or file it points to. Listing keeps every entry
// the directory returns (sockets, fifos, devices, dangling links) except hidden (dot) names, and
// an entry whose values cannot be read is still listed, bare. Folder sizes are absent; the kind
// is the MIME database's localised description. The host presents no folder as a single file, so
// nothing here is a package. Every function is safe to call from any thread.
namespace HostFs {

struct Entry
{
    QString path;
    QString name;
    bool isDirectory = false;
    bool isSymlink = false;
    std::optional<qint64> size;
    std::optional<QDateTime> modified; // UTC
    QString kind;
};

struct Listing
{
    QList<Entry> entries; // in the order the directory returned them
    std::optional<QString> error; // the host's localised error text when the folder can't be read
};

// One entry; absent when it cannot be read (as a rule: it does not exist).
std::optional<Entry> entry(const QString &path);
// The direct contents of a folder, unsorted.
Listing list(const QString &folder);

// The name the host shows for a location: the root volume's label (else "Computer") for "/",
// the last path component for anything else.
QString displayName(const QString &path);

// True for a symbolic link, whether or not its target exists.
bool isAlias(const QString &path);
// The existing original of a symbolic link, followed to the end; absent for a dangling link,
// a loop or anything that is not a link.
std::optional<QString> resolveAlias(const QString &path);

// "/a/b/../c/" -> "/a/c": no ".", "..", double or trailing separators; "/" stays "/".
QString standardized(const QString &path);
// The enclosing folder of a path; "/" for "/" itself.
QString parentPath(const QString &path);
// True when path is root or lies inside it, compared by whole path components.
bool contains(const QString &root, const QString &path);

} // namespace HostFs
