/*
 * Builds one-shot and repeating calls on the one virtual schedule, which the real clock answers
 * with Qt timers. A handle and its pending closure share a heap flag. Cancelling lowers the flag
 * and leaves the timer alone, so a cancelled call still arrives but does nothing.
 */
#include "Core/Clock/Clock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

void Scheduled::cancel()
{
    if (m_alive)
        *m_alive = false;
}

bool Scheduled::isActive() const
{
    return m_alive && *m_alive;
}

Scheduled Clock::after(qint64 delayMs, const QObject *context, std::function<void()> fn)
{
    auto alive = std::make_shared<bool>(true);
    schedule(std::max<qint64>(0, delayMs), context, [alive, fn = std::move(fn)] {
        if (!*alive)
            return;
        *alive = false;
        // The flag is already down here, so fn finds its own handle inactive and can schedule a
        // successor.
        fn();
    });
    return Scheduled(alive);
}

Scheduled Clock::every(qint64 intervalMs, const QObject *context, std::function<void()> fn)
{
    auto alive = std::make_shared<bool>(true);
    auto tick = std::make_shared<std::function<void()>>();
    QPointer<const QObject> guard(context);
    const qint64 interval = std::max<qint64>(1, intervalMs);
    // The tick holds itself only through the scheduled call, so cancelling ends the chain.
    std::weak_ptr<std::function<void()>> weakTick = tick;
    *tick = [this, alive, guard, interval, fn = std::move(fn), weakTick] {
        if (!*alive || !guard)
            return;
        fn();
        auto self = weakTick.lock();
        // fn may have cancelled the handle or destroyed the context, so both are checked again
        // before rescheduling.
        if (*alive && guard && self)
            schedule(interval, guard, [self] { (*self)(); });
    };
    schedule(interval, context, [tick] { (*tick)(); });
    return Scheduled(alive);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::uptimeMs() const
{
    // Starts on the first call, so the count runs from then.
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

void SystemClock::schedule(qint64 delayMs, const QObject *context, std::function<void()> fn)
{
    QTimer::singleShot(std::chrono::milliseconds(delayMs), context ? context : this, std::move(fn));
}

#include "moc_Clock.cpp"
