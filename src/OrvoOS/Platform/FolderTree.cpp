#include "Platform/FolderTree.h"

#include "Platform/HostFs.h"

#include <QFile>
#include <QList>

#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FolderTree {

namespace {

struct Child
{
    QByteArray raw; // the name's bytes, so that names that are not valid UTF-8 still open
    bool isDirectory = false;
};

// Reads a folder's entries and closes it again before any of them is entered.
std::optional<QList<Child>> children(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    QList<Child> result;
    while (const dirent *d = ::readdir(dir)) {
        if (d->d_name[0] == '.')
            continue; // ".", ".." and hidden names
        Child child;
        child.raw = QByteArray(d->d_name);
        if (d->d_type == DT_UNKNOWN) {
            struct stat st;
            child.isDirectory = ::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        } else {
            child.isDirectory = d->d_type == DT_DIR;
        }
        result.append(std::move(child));
    }
    ::closedir(dir);
    return result;
}

bool walkBelow(const QByteArray &folder, const QString &excluded, const std::function<bool(const Visit &)> &visit);

// False once the visitor asked to stop.
bool visitAll(const QByteArray &folder, const QList<Child> &entries, const QString &excluded,
    const std::function<bool(const Visit &)> &visit)
{
    for (const Child &child : entries) {
        const QByteArray raw = folder.endsWith('/') ? folder + child.raw : folder + '/' + child.raw;
        Visit v;
        v.path = QFile::decodeName(raw);
        if (!excluded.isEmpty() && HostFs::contains(excluded, v.path))
            continue;
        v.name = QFile::decodeName(child.raw);
        v.isDirectory = child.isDirectory;
        if (!visit(v))
            return false;
        if (v.isDirectory && !walkBelow(raw, excluded, visit))
            return false;
    }
    return true;
}

bool walkBelow(const QByteArray &folder, const QString &excluded, const std::function<bool(const Visit &)> &visit)
{
    const auto entries = children(folder);
    // An unreadable sub-folder is passed over.
    return !entries || visitAll(folder, *entries, excluded, visit);
}

} // namespace

bool walk(const QString &root, const QString &excluded, const std::function<bool(const Visit &)> &visit)
{
    const QByteArray base = QFile::encodeName(HostFs::standardized(root));
    const auto entries = children(base);
    if (!entries)
        return false;
    visitAll(base, *entries, excluded, visit);
    return true;
}

} // namespace FolderTree
