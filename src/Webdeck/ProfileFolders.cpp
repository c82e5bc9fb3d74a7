/*
 * Sorts the entries of a profile root by name alone, and deletes folder trees depth first.
 * Deciding touches nothing on disk; deleting works relative to folders already held open, so a
 * path changed meanwhile does not redirect it. Single failures along the way are not reported: a
 * last look at the name decides the result.
 */
#include "ProfileFolders.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace Webdeck::ProfileFolders {

namespace {

// Removes name in the folder open at dirFd. A folder is opened without following a link, so one
// swapped for a link on the way is refused rather than entered.
void removeEntry(int dirFd, const char *name)
{
    struct stat info = {};
    if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlinkat(dirFd, name, 0);
        return;
    }
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        DIR *dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return;
        }
        // The names are gathered before anything is deleted, since POSIX does not say what readdir
        // returns for entries removed during a scan.
        std::vector<QByteArray> names;
        while (const dirent *entry = ::readdir(dir)) {
            const QByteArray child(entry->d_name);
            if (child != "." && child != "..")
                names.push_back(child);
        }
        for (const QByteArray &child : names)
            removeEntry(::dirfd(dir), child.constData());
        ::closedir(dir);
    }
    ::unlinkat(dirFd, name, AT_REMOVEDIR);
}

} // namespace

bool isProfileName(QStringView name)
{
    // The length rules out the 38-character form in braces, which QUuid would parse as well.
    return name.size() == 36 && !QUuid(name).isNull();
}

Fate fateOf(const QString &entry, const QString &active, bool activeWasRead)
{
    const auto nameAfter = [&entry](const QString &prefix) {
        return entry.startsWith(prefix) && isProfileName(QStringView(entry).mid(prefix.size()));
    };
    if (nameAfter(removedPrefix))
        return Fate::remove;
    if (nameAfter(keptPrefix))
        return activeWasRead ? Fate::remove : Fate::stay;
    if (entry != active && isProfileName(entry))
        return activeWasRead ? Fate::remove : Fate::setAside;
    return Fate::stay;
}

bool remove(const QString &path)
{
    const QFileInfo info(path);
    const QByteArray name = QFile::encodeName(info.fileName());
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A missing parent means nothing is left at the path, which counts as success; any other
    // failure to open it does not.
    if (parent < 0)
        return errno == ENOENT;
    removeEntry(parent, name.constData());
    struct stat left = {};
    // errno is read straight after the failed look, before close can change it.
    const bool gone = ::fstatat(parent, name.constData(), &left, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
    ::close(parent);
    return gone;
}

} // namespace Webdeck::ProfileFolders
