#include "Kit/MotionKit/PaceTimer.h"

#include <QHash>
#include <QTimer>

#include <algorithm>

namespace {

// The shared clocks by interval, each with the number of timers that run on it. Interface thread
// only.
struct SharedClock
{
    QTimer *timer = nullptr;
    int users = 0;
};

QHash<int, SharedClock> &clocks()
{
    static QHash<int, SharedClock> byInterval;
    return byInterval;
}

} // namespace

PaceTimer::PaceTimer(QObject *parent)
    : QObject(parent)
{
}

PaceTimer::~PaceTimer()
{
    leave();
}

void PaceTimer::setInterval(int interval)
{
    interval = std::max(1, interval);
    if (interval == m_interval)
        return;
    leave();
    m_interval = interval;
    join();
    Q_EMIT intervalChanged();
}

void PaceTimer::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (m_running)
        join();
    else
        leave();
    Q_EMIT runningChanged();
}

void PaceTimer::join()
{
    if (!m_running || m_clock)
        return;
    SharedClock &clock = clocks()[m_interval];
    if (!clock.timer) {
        clock.timer = new QTimer;
        clock.timer->setTimerType(Qt::PreciseTimer);
        clock.timer->start(m_interval);
    }
    ++clock.users;
    m_clock = clock.timer;
    connect(m_clock, &QTimer::timeout, this, &PaceTimer::triggered);
}

void PaceTimer::leave()
{
    if (!m_clock)
        return;
    disconnect(m_clock, nullptr, this, nullptr);
    m_clock = nullptr;
    const auto found = clocks().find(m_interval);
    if (found == clocks().end() || --found->users > 0)
        return;
    // The last user may leave while the clock's own tick is being delivered.
    found->timer->deleteLater();
    clocks().erase(found);
}

#include "moc_PaceTimer.cpp"
