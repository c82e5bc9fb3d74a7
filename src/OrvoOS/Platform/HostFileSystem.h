#pragma once

#include "Platform/HostArchive.h"
#include "Platform/HostFs.h"

#include <functional>
#include <memory>

class QIODevice;

// The host's file system as the program reads and changes the user's files. Paths are text as
// HostFs decodes them. Reads follow no link at the path unless they say so. A change returns the
// host's localised error text when it failed and none when it succeeded, and never replaces an
// existing item, save for writeWhole. Every member may wait on the disk, and is safe to call from
// any thread. HostDisk is the host's; tests give a fake that fails where a real disk can't be made
// to.
class HostFileSystem
{
public:
    // Where a folder is on the disk, the same however a path reaches it.
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        friend bool operator==(const Identity &, const Identity &) = default;
    };
    struct Dates
    {
        std::optional<QDateTime> created; // UTC; none where the file system keeps no birth time
        std::optional<QDateTime> modified;
    };

    virtual ~HostFileSystem() = default;

    virtual std::optional<HostFs::Entry> entry(const QString &path) const = 0;
    virtual HostFs::Listing list(const QString &folder, bool withKinds, bool withHidden, bool withTags) const = 0;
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
    // The blocks allocated to an item, or to it and everything below it when it is a folder (hidden
    // entries included, links not followed, each file with several links counted once), so a
    // sparse file counts what it really holds. Entries that can't be read are skipped and a folder
    // that can't be listed counts its own blocks only. None when stopped() turned true before the
    // end or the item can't be read; stopped is asked before every entry. No depth exhausts it.
    virtual std::optional<qint64> allocatedSize(const QString &path, const std::function<bool()> &stopped) const = 0;
    // The same walk summing only what is not a folder (folders count 0), each link to a file
    // counted: what a volume's usage by folder adds up to. None as above.
    virtual std::optional<qint64> filesAllocatedSize(const QString &path, const std::function<bool()> &stopped) const = 0;
    // The folder at the path, a link there followed; none when no folder is there.
    virtual std::optional<Identity> folderIdentity(const QString &path) const = 0;
    // A link at the path not followed; both none when the item can't be read.
    virtual Dates dates(const QString &path) const = 0;
    // The item's tag names, as FileTagNames::read; a disk that hangs keeps the caller as long.
    virtual QStringList tagNames(const QString &path) const = 0;
    // A regular file open for reading, a link there followed. Opening never waits: a FIFO, socket
    // or device gives null without being read, as does a folder or a file that can't be opened.
    virtual std::unique_ptr<QIODevice> openToRead(const QString &path) const = 0;

    virtual std::optional<QString> makeFolder(const QString &path) = 0;
    // Creates a folder and every missing folder above it; an existing folder is fine.
    virtual std::optional<QString> makeFolders(const QString &path) = 0;
    // Renames an item to a free path on the same device, as HostFs::renameWithoutReplacing: 0, or
    // the error number (EEXIST when the path is taken, EXDEV across devices).
    virtual int rename(const QString &from, const QString &to) = 0;
    // The file's whole new contents, written aside and put in its place in one step only once all
    // of it is on the disk (WholeFile), so a reader sees the old contents or the new and a
    // failure, a full disk among them, leaves the file as it was.
    virtual std::optional<QString> writeWhole(const QString &path, const QByteArray &bytes) = 0;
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
