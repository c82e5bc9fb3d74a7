#include "Platform/FolderTree.h"

#include "Platform/HostFs.h"
#include "Platform/HostFsTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

namespace FolderTree {

namespace {

using HostFs::Tree::Name;
using HostFs::Tree::Step;

bool isFolder(const Name &name, int dirFd)
{
    if (name.type != DT_UNKNOWN)
        return name.type == DT_DIR;
    struct stat st;
    return ::fstatat(dirFd, name.bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? QString(folder + name) : QString(folder + QLatin1Char('/') + name);
}

} // namespace

bool walk(const QString &root, const QString &excluded, const std::function<bool(const Visit &)> &visit)
{
    const QString base = HostFs::standardized(root);
    const QString left = excluded.isEmpty() ? QString() : HostFs::standardized(excluded);
    HostFs::Tree::Cursor cursor;
    // The starting folder may be reached through a link; nothing below it is.
    if (cursor.open(AT_FDCWD, HostFs::encodePath(base).constData(), true) != 0)
        return false;
    if (!left.isEmpty() && HostFs::contains(left, base))
        return true;
    // The path of the folder at each depth of the walk.
    std::vector<QString> folders{base};
    const auto end = HostFs::Tree::walk(cursor, [&](const Name &entry, int dirFd, size_t depth) {
        if (entry.bytes.startsWith('.'))
            return Step::next; // hidden names and all below them
        const QString name = HostFs::decodePath(entry.bytes);
        Visit v;
        v.path = joined(folders[depth], name);
        // Paths are built clean from a clean start, so the left-out tree is met by its own path.
        if (v.path == left)
            return Step::next;
        v.name = HostFs::shownName(name);
        v.isDirectory = isFolder(entry, dirFd);
        if (!visit(v))
            return Step::stop;
        if (!v.isDirectory)
            return Step::next;
        folders.resize(depth + 1);
        folders.push_back(v.path);
        return Step::descend;
    });
    return end != HostFs::Tree::WalkEnd::unreadable;
}

} // namespace FolderTree
