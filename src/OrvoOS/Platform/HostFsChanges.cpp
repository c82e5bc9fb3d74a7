// The changing half of HostFs: POSIX calls by path, so that nothing is ever replaced and a link is
// never followed.
#include "Platform/HostFs.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace HostFs {

namespace {

std::optional<QString> failure(int error)
{
    if (error == 0)
        return std::nullopt;
    return qt_error_string(error);
}

QByteArray child(const QByteArray &folder, const char *name)
{
    return folder + '/' + name;
}

// The names in a folder, without "." and "..", as raw bytes.
std::optional<std::vector<QByteArray>> rawNames(const QByteArray &folder)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return std::nullopt;
    std::vector<QByteArray> result;
    while (const dirent *d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0)
            result.emplace_back(d->d_name);
    }
    ::closedir(dir);
    return result;
}

// Tags and other user attributes travel with a copy; a target that cannot hold them still gets
// the contents.
void copyUserAttributes(const QByteArray &from, const QByteArray &to)
{
    const ssize_t length = ::llistxattr(from.constData(), nullptr, 0);
    if (length <= 0)
        return;
    QByteArray list(length, '\0');
    if (::llistxattr(from.constData(), list.data(), list.size()) != length)
        return;
    for (const QByteArray &name : list.split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t size = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(size, '\0');
        if (::lgetxattr(from.constData(), name.constData(), value.data(), value.size()) == size)
            ::lsetxattr(to.constData(), name.constData(), value.constData(), value.size(), 0);
    }
}

void copyTimes(const QByteArray &to, const struct stat &st)
{
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW);
}

int copyContents(int in, int out)
{
    std::vector<char> buffer(1 << 18);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

int copyFile(const QByteArray &from, const QByteArray &to, const struct stat &st, bool &created)
{
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    created = true;
    int error = copyContents(in, out);
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    return error;
}

// Copies one entry and everything below it; created tells whether the entry at `to` was made,
// so that only what this copy made is ever removed.
int copyEntry(const QByteArray &from, const QByteArray &to, bool &created)
{
    struct stat st;
    if (::lstat(from.constData(), &st) != 0)
        return errno;
    if (S_ISLNK(st.st_mode)) {
        QByteArray target(st.st_size + 1, '\0');
        const ssize_t length = ::readlink(from.constData(), target.data(), target.size());
        if (length < 0)
            return errno;
        target.truncate(length);
        if (::symlink(target.constData(), to.constData()) != 0)
            return errno;
        created = true;
        return 0;
    }
    if (S_ISDIR(st.st_mode)) {
        // Writable while it fills; its own mode comes last.
        if (::mkdir(to.constData(), 0700) != 0)
            return errno;
        created = true;
        const auto names = rawNames(from);
        if (!names)
            return errno;
        for (const QByteArray &name : *names) {
            bool made = false;
            if (const int error = copyEntry(child(from, name), child(to, name), made))
                return error;
        }
        copyUserAttributes(from, to);
        ::chmod(to.constData(), st.st_mode & 07777);
        copyTimes(to, st);
        return 0;
    }
    if (S_ISREG(st.st_mode)) {
        if (const int error = copyFile(from, to, st, created))
            return error;
        copyUserAttributes(from, to);
        copyTimes(to, st);
        return 0;
    }
    if (S_ISFIFO(st.st_mode)) {
        if (::mkfifo(to.constData(), st.st_mode & 0777) != 0)
            return errno;
        created = true;
        return 0;
    }
    // Sockets and devices mean nothing in another place.
    return ENOTSUP;
}

// The check before a moved original is removed: the same kinds, sizes, link targets and names.
bool sameTree(const QByteArray &a, const QByteArray &b)
{
    struct stat sa;
    struct stat sb;
    if (::lstat(a.constData(), &sa) != 0 || ::lstat(b.constData(), &sb) != 0)
        return false;
    if ((sa.st_mode & S_IFMT) != (sb.st_mode & S_IFMT))
        return false;
    if (S_ISREG(sa.st_mode))
        return sa.st_size == sb.st_size;
    if (S_ISLNK(sa.st_mode)) {
        char ta[4096];
        char tb[4096];
        const ssize_t la = ::readlink(a.constData(), ta, sizeof ta);
        const ssize_t lb = ::readlink(b.constData(), tb, sizeof tb);
        return la >= 0 && la == lb && std::memcmp(ta, tb, size_t(la)) == 0;
    }
    if (!S_ISDIR(sa.st_mode))
        return true;
    auto namesA = rawNames(a);
    auto namesB = rawNames(b);
    if (!namesA || !namesB || namesA->size() != namesB->size())
        return false;
    for (const QByteArray &name : *namesA) {
        if (!sameTree(child(a, name), child(b, name)))
            return false;
    }
    return true;
}

int removeEntry(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(path.constData()) == 0 ? 0 : errno;
    int first = 0;
    if (const auto names = rawNames(path)) {
        for (const QByteArray &name : *names) {
            const int error = removeEntry(child(path, name));
            if (first == 0)
                first = error;
        }
    } else {
        first = errno;
    }
    if (::rmdir(path.constData()) != 0 && first == 0)
        first = errno;
    return first;
}

int copyFresh(const QByteArray &from, const QByteArray &to)
{
    bool created = false;
    int error = copyEntry(from, to, created);
    if (error == 0 && !sameTree(from, to))
        error = EIO;
    if (error != 0 && created)
        removeEntry(to);
    return error;
}

} // namespace

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

std::optional<QString> makeFolder(const QString &path)
{
    return failure(::mkdir(QFile::encodeName(path).constData(), 0777) == 0 ? 0 : errno);
}

std::optional<QString> move(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return std::nullopt;
    if (errno != EXDEV)
        return failure(errno);
    if (const int error = copyFresh(source, target))
        return failure(error);
    return failure(removeEntry(source));
}

std::optional<QString> copy(const QString &from, const QString &to)
{
    return failure(copyFresh(QFile::encodeName(from), QFile::encodeName(to)));
}

std::optional<QString> remove(const QString &path)
{
    return failure(removeEntry(QFile::encodeName(path)));
}

std::optional<QString> makeAlias(const QString &path, const QString &original)
{
    const QByteArray target = QFile::encodeName(standardized(original));
    return failure(::symlink(target.constData(), QFile::encodeName(path).constData()) == 0 ? 0 : errno);
}

QStringList names(const QString &folder)
{
    QStringList result;
    if (const auto raw = rawNames(QFile::encodeName(folder))) {
        for (const QByteArray &name : *raw)
            result.append(QFile::decodeName(name));
    }
    return result;
}

namespace {

qint64 sizeBelow(const QByteArray &folder)
{
    qint64 total = 0;
    const auto names = rawNames(folder);
    if (!names)
        return 0;
    for (const QByteArray &name : *names) {
        const QByteArray path = child(folder, name);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            continue;
        total += S_ISDIR(st.st_mode) ? sizeBelow(path) : qint64(st.st_size);
    }
    return total;
}

} // namespace

qint64 size(const QString &path)
{
    const QByteArray raw = QFile::encodeName(path);
    struct stat st;
    if (::lstat(raw.constData(), &st) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? sizeBelow(raw) : qint64(st.st_size);
}

} // namespace HostFs
