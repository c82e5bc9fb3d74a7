// The changing half of HostFs. Every walk goes by descriptor and keeps its own stack, so a tree of
// any depth is copied, measured and removed alike; nothing is ever replaced and a link is never
// followed.
#include "Platform/HostFs.h"

#include "Platform/HostFsPartials.h"
#include "Platform/HostFsTree.h"

#include <QMutex>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace HostFs {

namespace {

using Tree::Cursor;
using Tree::Name;

std::atomic<bool> g_noReplaceRenames{true};
std::atomic<bool> g_hardLinks{true};
QMutex g_meanwhileLock;
std::function<void()> g_meanwhile;

// Where a test stands in for another program that takes the new name at the worst moment.
void meanwhile()
{
    std::function<void()> hook;
    {
        QMutexLocker locker(&g_meanwhileLock);
        hook = g_meanwhile;
    }
    if (hook)
        hook();
}

std::optional<QString> failure(int error)
{
    if (error == 0)
        return std::nullopt;
    return qt_error_string(error);
}

// A descriptor that closes itself.
class Fd
{
public:
    explicit Fd(int fd = -1)
        : m_fd(fd)
    {
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Closes now, for the error a late write reports there.
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// An entry named by its folder's descriptor and its own name, the way every change below works.
struct Place
{
    Fd folder;
    QByteArray folderPath;
    QByteArray name;
    int error = 0;
};

// Opens the folder that holds path (following links on the way there, as any path does).
void openPlace(const QString &path, Place &place)
{
    QByteArray raw = encodePath(standardized(path));
    const qsizetype slash = raw.lastIndexOf('/');
    if (raw == "/" || raw.isEmpty() || slash < 0) {
        place.error = EINVAL;
        return;
    }
    place.name = raw.mid(slash + 1);
    raw.truncate(slash == 0 ? 1 : slash);
    place.folderPath = raw;
    int fd = ::open(raw.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be changed but not read still takes changes by name.
    if (fd < 0 && errno == EACCES)
        fd = ::open(raw.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        place.error = errno;
    else
        place.folder = Fd(fd);
}

bool isFolder(unsigned char type, int dirFd, const char *name)
{
    if (type != DT_UNKNOWN)
        return type == DT_DIR;
    struct stat st;
    return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

std::optional<QByteArray> linkTarget(int dirFd, const char *name)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = ::readlinkat(dirFd, name, target.data(), target.size());
        if (length < 0)
            return std::nullopt;
        if (length < target.size()) {
            target.truncate(length);
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// Removals

// Removes an entry and everything below it. Goes on past entries it can't remove and returns
// the first failure. A tree of this copy's own making is made writable on the way, so that a
// folder copied read-only is no obstacle to taking back a failed copy.
int removeTree(int parentFd, const char *name, bool ownCopy = false)
{
    struct stat st;
    if (::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(parentFd, name, 0) == 0 ? 0 : errno;

    int first = 0;
    const auto note = [&first](int error) {
        if (first == 0)
            first = error;
    };
    struct Frame
    {
        std::vector<Name> names;
        size_t next = 0;
        QByteArray name; // in the folder above
    };
    Cursor cursor;
    if (const int error = cursor.open(parentFd, name)) {
        // An empty folder goes even when it can't be read.
        return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 ? 0 : error;
    }
    if (ownCopy)
        ::fchmod(cursor.fd(), 0700);
    std::vector<Frame> stack(1);
    stack.back().name = name;
    note(Tree::readNames(cursor.fd(), stack.back().names));
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.names.size()) {
            const QByteArray done = top.name;
            stack.pop_back();
            if (stack.empty())
                break;
            if (const int error = cursor.leave())
                return first ? first : error; // moved away meanwhile: stop here
            if (::unlinkat(cursor.fd(), done.constData(), AT_REMOVEDIR) != 0)
                note(errno);
            continue;
        }
        const Name &entry = top.names[top.next++];
        bool folder = isFolder(entry.type, cursor.fd(), entry.bytes.constData());
        if (!folder) {
            if (::unlinkat(cursor.fd(), entry.bytes.constData(), 0) == 0)
                continue;
            if (errno != EISDIR) { // a folder now, where the listing saw something else
                note(errno);
                continue;
            }
        }
        const QByteArray child = entry.bytes;
        if (const int error = cursor.enter(child.constData())) {
            if (::unlinkat(cursor.fd(), child.constData(), AT_REMOVEDIR) != 0)
                note(error);
            continue;
        }
        if (ownCopy)
            ::fchmod(cursor.fd(), 0700);
        Frame below;
        below.name = child;
        note(Tree::readNames(cursor.fd(), below.names));
        stack.push_back(std::move(below));
    }
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0)
        note(errno);
    return first;
}

// Copying

// User attributes (tags among them) travel with a copy; a target that can't hold them still gets
// the contents.
void copyUserAttributes(int from, int to)
{
    char small[1024];
    QByteArray list;
    ssize_t length = ::flistxattr(from, small, sizeof small);
    if (length < 0 && errno == ERANGE) {
        length = ::flistxattr(from, nullptr, 0);
        if (length > 0) {
            list.resize(length);
            length = ::flistxattr(from, list.data(), list.size());
        }
    } else if (length > 0) {
        list = QByteArray(small, length);
    }
    if (length <= 0)
        return;
    list.truncate(length);
    for (const QByteArray &name : list.split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t size = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::fgetxattr(from, name.constData(), value.data(), value.size());
        if (got >= 0)
            ::fsetxattr(to, name.constData(), value.constData(), size_t(got), 0);
    }
}

bool sameTime(const timespec &copy, const timespec &original)
{
    if (copy.tv_sec == original.tv_sec && copy.tv_nsec == original.tv_nsec)
        return true;
    // File systems that keep whole seconds, or two-second steps, round down.
    return copy.tv_nsec == 0 && original.tv_sec - copy.tv_sec >= 0 && original.tv_sec - copy.tv_sec <= 1;
}

class Copier
{
public:
    // Each file is flushed on its own when asked (a copy of one file); a tree is flushed at the end.
    explicit Copier(bool flushEachFile)
        : m_flushEachFile(flushEachFile)
    {
    }

    // Copies the entry fromName of fromDir, and everything below it, to the free name toName of
    // toDir. On failure part of the copy may remain; the caller removes it.
    int copy(int fromDir, const char *fromName, int toDir, const char *toName)
    {
        struct stat st;
        if (::fstatat(fromDir, fromName, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        if (!S_ISDIR(st.st_mode))
            return copyLeaf(fromDir, fromName, st, toDir, toName);
        return copyTree(fromDir, fromName, st, toDir, toName);
    }

private:
    int copyTree(int fromDir, const char *fromName, const struct stat &st, int toDir, const char *toName)
    {
        struct Frame
        {
            std::vector<Name> names;
            size_t next = 0;
            struct stat st;
        };
        // Writable while it fills; its own mode comes last.
        if (::mkdirat(toDir, toName, 0700) != 0)
            return errno;
        Cursor from;
        Cursor to;
        if (const int error = from.open(fromDir, fromName))
            return error;
        if (const int error = to.open(toDir, toName))
            return error;
        std::vector<Frame> stack(1);
        stack.back().st = st;
        if (const int error = Tree::readNames(from.fd(), stack.back().names))
            return error;
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.next == top.names.size()) {
                finishFolder(from.fd(), to.fd(), top.st);
                stack.pop_back();
                if (stack.empty())
                    break;
                if (const int error = from.leave())
                    return error;
                if (const int error = to.leave())
                    return error;
                continue;
            }
            const QByteArray name = top.names[top.next++].bytes;
            struct stat entry;
            if (::fstatat(from.fd(), name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno == ENOENT)
                    continue; // gone meanwhile
                return errno;
            }
            if (!S_ISDIR(entry.st_mode)) {
                if (const int error = copyLeaf(from.fd(), name.constData(), entry, to.fd(), name.constData()))
                    return error;
                continue;
            }
            if (::mkdirat(to.fd(), name.constData(), 0700) != 0)
                return errno;
            if (const int error = from.enter(name.constData()))
                return error;
            if (const int error = to.enter(name.constData()))
                return error;
            Frame below;
            below.st = entry;
            if (const int error = Tree::readNames(from.fd(), below.names))
                return error;
            stack.push_back(std::move(below));
        }
        return 0;
    }

    static void finishFolder(int from, int to, const struct stat &st)
    {
        copyUserAttributes(from, to);
        ::fchmod(to, st.st_mode & 07777);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(to, times);
    }

    int copyLeaf(int fromDir, const char *fromName, const struct stat &st, int toDir, const char *toName)
    {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (S_ISREG(st.st_mode))
            return copyFile(fromDir, fromName, toDir, toName);
        if (S_ISLNK(st.st_mode)) {
            const auto target = linkTarget(fromDir, fromName);
            if (!target)
                return errno;
            if (::symlinkat(target->constData(), toDir, toName) != 0)
                return errno;
            ::utimensat(toDir, toName, times, AT_SYMLINK_NOFOLLOW);
            return 0;
        }
        if (S_ISFIFO(st.st_mode)) {
            if (::mkfifoat(toDir, toName, 0600) != 0)
                return errno;
            ::fchmodat(toDir, toName, st.st_mode & 07777, 0);
            ::utimensat(toDir, toName, times, AT_SYMLINK_NOFOLLOW);
            return 0;
        }
        // Sockets and devices mean nothing in another place.
        return ENOTSUP;
    }

    int copyFile(int fromDir, const char *fromName, int toDir, const char *toName)
    {
        // Not blocking: should the entry have become a pipe since it was read, opening must not wait.
        Fd in(::openat(fromDir, fromName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!in.isOpen())
            return errno;
        struct stat st;
        if (::fstat(in.get(), &st) != 0)
            return errno;
        if (!S_ISREG(st.st_mode))
            return ENOTSUP;
        Fd out(::openat(toDir, toName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!out.isOpen())
            return errno;
        // The file made here goes again when it can't be filled: no half file keeps a name.
        const int error = fill(in.get(), std::move(out), st);
        if (error)
            ::unlinkat(toDir, toName, 0);
        return error;
    }

    int fill(int in, Fd out, const struct stat &st)
    {
        if (const int error = copyContents(in, out.get(), st.st_size))
            return error;
        copyUserAttributes(in, out.get());
        ::fchmod(out.get(), st.st_mode & 07777);
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.get(), times);
        if (m_flushEachFile && ::fsync(out.get()) != 0)
            return errno;
        return out.close();
    }

    int copyContents(int in, int out, off_t size)
    {
        // In the kernel where it can (a copy on one file system may share the blocks), else
        // through one buffer.
        if (m_kernelCopy && size > 0) {
            const ssize_t done = ::copy_file_range(in, nullptr, out, nullptr, size_t(size), 0);
            // Nothing at all from a file that claims a size: one the kernel can't copy (sysfs).
            if (done > 0) {
                for (ssize_t more = done; more > 0;) {
                    more = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
                    if (more < 0)
                        return errno;
                }
                return 0;
            }
            if (done < 0) {
                if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
                    return errno;
                m_kernelCopy = errno != EXDEV; // across devices it never will; anything else may be this file
            }
        }
        if (m_buffer.empty())
            m_buffer.resize(size_t(1) << 18);
        for (;;) {
            const ssize_t got = ::read(in, m_buffer.data(), m_buffer.size());
            if (got == 0)
                return 0;
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            for (ssize_t put = 0; put < got;) {
                const ssize_t wrote = ::write(out, m_buffer.data() + put, size_t(got - put));
                if (wrote < 0) {
                    if (errno == EINTR)
                        continue;
                    return errno;
                }
                put += wrote;
            }
        }
    }

    const bool m_flushEachFile;
    bool m_kernelCopy = true;
    std::vector<char> m_buffer;
};

// Renames without ever replacing. NFS and many FUSE file systems answer the no-replace rename
// with EINVAL. There a file is linked under its new name and then unlinked (a link is refused where
// the name is taken); without hard links either, the new name is made by an exclusive create and
// filled, and then the old one goes. A folder first claims its new name by making it, so the
// rename can only replace that empty claim. No step looks first and acts after, so nothing that
// appears at the new name meanwhile is ever replaced.
int renameFree(int fromDir, const char *from, int toDir, const char *to)
{
    if (g_noReplaceRenames.load(std::memory_order_relaxed)) {
        if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
    }
    struct stat st;
    if (::fstatat(fromDir, from, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    meanwhile();
    if (S_ISDIR(st.st_mode)) {
        if (::mkdirat(toDir, to, 0700) != 0)
            return errno;
        if (::renameat(fromDir, from, toDir, to) == 0)
            return 0;
        const int error = errno;
        ::unlinkat(toDir, to, AT_REMOVEDIR);
        return error;
    }
    if (g_hardLinks.load(std::memory_order_relaxed)) {
        if (::linkat(fromDir, from, toDir, to, 0) == 0) {
            if (::unlinkat(fromDir, from, 0) == 0)
                return 0;
            const int error = errno;
            ::unlinkat(toDir, to, 0);
            return error;
        }
        // Only a file system without hard links goes on to the copy.
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return errno;
    }
    if (const int error = Copier(true).copy(fromDir, from, toDir, to))
        return error;
    if (::unlinkat(fromDir, from, 0) == 0)
        return 0;
    const int error = errno;
    ::unlinkat(toDir, to, 0);
    return error;
}

// True when the folder open at fd is the entry at (device, inode) or lies anywhere below it.
bool isWithin(int fd, dev_t device, ino_t inode)
{
    Fd current(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    while (current.isOpen()) {
        struct stat st;
        if (::fstat(current.get(), &st) != 0)
            return false;
        if (st.st_dev == device && st.st_ino == inode)
            return true;
        Fd up(::openat(current.get(), "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat above;
        if (!up.isOpen() || ::fstat(up.get(), &above) != 0)
            return false;
        if (above.st_dev == st.st_dev && above.st_ino == st.st_ino)
            return false; // the root
        current = std::move(up);
    }
    return false;
}

QByteArray pathIn(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? QByteArray(folder + name) : QByteArray(folder + '/' + name);
}

// Copies from to the free place to: into a partial in to's folder, flushed to the disk, and only
// then renamed into place without replacing anything. Nothing remains when it fails, and the
// journal of partials finds what an interruption leaves.
int copyIntoPlace(Place &from, Place &to)
{
    struct stat st;
    if (::fstatat(from.folder.get(), from.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    const bool folder = S_ISDIR(st.st_mode);
    // A folder copied into itself would grow for as long as it is copied.
    if (folder && isWithin(to.folder.get(), st.st_dev, st.st_ino))
        return EINVAL;
    struct stat taken;
    if (::fstatat(to.folder.get(), to.name.constData(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    const QByteArray partial = Partials::newName();
    const QByteArray journaled = pathIn(to.folderPath, partial);
    Partials::note(journaled);
    Copier copier(!folder);
    int error = copier.copy(from.folder.get(), from.name.constData(), to.folder.get(), partial.constData());
    // One flush of the target's file system writes every file and folder of a tree, where a
    // flush per file would wait for the disk once per file. A folder open only by path (one that
    // may be changed but not read) can't be flushed.
    if (error == 0 && folder && ::syncfs(to.folder.get()) != 0 && errno != EBADF)
        error = errno;
    if (error == 0)
        error = renameFree(to.folder.get(), partial.constData(), to.folder.get(), to.name.constData());
    if (error != 0)
        removeTree(to.folder.get(), partial.constData(), true);
    else
        ::fsync(to.folder.get());
    Partials::forget(journaled);
    return error;
}

bool sameTarget(int dirA, const char *a, int dirB, const char *b)
{
    const auto ta = linkTarget(dirA, a);
    return ta && ta == linkTarget(dirB, b);
}

// Whether the original entry is still what was copied, so that removing it loses nothing.
bool unchangedSince(int originalDir, const char *name, const struct stat &original, int copyDir, const struct stat &copy)
{
    if ((original.st_mode & S_IFMT) != (copy.st_mode & S_IFMT))
        return false;
    if (S_ISREG(original.st_mode))
        return original.st_size == copy.st_size && sameTime(copy.st_mtim, original.st_mtim);
    if (S_ISLNK(original.st_mode))
        return sameTarget(originalDir, name, copyDir, name);
    return true;
}

// After a move's copy: removes from the original what the copy holds and what has not changed
// since, and nothing else. Files that appeared meanwhile stay, and so do their folders.
int removeCopied(Place &original, Place &copy)
{
    struct stat so;
    struct stat sc;
    if (::fstatat(original.folder.get(), original.name.constData(), &so, AT_SYMLINK_NOFOLLOW) != 0
        || ::fstatat(copy.folder.get(), copy.name.constData(), &sc, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(so.st_mode) || !S_ISDIR(sc.st_mode)) {
        // Names differ at the top, so links are compared by their targets here.
        if ((so.st_mode & S_IFMT) != (sc.st_mode & S_IFMT))
            return 0;
        if (S_ISREG(so.st_mode) && !(so.st_size == sc.st_size && sameTime(sc.st_mtim, so.st_mtim)))
            return 0;
        if (S_ISLNK(so.st_mode)
            && !sameTarget(original.folder.get(), original.name.constData(), copy.folder.get(), copy.name.constData()))
            return 0;
        return ::unlinkat(original.folder.get(), original.name.constData(), 0) == 0 ? 0 : errno;
    }

    int first = 0;
    const auto note = [&first](int error) {
        if (first == 0 && error != ENOTEMPTY && error != EEXIST && error != ENOENT)
            first = error;
    };
    struct Frame
    {
        std::vector<Name> names; // the copy's
        size_t next = 0;
        QByteArray name;
    };
    Cursor from;
    Cursor to;
    if (const int error = from.open(original.folder.get(), original.name.constData()))
        return error;
    if (const int error = to.open(copy.folder.get(), copy.name.constData()))
        return error;
    std::vector<Frame> stack(1);
    if (const int error = Tree::readNames(to.fd(), stack.back().names))
        return error;
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.names.size()) {
            const QByteArray done = top.name;
            stack.pop_back();
            if (stack.empty())
                break;
            if (const int error = from.leave())
                return error;
            if (const int error = to.leave())
                return error;
            if (::unlinkat(from.fd(), done.constData(), AT_REMOVEDIR) != 0)
                note(errno);
            continue;
        }
        const QByteArray name = top.names[top.next++].bytes;
        struct stat a;
        struct stat b;
        if (::fstatat(from.fd(), name.constData(), &a, AT_SYMLINK_NOFOLLOW) != 0
            || ::fstatat(to.fd(), name.constData(), &b, AT_SYMLINK_NOFOLLOW) != 0
            || !unchangedSince(from.fd(), name.constData(), a, to.fd(), b))
            continue;
        if (!S_ISDIR(a.st_mode)) {
            if (::unlinkat(from.fd(), name.constData(), 0) != 0)
                note(errno);
            continue;
        }
        if (const int error = from.enter(name.constData())) {
            note(error);
            continue;
        }
        if (const int error = to.enter(name.constData())) {
            note(error);
            if (const int lost = from.leave())
                return lost; // the two walks no longer stand in matching folders
            continue;
        }
        Frame below;
        below.name = name;
        note(Tree::readNames(to.fd(), below.names));
        stack.push_back(std::move(below));
    }
    if (::unlinkat(original.folder.get(), original.name.constData(), AT_REMOVEDIR) != 0)
        note(errno);
    return first;
}

} // namespace

void setNoReplaceRenames(bool available)
{
    g_noReplaceRenames.store(available, std::memory_order_relaxed);
}

void setHardLinks(bool available, std::function<void()> meanwhileHook)
{
    g_hardLinks.store(available, std::memory_order_relaxed);
    QMutexLocker locker(&g_meanwhileLock);
    g_meanwhile = std::move(meanwhileHook);
}

Partial makePartial(const QString &folder)
{
    Partial made;
    const QByteArray place = encodePath(standardized(folder));
    const QByteArray path = pathIn(place, Partials::newName());
    Partials::note(path);
    made.fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made.fd < 0) {
        made.error = qt_error_string(errno);
        Partials::forget(path);
        return made;
    }
    made.path = decodePath(path);
    return made;
}

void partialDone(const QString &path)
{
    Partials::forget(encodePath(path));
}

void removeLeftoverPartials()
{
    Partials::sweep([](const QByteArray &path) {
        const qsizetype slash = path.lastIndexOf('/');
        const QByteArray name = path.mid(slash + 1);
        if (slash < 0 || !name.startsWith(Partials::kPrefix))
            return;
        const QByteArray parent = slash == 0 ? QByteArray("/") : path.left(slash);
        const Fd folder(::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st;
        // Only what this user's own program made: a name of another's is never touched.
        if (!folder.isOpen() || ::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || st.st_uid != ::getuid())
            return;
        removeTree(folder.get(), name.constData(), true);
    });
}

int renameWithoutReplacing(const QString &from, const QString &to)
{
    Place a;
    Place b;
    openPlace(from, a);
    openPlace(to, b);
    if (a.error || b.error)
        return a.error ? a.error : b.error;
    return renameFree(a.folder.get(), a.name.constData(), b.folder.get(), b.name.constData());
}

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(encodePath(path).constData(), &st) == 0;
}

std::optional<QString> makeFolder(const QString &path)
{
    return failure(::mkdir(encodePath(path).constData(), 0777) == 0 ? 0 : errno);
}

std::optional<QString> makeFolders(const QString &path)
{
    const QByteArray raw = encodePath(standardized(path));
    for (qsizetype slash = raw.indexOf('/', 1);; slash = raw.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? raw : raw.left(slash);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return failure(errno);
        if (slash < 0)
            break;
    }
    struct stat st;
    if (::stat(raw.constData(), &st) != 0)
        return failure(errno);
    return failure(S_ISDIR(st.st_mode) ? 0 : ENOTDIR);
}

std::optional<QString> move(const QString &from, const QString &to)
{
    Place a;
    Place b;
    openPlace(from, a);
    openPlace(to, b);
    if (a.error || b.error)
        return failure(a.error ? a.error : b.error);
    const int error = renameFree(a.folder.get(), a.name.constData(), b.folder.get(), b.name.constData());
    if (error != EXDEV)
        return failure(error);
    if (const int copied = copyIntoPlace(a, b))
        return failure(copied);
    return failure(removeCopied(a, b));
}

std::optional<QString> copy(const QString &from, const QString &to)
{
    Place a;
    Place b;
    openPlace(from, a);
    openPlace(to, b);
    if (a.error || b.error)
        return failure(a.error ? a.error : b.error);
    return failure(copyIntoPlace(a, b));
}

std::optional<QString> removeCopied(const QString &original, const QString &copy)
{
    Place a;
    Place b;
    openPlace(original, a);
    openPlace(copy, b);
    if (a.error || b.error)
        return failure(a.error ? a.error : b.error);
    return failure(removeCopied(a, b));
}

std::optional<QString> remove(const QString &path)
{
    Place place;
    openPlace(path, place);
    if (place.error)
        return failure(place.error);
    return failure(removeTree(place.folder.get(), place.name.constData()));
}

std::optional<QString> makeAlias(const QString &path, const QString &original)
{
    const QByteArray target = encodePath(standardized(original));
    return failure(::symlink(target.constData(), encodePath(path).constData()) == 0 ? 0 : errno);
}

std::optional<QStringList> names(const QString &folder)
{
    const Fd fd(::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<Name> raw;
    if (!fd.isOpen() || Tree::readNames(fd.get(), raw) != 0)
        return std::nullopt;
    QStringList result;
    result.reserve(qsizetype(raw.size()));
    for (const Name &name : raw)
        result.append(decodePath(name.bytes));
    return result;
}

qint64 size(const QString &path)
{
    Place place;
    openPlace(path, place);
    struct stat st;
    if (place.error || ::fstatat(place.folder.get(), place.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode))
        return st.st_size;
    Cursor cursor;
    if (cursor.open(place.folder.get(), place.name.constData()) != 0)
        return 0;
    qint64 total = 0;
    // An unreadable folder counts as empty.
    Tree::walk(cursor, [&total](const Name &name, int dirFd, size_t) {
        struct stat entry;
        if (::fstatat(dirFd, name.bytes.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
            return Tree::Step::next;
        if (S_ISDIR(entry.st_mode))
            return Tree::Step::descend;
        total += entry.st_size;
        return Tree::Step::next;
    });
    return total;
}

} // namespace HostFs
