#include "Model/Files/FolderSize.h"

#include "Platform/HostFs.h"
#include "Platform/HostFsTree.h"

#include <QCoreApplication>
#include <QSet>
#include <QThreadPool>

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>
#include <vector>

namespace FolderSize {

namespace {

// st_blocks counts 512-byte units whatever the file system's block size.
qint64 blocksOf(const struct stat &st)
{
    return qint64(st.st_blocks) * 512;
}

} // namespace

std::optional<qint64> allocated(const QString &path, const std::function<bool()> &stopped)
{
    const QByteArray raw = HostFs::encodePath(path);
    struct stat st;
    if (stopped() || ::fstatat(AT_FDCWD, raw.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    qint64 total = blocksOf(st);
    if (!S_ISDIR(st.st_mode))
        return total;
    HostFs::Tree::Cursor cursor;
    if (cursor.open(AT_FDCWD, raw.constData()) != 0)
        return total;
    // Files with several links are counted at their first link only.
    QSet<std::pair<quint64, quint64>> linked;
    using HostFs::Tree::Step;
    const auto end = HostFs::Tree::walk(cursor, [&](const HostFs::Tree::Name &name, int dirFd, size_t) {
        if (stopped())
            return Step::stop;
        if (::fstatat(dirFd, name.bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return Step::next;
        if (!S_ISDIR(st.st_mode) && st.st_nlink > 1 && !S_ISLNK(st.st_mode)) {
            const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
            if (linked.contains(id))
                return Step::next;
            linked.insert(id);
        }
        total += blocksOf(st);
        return S_ISDIR(st.st_mode) ? Step::descend : Step::next;
    });
    if (end == HostFs::Tree::WalkEnd::stopped)
        return std::nullopt;
    return total;
}

Count::Count(const QString &path, QObject *context, std::function<void(qint64)> done)
{
    // The context is only looked at on its own thread: the worker may outlive it.
    QObject *home = QCoreApplication::instance();
    QThreadPool::globalInstance()->start([path, stop = m_stop, home, target = QPointer<QObject>(context),
                                          done = std::move(done)]() mutable {
        const auto size = allocated(path, [&stop] { return stop->load(); });
        if (stop->load())
            return;
        // An item that can't be read takes no space that can be counted.
        QMetaObject::invokeMethod(home, [stop, size = size.value_or(0), target, done = std::move(done)] {
            // Cancelled while the result was on its way.
            if (!stop->load() && target)
                done(size);
        }, Qt::QueuedConnection);
    });
}

Count::~Count()
{
    cancel();
}

void Count::cancel()
{
    m_stop->store(true);
}

} // namespace FolderSize
