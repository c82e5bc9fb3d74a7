#pragma once

#include "Platform/HostArchive.h"
#include "Platform/HostFs.h"

// The host's file system as the files service reads and changes it. Paths are text as HostFs
// decodes them. Reads follow no link at the path unless they say so. A change returns the host's
// localised error text when it failed and none when it succeeded, and never replaces an existing
// item. Every member is safe to call from any thread; the service calls them on its workers.
// HostDisk is the host's; tests give a fake that fails where a real disk can't be made to.
class HostFileSystem
{
public:
    virtual ~HostFileSystem() = default;

    virtual std::optional<HostFs::Entry> entry(const QString &path) const = 0;
    virtual HostFs::Listing list(const QString &folder, bool withKinds, bool withHidden) const = 0;
    // The names of a folder's direct contents, hidden ones included; none when it can't be read.
    virtual std::optional<QStringList> names(const QString &folder) const = 0;
    // Whether anything is at the path, a dangling link included.
    virtual bool exists(const QString &path) const = 0;
    virtual bool isFolder(const QString &path, bool followLink) const = 0;
    virtual bool isAlias(const QString &path) const = 0;
    // The existing original of a link, followed to the end; none for a dangling link or a loop.
    virtual std::optional<QString> resolveAlias(const QString &path) const = 0;
    // The path with every link on the way resolved; none, and error set when given, when it leads
    // nowhere.
    virtual std::optional<QString> realPath(const QString &path, QString *error) const = 0;
    // True when both paths name one entry, links at their ends not followed.
    virtual bool sameEntry(const QString &a, const QString &b) const = 0;
    // The logical size of a file or of everything below a folder; 0 when it can't be read.
    virtual qint64 size(const QString &path) const = 0;

    virtual std::optional<QString> makeFolder(const QString &path) = 0;
    // Creates a folder and every missing folder above it; an existing folder is fine.
    virtual std::optional<QString> makeFolders(const QString &path) = 0;
    // To a free path; across devices a copy whose original is then removed.
    virtual std::optional<QString> move(const QString &from, const QString &to) = 0;
    // An item, a folder with its whole contents, to a free path; a failed copy leaves nothing.
    virtual std::optional<QString> copy(const QString &from, const QString &to) = 0;
    // An item, a folder with its whole contents, never following a link.
    virtual std::optional<QString> remove(const QString &path) = 0;
    // A link at path to the absolute path of the original.
    virtual std::optional<QString> makeAlias(const QString &path, const QString &original) = 0;
    // Into the host's own Trash of the item's device; false when it stays where it was.
    virtual bool trash(const QString &path) = 0;
    virtual HostArchive::Made zip(const QString &folder, const QString &name, const QStringList &members) = 0;
};
