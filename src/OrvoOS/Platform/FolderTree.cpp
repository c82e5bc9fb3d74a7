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

struct Frame
{
    std::vector<Name> names;
    size_t next = 0;
    QString path;
};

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
    std::vector<Frame> stack(1);
    stack.back().path = base;
    if (HostFs::Tree::readNames(cursor.fd(), stack.back().names) != 0)
        return false;
    if (!left.isEmpty() && HostFs::contains(left, base))
        return true;
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.names.size()) {
            stack.pop_back();
            if (!stack.empty() && cursor.leave() != 0)
                break; // moved away meanwhile
            continue;
        }
        const Name &entry = top.names[top.next++];
        if (entry.bytes.startsWith('.'))
            continue; // hidden names and all below them
        const QString name = HostFs::decodePath(entry.bytes);
        Visit v;
        v.path = joined(top.path, name);
        // Paths are built clean from a clean start, so the left-out tree is met by its own path.
        if (v.path == left)
            continue;
        v.name = HostFs::shownName(name);
        v.isDirectory = isFolder(entry, cursor.fd());
        if (!visit(v))
            break;
        // An unreadable sub-folder is passed over.
        if (!v.isDirectory || cursor.enter(entry.bytes.constData()) != 0)
            continue;
        Frame below;
        below.path = v.path;
        HostFs::Tree::readNames(cursor.fd(), below.names);
        stack.push_back(std::move(below)); // top is not used past this point
    }
    return true;
}

} // namespace FolderTree
