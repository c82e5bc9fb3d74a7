#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class HostFileSystem;

// The space an item takes on the disk, as HostFileSystem::allocatedSize counts it.
namespace FolderSize {

// One count on the thread pool. Its result (none for an item that can't be read, one gone
// included) reaches done on the main thread while context lives; cancelling, or destroying the
// count, stops the walk at its next entry and drops the result. The disk outlives the count's
// worker.
class Count
{
public:
    Count(const HostFileSystem &disk, const QString &path, QObject *context,
          std::function<void(std::optional<qint64>)> done);
    ~Count();
    Count(const Count &) = delete;
    Count &operator=(const Count &) = delete;

    void cancel();

private:
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
};

} // namespace FolderSize
