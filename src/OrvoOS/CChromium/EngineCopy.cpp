/*
 * Copies an engine's library and helper while checking them against the signed manifest. The
 * manifest and its signature are read first; the digests they yield decide which files are copied
 * and what each must hash to. All reads go through one descriptor of the source folder, so
 * replacing the folder at its path midway does not mix two installations.
 */
#include "CChromium/EngineCopy.h"

#include "CChromium/EngineManifest.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace EngineCopy {

namespace {

constexpr qint64 kChunk = 1024 * 1024;

// The file name in the folder open at dirFd, opened for reading without following a link; only a
// regular file opens.
bool openIn(QFile &file, int dirFd, const QString &name)
{
    // O_NONBLOCK keeps the open from hanging on a FIFO of this name, which the fstat below then
    // turns away.
    const int fd = ::openat(dirFd, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

QByteArray readSmall(int dirFd, const QString &name, qint64 limit)
{
    QFile file;
    if (!openIn(file, dirFd, name) || file.size() > limit)
        return {};
    // One byte past the limit is asked for, so a file that grew after the size check comes out too
    // long instead of cut to fit: a signature gives 65 bytes, not its first 64.
    return file.read(limit + 1);
}

bool copyChecked(int fromDir, const QString &name, const QString &target, const QByteArray &digest)
{
    QFile from;
    if (!openIn(from, fromDir, name))
        return false;
    const QString path = target + u'/' + name;
    const mode_t mode = name == helperName ? 0700 : 0600;
    // O_EXCL refuses a name already there, so the bytes go only into a file made here. The helper
    // alone gets execute permission, as it is started as a program.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    QFile to;
    if (!to.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(kChunk, Qt::Uninitialized);
    bool written = true;
    for (;;) {
        const qint64 read = from.read(chunk.data(), kChunk);
        if (read <= 0) {
            written = read == 0;
            break;
        }
        hash.addData(QByteArrayView(chunk.constData(), read));
        if (to.write(chunk.constData(), read) != read) {
            written = false;
            break;
        }
    }
    // Closing flushes what QFile still buffers, so the error is asked for afterwards; a disk that
    // fills on the last write shows only then.
    to.close();
    return written && to.error() == QFileDevice::NoError && hash.result().toHex() == digest;
}

} // namespace

bool copyVerified(const QString &frameworks, const QByteArray &publicKey, const QString &target)
{
    const int dirFd = ::open(QFile::encodeName(frameworks).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0)
        return false;
    const auto digests = EngineManifest::signedDigests(
        readSmall(dirFd, EngineManifest::manifestName, EngineManifest::maxManifestBytes),
        readSmall(dirFd, EngineManifest::signatureName, 64), publicKey);
    bool copied = digests && digests->contains(libraryName);
    for (const QString &name : {libraryName, helperName}) {
        if (copied && digests->contains(name))
            copied = copyChecked(dirFd, name, target, digests->value(name));
    }
    ::close(dirFd);
    if (!copied) {
        // A failed copy can leave a partial or mismatched file, and the library may already be
        // there when the helper fails, so both names are removed.
        for (const QString &name : {libraryName, helperName})
            QFile::remove(target + u'/' + name);
    }
    return copied;
}

} // namespace EngineCopy
