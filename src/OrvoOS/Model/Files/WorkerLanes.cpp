#include "Model/Files/WorkerLanes.h"

#include "Core/WorkScheduler/IdleThreads.h"

#include <QCoreApplication>

namespace WorkerLanes {

namespace {

std::atomic_bool g_quitting{false};

// Made on first use; the application waits for the lane's work when it goes, which the quitting
// flag keeps short.
QThreadPool *makeLane(int threads)
{
    QCoreApplication *app = QCoreApplication::instance();
    auto *lane = new QThreadPool(app);
    lane->setMaxThreadCount(threads);
    endIdleThreadsSoon(*lane);
    static const bool watched = [app] {
        QObject::connect(app, &QCoreApplication::aboutToQuit, [] { g_quitting = true; });
        return true;
    }();
    Q_UNUSED(watched);
    return lane;
}

} // namespace

QThreadPool &search()
{
    static QThreadPool *lane = makeLane(2);
    return *lane;
}

QThreadPool &lookups()
{
    static QThreadPool *lane = makeLane(2);
    return *lane;
}

QThreadPool &opening()
{
    static QThreadPool *lane = makeLane(2);
    return *lane;
}

QThreadPool &themeIcons()
{
    static QThreadPool *lane = makeLane(1);
    return *lane;
}

const std::atomic_bool &quitting()
{
    return g_quitting;
}

} // namespace WorkerLanes
