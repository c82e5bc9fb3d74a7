/*
 * Lists folders and walks trees through open descriptors. A Cursor holds a chain of levels from
 * its starting folder down to the current one, while walk keeps a stack of name lists beside it,
 * adding a frame for each folder it enters and leaving that folder when the frame runs out. The
 * way back up reuses the parent's descriptor, or reopens it through ".." if it was closed to save
 * descriptors. A Cursor must have been opened successfully before walk, since its current
 * descriptor is read from the last level.
 */
#include "Platform/HostFsTree.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace HostFs::Tree {

namespace {

// Descriptors kept open above the current folder: leaving a folder is then mostly free, and a
// walk of any depth holds at most this many.
constexpr size_t kOpenLevels = 16;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

} // namespace

int readNames(int fd, std::vector<Name> &names)
{
    names.clear();
    // closedir also closes the descriptor given to fdopendir, so it gets a duplicate and fd stays
    // open for the caller.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return errno;
    DIR *dir = ::fdopendir(own);
    if (!dir) {
        const int error = errno;
        ::close(own);
        return error;
    }
    // The duplicate shares the position of fd, which an earlier reading may have moved.
    ::rewinddir(dir);
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; clearing errno first tells them
        // apart. Names read before a failure stay in the list.
        errno = 0;
        const dirent *d = ::readdir(dir);
        if (!d) {
            error = errno;
            break;
        }
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        names.push_back({QByteArray(d->d_name), d->d_type});
    }
    ::closedir(dir);
    return error;
}

Cursor::~Cursor()
{
    close();
}

void Cursor::close()
{
    for (const Level &level : m_levels) {
        if (level.fd >= 0)
            ::close(level.fd);
    }
    m_levels.clear();
}

// Takes ownership of fd: it becomes the current level, or is closed on failure.
int Cursor::push(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    m_levels.push_back({fd, st.st_dev, st.st_ino});
    if (m_levels.size() > kOpenLevels) {
        // With 17 levels this is index 0, with 18 index 1, so one push puts at most one more level
        // out of reach.
        Level &far = m_levels[m_levels.size() - 1 - kOpenLevels];
        if (far.fd >= 0) {
            ::close(far.fd);
            far.fd = -1;
        }
    }
    return 0;
}

int Cursor::open(int dirFd, const char *name, bool followLink)
{
    close();
    const int fd = ::openat(dirFd, name, kFolderFlags | (followLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return errno;
    return push(fd);
}

int Cursor::enter(const char *name)
{
    const int fd = ::openat(this->fd(), name, kFolderFlags | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    return push(fd);
}

int Cursor::leave()
{
    if (m_levels.size() < 2)
        return EINVAL;
    Level &above = m_levels[m_levels.size() - 2];
    if (above.fd < 0) {
        const int fd = ::openat(this->fd(), "..", kFolderFlags);
        if (fd < 0)
            return errno;
        struct stat st;
        // ".." leads to wherever the folder lies now, so the identity recorded on entry decides.
        // On a mismatch the cursor stays where it is.
        if (::fstat(fd, &st) != 0 || st.st_dev != above.device || st.st_ino != above.inode) {
            ::close(fd);
            return ESTALE;
        }
        above.fd = fd;
    }
    ::close(m_levels.back().fd);
    m_levels.pop_back();
    return 0;
}

WalkEnd walk(Cursor &cursor, const std::function<Step(const Name &name, int dirFd, size_t depth)> &visit)
{
    struct Frame
    {
        std::vector<Name> names;
        size_t next = 0;
    };
    std::vector<Frame> stack(1);
    if (readNames(cursor.fd(), stack.back().names) != 0)
        return WalkEnd::unreadable;
    while (!stack.empty()) {
        Frame &top = stack.back();
        if (top.next == top.names.size()) {
            stack.pop_back();
            if (!stack.empty() && cursor.leave() != 0)
                return WalkEnd::done;
            continue;
        }
        const Name &name = top.names[top.next++];
        const Step step = visit(name, cursor.fd(), stack.size() - 1);
        if (step == Step::stop)
            return WalkEnd::stopped;
        if (step == Step::next || cursor.enter(name.bytes.constData()) != 0)
            continue;
        Frame below;
        // Even after a failed read the frame is pushed: the cursor has already entered, and
        // popping the frame makes it leave.
        readNames(cursor.fd(), below.names);
        stack.push_back(std::move(below)); // top and name are not used past this point
    }
    return WalkEnd::done;
}

} // namespace HostFs::Tree
