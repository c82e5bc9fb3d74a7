#include "Platform/HostTrash.h"

#include "Platform/HostFs.h"

#include <QDateTime>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostTrash {

namespace {

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat st;
    if (::lstat(HostFs::encodePath(path).constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

// The topmost folder above path that still lies on its device: the mount it belongs to.
QString mountOf(const QString &path, dev_t device)
{
    QString top = HostFs::parentPath(path);
    while (top != QLatin1String("/")) {
        const QString up = HostFs::parentPath(top);
        if (deviceOf(up) != device)
            break;
        top = up;
    }
    return top;
}

// A folder of the Trash: made private when missing, refused when it is a link or someone else's,
// so that nobody can steer trashed items elsewhere.
bool ownFolder(const QString &path)
{
    const QByteArray raw = HostFs::encodePath(path);
    if (::mkdir(raw.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(raw.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

QByteArray infoText(const QString &recordedPath)
{
    return "[Trash Info]\nPath=" + HostFs::encodePath(recordedPath).toPercentEncoding("/")
        + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
        + '\n';
}

// The item's free name in the Trash, short enough that its info file's name fits too.
QString candidate(const QString &name, qint64 n)
{
    const qsizetype room = HostFs::kMaxNameBytes - qsizetype(sizeof ".trashinfo" - 1);
    if (n == 1 && HostFs::encodePath(name).size() <= room)
        return name;
    const auto [stem, extension] = HostFs::splitName(name);
    return HostFs::numberedName(stem, extension, n, room);
}

} // namespace

QString homeTrash()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

QString trashFor(const QString &path)
{
    const auto device = deviceOf(path);
    if (!device)
        return {};
    // The home Trash may not exist yet; the nearest folder above it that does tells its device.
    QString dataHome = HostFs::parentPath(homeTrash());
    while (!HostFs::exists(dataHome) && dataHome != QLatin1String("/"))
        dataHome = HostFs::parentPath(dataHome);
    if (deviceOf(dataHome) == device)
        return homeTrash();
    return mountOf(HostFs::standardized(path), *device) + QStringLiteral("/.Trash-") + QString::number(::getuid());
}

bool trash(const QString &path)
{
    const QString item = HostFs::standardized(path);
    const QString trashDir = trashFor(item);
    if (trashDir.isEmpty() || HostFs::contains(trashDir, item) || HostFs::contains(item, trashDir))
        return false;
    HostFs::makeFolders(HostFs::parentPath(trashDir));
    if (!ownFolder(trashDir) || !ownFolder(trashDir + QStringLiteral("/files"))
        || !ownFolder(trashDir + QStringLiteral("/info")))
        return false;
    // The home Trash records absolute paths, a mount's Trash paths relative to the mount.
    const QString top = HostFs::parentPath(trashDir);
    const QString recorded = trashDir == homeTrash() ? item : item.mid(top == QLatin1String("/") ? 1 : top.size() + 1);
    const QByteArray info = infoText(recorded);
    const QString name = item.mid(item.lastIndexOf(QLatin1Char('/')) + 1);
    for (qint64 n = 1;; ++n) {
        const QString free = candidate(name, n);
        const QByteArray infoPath = HostFs::encodePath(trashDir + QStringLiteral("/info/") + free + QStringLiteral(".trashinfo"));
        // The info file is claimed first: its exclusive creation is what makes the name ours.
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.constData());
            return false;
        }
        const int error = HostFs::renameWithoutReplacing(item, trashDir + QStringLiteral("/files/") + free);
        if (error == 0)
            return true;
        ::unlink(infoPath.constData());
        if (error != EEXIST)
            return false;
    }
}

} // namespace HostTrash
