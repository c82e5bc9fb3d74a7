#include "Platform/GraphicsCaches.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace GraphicsCaches {

QList<Cache> caches(const Environment &environment)
{
    QString cacheHome = QFile::decodeName(environment("XDG_CACHE_HOME"));
    if (cacheHome.isEmpty()) {
        const QByteArray home = environment("HOME");
        cacheHome = (home.isEmpty() ? QDir::homePath() : QFile::decodeName(home)) + QStringLiteral("/.cache");
    }
    QString mesa = QFile::decodeName(environment("MESA_SHADER_CACHE_DIR"));
    if (mesa.isEmpty())
        mesa = cacheHome + QStringLiteral("/mesa_shader_cache");
    return {{mesa, QByteArrayLiteral("MESA_SHADER_CACHE_DISABLE")},
            {cacheHome, QByteArrayLiteral("QT_DISABLE_SHADER_DISK_CACHE")}};
}

QList<QByteArray> switchesToSet(const Environment &environment, const FreeSpace &freeSpace)
{
    QList<QByteArray> switches;
    for (const Cache &cache : caches(environment)) {
        if (!environment(cache.offSwitch.constData()).isEmpty())
            continue;
        const std::optional<qint64> free = freeSpace(cache.folder);
        if (!free || *free < kMinimumFreeBytes)
            switches.append(cache.offSwitch);
    }
    return switches;
}

std::optional<qint64> freeBytes(const QString &path)
{
    QFileInfo folder(path);
    while (!folder.exists()) {
        const QString above = folder.absolutePath();
        if (above == folder.absoluteFilePath())
            return std::nullopt;
        folder = QFileInfo(above);
    }
    struct statvfs disk;
    if (::statvfs(QFile::encodeName(folder.absoluteFilePath()).constData(), &disk) != 0)
        return std::nullopt;
    return qint64(disk.f_bavail) * qint64(disk.f_frsize);
}

void keepOffFullDisks()
{
    const Environment environment = [](const char *name) { return qgetenv(name); };
    // Both libraries read "true" and "1" alike.
    for (const QByteArray &offSwitch : switchesToSet(environment, freeBytes))
        qputenv(offSwitch.constData(), QByteArrayLiteral("1"));
}

} // namespace GraphicsCaches
