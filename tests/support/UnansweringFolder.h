#pragma once

#include <QString>

// A folder on a disk that never answers, as a network or user-space disk that hangs does: a FUSE
// file system mounted over it and never served, so every call into the folder (looking at it,
// listing it, opening, making or writing anything in it) waits, and a process that waits can still
// be killed. The mount is in a mount namespace the calling thread makes its own, so only that
// thread and the processes it starts see it. Needs root and /dev/fuse.
class UnansweringFolder
{
public:
    // Over the folder, which must exist.
    explicit UnansweringFolder(const QString &path);
    // Every call still waiting fails, and the folder is itself again.
    ~UnansweringFolder();
    // Every call still waiting fails, as does every later one, while the folder stays covered.
    void fail();
    UnansweringFolder(const UnansweringFolder &) = delete;
    UnansweringFolder &operator=(const UnansweringFolder &) = delete;

    // Why the folder could not be mounted over; empty once it is.
    QString error() const { return m_error; }

private:
    const QString m_path;
    int m_device = -1;
    QString m_error;
};
