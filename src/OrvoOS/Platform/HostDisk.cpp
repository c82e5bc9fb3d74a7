/*
 * Carries out HostFileSystem's calls on the real disk. Most methods pass their arguments straight
 * on to HostFs, and a few to FileTagNames, WholeFile, HostTrash or HostArchive, so their rules
 * live there. The two block-counting walks, the folder identity, the dates and opening for reading
 * call the system here, each path first turned into its bytes by HostFs::encodePath. The object
 * keeps no state: what a walk gathers lives in the method's locals, which its callback shares.
 */
#include "Platform/HostDisk.h"

#include "Platform/FileTagNames.h"
#include "Platform/HostFsTree.h"
#include "Platform/HostTrash.h"
#include "Platform/WholeFile.h"

#include <QFile>
#include <QSet>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// st_blocks counts 512-byte units whatever the file system's block size.
qint64 blocksOf(const struct stat &st)
{
    // Widened before multiplying, so the product is 64-bit: 8 blocks are 4096 bytes.
    return qint64(st.st_blocks) * 512;
}

// Whole milliseconds, the finer part dropped: 5 s and 1999999 ns give 5001. Nanoseconds count
// forward before 1970 too, so -1 s and 500000000 ns give -500.
QDateTime fromStatx(const struct statx_timestamp &stamp)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(stamp.tv_sec) * 1000 + stamp.tv_nsec / 1000000, Qt::UTC);
}

} // namespace

std::optional<HostFs::Entry> HostDisk::entry(const QString &path) const
{
    return HostFs::entry(path);
}

HostFs::Listing HostDisk::list(const QString &folder, bool withKinds, bool withHidden, bool withTags) const
{
    return HostFs::list(folder, withKinds, withHidden, withTags);
}

std::optional<QStringList> HostDisk::names(const QString &folder) const
{
    return HostFs::names(folder);
}

bool HostDisk::exists(const QString &path) const
{
    return HostFs::exists(path);
}

bool HostDisk::isFolder(const QString &path, bool followLink) const
{
    return HostFs::isFolder(path, followLink);
}

bool HostDisk::isAlias(const QString &path) const
{
    return HostFs::isAlias(path);
}

std::optional<QString> HostDisk::resolveAlias(const QString &path) const
{
    return HostFs::resolveAlias(path);
}

std::optional<QString> HostDisk::realPath(const QString &path, QString *error) const
{
    return HostFs::realPath(path, error);
}

bool HostDisk::sameEntry(const QString &a, const QString &b) const
{
    return HostFs::sameEntry(a, b);
}

qint64 HostDisk::size(const QString &path) const
{
    return HostFs::size(path);
}

