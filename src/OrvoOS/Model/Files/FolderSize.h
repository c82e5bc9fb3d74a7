#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class HostFileSystem;

// The space an item takes on the disk, as HostFileSystem::allocatedSize counts it.
namespace FolderSize {

// One count on the thread pool. Its result (0 for an item that can't be read) reaches done on the
// main thread while context lives; cancelling, or destroying the count, stops the walk at its next
// entry and drops the result. The disk outlives the count's worker.
class Count
{
public:
    Count(const HostFileSystem &disk, const QString &path, QObject *context, std::function<void(qint64)> done);
    ~Count();
    Count(const Count &) = delete;
    Count &operator=(const Count &) = delete;

    void cancel();

private:
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
};

} // namespace FolderSize
