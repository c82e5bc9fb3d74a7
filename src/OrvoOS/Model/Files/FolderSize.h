#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// The space an item takes on the disk: the blocks allocated to it, or to it and everything below
// it when it is a folder (hidden entries included, links not followed, each link to a file counted
// once). A sparse file counts what it really holds. Entries that can't be read are skipped and a
// folder that can't be listed counts its own blocks only.
namespace FolderSize {

// Walks the tree on the calling thread, with a stack rather than recursion so that no depth can
// exhaust it; none when stopped() turned true before the end or the item can't be read. stopped
// is asked before every entry.
std::optional<qint64> allocated(const QString &path, const std::function<bool()> &stopped);

// One count on the thread pool. Its result (0 for an item that can't be read) reaches done on the
// main thread while context lives; cancelling, or destroying the count, stops the walk at its next
// entry and drops the result.
class Count
{
public:
    Count(const QString &path, QObject *context, std::function<void(qint64)> done);
    ~Count();
    Count(const Count &) = delete;
    Count &operator=(const Count &) = delete;

    void cancel();

private:
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
};

} // namespace FolderSize