// Takes the item's own blocks, then adds those of each entry the walk meets. A folder of 4096
// bytes holding one file of 8192 bytes under two names gives 12288.
std::optional<qint64> HostDisk::allocatedSize(const QString &path, const std::function<bool()> &stopped) const
{
    const QByteArray raw = HostFs::encodePath(path);
    struct stat st;
    // Asking stopped first means a call already cancelled never touches the disk.
    if (stopped() || ::fstatat(AT_FDCWD, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    qint64 total = blocksOf(st);
    if (!S_ISDIR(st.st_mode))
        return total;
    HostFs::Tree::Cursor cursor;
    // The folder's own blocks are known by now, so failing to open it still gives an answer.
    if (cursor.open(AT_FDCWD, raw.constData()) != 0)
        return total;
    // Files with several links are counted at their first link only.
    QSet<std::pair<quint64, quint64>> linked;
    using HostFs::Tree::Step;
    const auto end = HostFs::Tree::walk(cursor, [&](const HostFs::Tree::Name &name, int dirFd, size_t) {
        if (stopped())
            return Step::stop;
        if (::fstatat(dirFd, name.bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Step::next;
        // Only files with more than one link are remembered, which keeps the set small. Folders
        // stay out, since on many file systems their link count comes from their subfolders.
        if (!S_ISDIR(st.st_mode) && st.st_nlink > 1 && !S_ISLNK(st.st_mode)) {
            // An inode number is unique only within its device, so both make the key.
            const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
            if (linked.contains(id))
                return Step::next;
            linked.insert(id);
        }
        total += blocksOf(st);
        return S_ISDIR(st.st_mode) ? Step::descend : Step::next;
    });
    // Only a stop throws the sum away; after another end of the walk, what was gathered is
    // returned.
    if (end == HostFs::Tree::WalkEnd::stopped)
        return std::nullopt;
    return total;
}

// Unlike allocatedSize, this starts from 0 and remembers no links: a folder holding one file of
// 8192 bytes under two names gives 16384.
std::optional<qint64> HostDisk::filesAllocatedSize(const QString &path, const std::function<bool()> &stopped) const
{
    const QByteArray raw = HostFs::encodePath(path);
    struct stat st;
    if (stopped() || ::fstatat(AT_FDCWD, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (!S_ISDIR(st.st_mode))
        return blocksOf(st);
    qint64 total = 0;
    HostFs::Tree::Cursor cursor;
    if (cursor.open(AT_FDCWD, raw.constData()) != 0)
        return total;
    using HostFs::Tree::Step;
    const auto end = HostFs::Tree::walk(cursor, [&](const HostFs::Tree::Name &name, int dirFd, size_t) {
        if (stopped())
            return Step::stop;
        if (::fstatat(dirFd, name.bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Step::next;
        // Descends before the addition below is reached, which is what keeps folders' own blocks
        // out.
        if (S_ISDIR(st.st_mode))
            return Step::descend;
        total += blocksOf(st);
        return Step::next;
    });
    if (end == HostFs::Tree::WalkEnd::stopped)
        return std::nullopt;
    return total;
}

std::optional<HostFileSystem::Identity> HostDisk::folderIdentity(const QString &path) const
{
    struct stat st;
    // stat, not lstat, so a link leads to its folder and both paths give the same identity; a
    // dangling link fails here.
    if (::stat(HostFs::encodePath(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return Identity{quint64(st.st_dev), quint64(st.st_ino)};
}

HostFileSystem::Dates HostDisk::dates(const QString &path) const
{
    Dates dates;
    struct statx st;
    const QByteArray raw = HostFs::encodePath(path);
    // statx rather than stat, as only it reports a birth time.
    if (::statx(AT_FDCWD, raw.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME, &st) != 0)
        return dates;
    // File systems that keep no birth time may still answer with the epoch.
    if ((st.stx_mask & STATX_BTIME) && (st.stx_btime.tv_sec != 0 || st.stx_btime.tv_nsec != 0))
        dates.created = fromStatx(st.stx_btime);
    // The mask alone decides here: a modification time of exactly the epoch is a valid one and is
    // kept.
    if (st.stx_mask & STATX_MTIME)
        dates.modified = fromStatx(st.stx_mtime);
    return dates;
}

QStringList HostDisk::tagNames(const QString &path) const
{
    return FileTagNames::read(path);
}

std::unique_ptr<QIODevice> HostDisk::openToRead(const QString &path) const
{
    // Opening a FIFO without O_NONBLOCK waits for a writer; its type is looked at before a read.
    const int fd = ::open(HostFs::encodePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // The type is asked of the open descriptor, not of the path, so what was checked is what will
    // be read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    // Once this succeeds the QFile owns fd and closes it when destroyed; until then each failing
    // return has to close it itself.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<QString> HostDisk::makeFolder(const QString &path)
{
    return HostFs::makeFolder(path);
}

std::optional<QString> HostDisk::makeFolders(const QString &path)
{
    return HostFs::makeFolders(path);
}

int HostDisk::rename(const QString &from, const QString &to)
{
    return HostFs::renameWithoutReplacing(from, to);
}

std::optional<QString> HostDisk::writeWhole(const QString &path, const QByteArray &bytes)
{
    return WholeFile::write(path, bytes);
}

std::optional<QString> HostDisk::move(const QString &from, const QString &to)
{
    return HostFs::move(from, to);
}

std::optional<QString> HostDisk::copy(const QString &from, const QString &to)
{
    return HostFs::copy(from, to);
}

std::optional<QString> HostDisk::remove(const QString &path)
{
    return HostFs::remove(path);
}

std::optional<QString> HostDisk::makeAlias(const QString &path, const QString &original)
{
    return HostFs::makeAlias(path, original);
}

bool HostDisk::trash(const QString &path)
{
    return HostTrash::trash(path);
}

HostArchive::Made HostDisk::zip(const QString &folder, const QString &name, const QStringList &members)
{
    return HostArchive::zip(folder, name, members);
}
