#pragma once

#include <QByteArray>

#include <sys/types.h>

#include <functional>
#include <vector>

// Walking folder trees by descriptor, for the host layer's own use: names are opened relative to
// the folder they lie in, so trees deeper than the system's path limit work too, a walk keeps only
// a few folders open however deep it goes, and a folder moved meanwhile can't lead it elsewhere.
namespace HostFs::Tree {

struct Name
{
    QByteArray bytes;
    unsigned char type = 0; // DT_*, DT_UNKNOWN when the file system doesn't say
};

// The names in the folder open at fd, without "." and ".."; 0 or the error.
int readNames(int fd, std::vector<Name> &names);

// One folder of a tree, open, and the way back up to where the walk began.
class Cursor
{
public:
    Cursor() = default;
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;
    ~Cursor();

    // Starts at the folder name in dirFd (AT_FDCWD and a path, or a folder's descriptor and a
    // name). A link there is refused unless followed; every later step refuses links. 0 or errno.
    int open(int dirFd, const char *name, bool followLink = false);
    int fd() const { return m_levels.back().fd; }
    // Levels below the starting folder.
    size_t depth() const { return m_levels.size() - 1; }
    // Into a sub-folder of the current folder. 0 or errno.
    int enter(const char *name);
    // Back to the folder above; ESTALE when the folder reached is not the one entered from.
    int leave();

private:
    struct Level
    {
        int fd = -1; // closed (-1) beyond the few nearest levels
        dev_t device = 0;
        ino_t inode = 0;
    };

    int push(int fd);
    void close();

    std::vector<Level> m_levels;
};

// What a walk does after seeing a name.
enum class Step { next, descend, stop };
enum class WalkEnd { done, stopped, unreadable };

// Walks the tree below the folder open in cursor, depth first. visit sees each name with the
// descriptor of the folder it lies in and that folder's depth below the start, and answers whether
// to go on, to enter the name as a folder, or to stop. A folder that can't be entered is passed
// over, one that can't be read counts as empty, and the walk ends where a folder it returns to is
// no longer the one it left (moved meanwhile). unreadable: the starting folder's names could not
// be read, and nothing was visited.
WalkEnd walk(Cursor &cursor, const std::function<Step(const Name &name, int dirFd, size_t depth)> &visit);

} // namespace HostFs::Tree
