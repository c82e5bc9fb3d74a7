#include "Model/Files/FolderSize.h"

#include "Platform/HostFileSystem.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <utility>

namespace FolderSize {

Count::Count(const HostFileSystem &disk, const QString &path, QObject *context,
             std::function<void(std::optional<qint64>)> done)
{
    // The context is only looked at on its own thread: the worker may outlive it.
    QObject *home = QCoreApplication::instance();
    QThreadPool::globalInstance()->start([disk = &disk, path, stop = m_stop, home, target = QPointer<QObject>(context),
                                          done = std::move(done)]() mutable {
        const auto size = disk->allocatedSize(path, [&stop] { return stop->load(); });
        if (stop->load())
            return;
        QMetaObject::invokeMethod(home, [stop, size, target, done = std::move(done)] {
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
