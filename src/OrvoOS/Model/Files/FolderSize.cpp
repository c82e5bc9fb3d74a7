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

    struct Frame
    {
        std::vector<HostFs::Tree::Name> names;
        size_t next = 0;
    };
    // Files with several links are counted at their first link only.
    QSet<std::pair<quint64, quint64>> linked;
    std::vector<Frame> stack(1);
    HostFs::Tree::readNames(cursor.fd(), stack.back().names);
    while (!stack.empty()) {
        if (stopped())
            return std::nullopt;
        Frame &top = stack.back();
        if (top.next == top.names.size()) {
            stack.pop_back();
            if (!stack.empty() && cursor.leave() != 0)
                break;
            continue;
        }
        const QByteArray name = top.names[top.next++].bytes;
        if (::fstatat(cursor.fd(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(st.st_mode)) {
            if (st.st_nlink > 1 && !S_ISLNK(st.st_mode)) {
                const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
                if (linked.contains(id))
                    continue;
                linked.insert(id);
            }
            total += blocksOf(st);
            continue;
        }
        total += blocksOf(st);
        if (cursor.enter(name.constData()) != 0)
            continue;
        Frame below;
        HostFs::Tree::readNames(cursor.fd(), below.names);
        stack.push_back(std::move(below));
    }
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
