#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The graphics libraries keep the shaders they compile on disk between runs, in the user's cache
// folder. Mesa maps its cache's index into memory and writes through the mapping, so a disk with
// no room left for a page ends the process (SIGBUS) in the middle of a frame, the user's unsaved
// work with it. On a disk that is nearly full the caches are off for the run: shaders compile
// again at the next start, and that is all it costs.
namespace GraphicsCaches {

// The free space a cache's disk must have for the cache to be used.
inline constexpr qint64 kMinimumFreeBytes = 256LL * 1024 * 1024;

// A value of the process's environment; empty when unset.
using Environment = std::function<QByteArray(const char *name)>;
// The free bytes this user may still write on the disk that holds a path; none when unknown.
using FreeSpace = std::function<std::optional<qint64>(const QString &path)>;

// A cache on disk: the folder its library keeps it in, and the variable that turns it off.
struct Cache
{
    QString folder;
    QByteArray offSwitch;

    bool operator==(const Cache &) const = default;
};

// Mesa's shader cache and Qt's program binaries, in the folders their libraries pick: Mesa's own
// setting, else the cache home ($XDG_CACHE_HOME, else ~/.cache).
QList<Cache> caches(const Environment &environment);

// The switches to set: those of the caches whose disk has less than the minimum free, or whose
// free space cannot be read. A switch the user set already is left as it is.
QList<QByteArray> switchesToSet(const Environment &environment, const FreeSpace &freeSpace);

// Free bytes for this user on the disk of `path`, or of the nearest folder above it while it does
// not exist yet.
std::optional<qint64> freeBytes(const QString &path);

// Turns off, in this process's environment, the caches whose disk cannot take them. Before the
// application object and the web engine's processes exist, which read the switches as they start.
void keepOffFullDisks();

} // namespace GraphicsCaches
