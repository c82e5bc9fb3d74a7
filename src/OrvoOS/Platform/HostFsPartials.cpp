#include "Platform/HostFsPartials.h"

#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"
#include "Platform/HostFsTree.h"

#include <QMutex>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace HostFs::Partials {

namespace {

// A journal is a run of records: '+' for a partial about to be made or '-' for one finished, then
// the partial's path and a NUL (a path may hold any other byte). A record cut short is no record.
constexpr char kMade = '+';
constexpr char kFinished = '-';
constexpr char kJournalPrefix[] = "journal-";

const QString &folder()
{
    static const QString path = AppPaths::supportDir() + QStringLiteral("/Partials");
    return path;
}

QByteArray inFolder(const char *name)
{
    return encodePath(folder()) + '/' + name;
}

int lockedAgainstEintr(int fd, int operation)
{
    int result;
    while ((result = ::flock(fd, operation)) != 0 && errno == EINTR) {
    }
    return result;
}

// Held while a journal is made and while journals are taken for sweeping, so that a sweep never
// takes a journal that was just made and not yet locked for one of an ended run.
class FolderLock
{
public:
    FolderLock()
        : m_fd(::open(inFolder("lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0)
            lockedAgainstEintr(m_fd, LOCK_EX);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

// The journal of this program: made with its first partial, locked for as long as it exists, and
// removed with its last partial.
class Journal
{
public:
    void note(const QByteArray &path)
    {
        QMutexLocker locker(&m_lock);
        if (m_partials++ == 0)
            open();
        append(kMade, path);
    }

    void forget(const QByteArray &path)
    {
        QMutexLocker locker(&m_lock);
        if (m_partials == 0)
            return;
        if (--m_partials == 0)
            close();
        else
            append(kFinished, path);
    }

private:
    void open()
    {
        if (makeFolders(folder()))
            return;
        FolderLock lock;
        QByteArray path = inFolder(kJournalPrefix) + "XXXXXX";
        const int fd = ::mkostemp(path.data(), O_APPEND | O_CLOEXEC);
        if (fd < 0)
            return;
        lockedAgainstEintr(fd, LOCK_EX);
        m_fd = fd;
        m_path = path;
    }

    void close()
    {
        if (m_fd < 0)
            return;
        ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }

    void append(char kind, const QByteArray &path)
    {
        if (m_fd < 0)
            return;
        QByteArray record;
        record.reserve(path.size() + 2);
        record.append(kind).append(path).append('\0');
        // One write, so records never interleave. A journal that can't be written only means an
        // interruption may leave this partial behind, as it would without a journal.
        const ssize_t written = ::write(m_fd, record.constData(), size_t(record.size()));
        Q_UNUSED(written);
    }

    QMutex m_lock;
    int m_fd = -1;
    QByteArray m_path;
    int m_partials = 0;
};

Journal &journal()
{
    static Journal instance;
    return instance;
}

QByteArray readAll(int fd)
{
    QByteArray contents;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return contents;
        contents.append(buffer, got);
    }
}

std::set<QByteArray> unfinished(const QByteArray &records)
{
    std::set<QByteArray> partials;
    for (qsizetype at = 0; at < records.size();) {
        const qsizetype end = records.indexOf('\0', at);
        if (end < 0)
            break;
        const QByteArray path = records.mid(at + 1, end - at - 1);
        if (records.at(at) == kMade)
            partials.insert(path);
        else if (records.at(at) == kFinished)
            partials.erase(path);
        at = end + 1;
    }
    return partials;
}

} // namespace

QByteArray newName()
{
    return kPrefix + QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

void note(const QByteArray &path)
{
    journal().note(path);
}

void forget(const QByteArray &path)
{
    journal().forget(path);
}

void sweep(const std::function<void(const QByteArray &path)> &remove)
{
    struct Ended
    {
        int fd = -1;
        QByteArray path;
        std::set<QByteArray> partials;
    };
    std::vector<Ended> ended;
    {
        const int dir = ::open(encodePath(folder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return;
        FolderLock lock;
        std::vector<Tree::Name> names;
        Tree::readNames(dir, names);
        for (const Tree::Name &name : names) {
            if (!name.bytes.startsWith(kJournalPrefix))
                continue;
            const int fd = ::openat(dir, name.bytes.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                continue;
            // A running program holds its journal locked.
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                continue;
            }
            ended.push_back({fd, inFolder(name.bytes.constData()), unfinished(readAll(fd))});
        }
        ::close(dir);
    }
    // The removals may take long; they run with only the journals held, so new ones can be made.
    for (const Ended &run : ended) {
        for (const QByteArray &partial : run.partials)
            remove(partial);
        ::unlink(run.path.constData());
        ::close(run.fd);
    }
}

} // namespace HostFs::Partials
