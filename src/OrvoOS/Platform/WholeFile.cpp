#include "Platform/WholeFile.h"

#include "Platform/HostFs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WholeFile {

namespace {

int writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += wrote;
    }
    return 0;
}

// What the partial is given before the bytes go in, so no reader ever sees them less private.
int takeMode(int fd, const QByteArray &target, Access access)
{
    if (access == Access::ownerOnly)
        return ::fchmod(fd, 0600) == 0 ? 0 : errno;
    struct stat before;
    // A file system that keeps no modes keeps the new file's; that is no reason to lose the text.
    if (::stat(target.constData(), &before) == 0 && S_ISREG(before.st_mode))
        ::fchmod(fd, before.st_mode & 07777);
    return 0;
}

// The partial's contents on the disk, or why not. A file system that can't flush at all
// (EINVAL) has nothing more to give than the writes did.
int fill(int fd, const QByteArray &target, const QByteArray &bytes, Access access)
{
    if (const int error = takeMode(fd, target, access))
        return error;
    if (const int error = writeAll(fd, bytes))
        return error;
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

} // namespace

std::optional<QString> write(const QString &path, const QByteArray &bytes, Access access)
{
    QString target = path;
    if (access == Access::asBefore) {
        if (const std::optional<QString> original = HostFs::resolveAlias(path))
            target = *original;
    }
    const QByteArray native = HostFs::encodePath(target);
    const HostFs::Partial partial = HostFs::makePartial(HostFs::parentPath(HostFs::standardized(target)));
    if (partial.error)
        return partial.error;
    const QByteArray partialNative = HostFs::encodePath(partial.path);
    int error = fill(partial.fd, native, bytes, access);
    if (::close(partial.fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(partialNative.constData(), native.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(partialNative.constData());
    HostFs::partialDone(partial.path);
    if (error != 0)
        return qt_error_string(error);
    // The new name itself reaches the disk too; the contents already have.
    const QByteArray folder = HostFs::encodePath(HostFs::parentPath(HostFs::standardized(target)));
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return std::nullopt;
}

} // namespace WholeFile
