/*
 * Keeps a clock's second and time text current while it runs. Each tick reads the time, shows it
 * and books the next tick, so the chain goes on until it is cancelled.
 */
#include "Views/Widgets/WidgetClock.h"

#include "Core/Properties/AssignChanged.h"
#include "Views/Widgets/ClockFace.h"

WidgetClock::WidgetClock(QObject *parent)
    : QObject(parent)
{
}

void WidgetClock::setRunning(bool running)
{
    if (!assignChanged(m_running, running))
        return;
    if (running)
        tick();
    else
        m_next.cancel();
    Q_EMIT runningChanged();
}

void WidgetClock::setUse24Hour(bool use24Hour)
{
    if (!assignChanged(m_use24Hour, use24Hour))
        return;
    Q_EMIT use24HourChanged();
    // No time has been shown before the first tick, so there is nothing to format again.
    if (m_time.isValid())
        show(m_time);
}

void WidgetClock::tick()
{
    Clock *clock = m_clock.of(this);
    if (!clock || !m_running)
        return;
    const QDateTime now = clock->now();
    show(now.time());
    // Just past the next whole second, so the reading lands in it.
    const qint64 wait = 1000 - now.time().msec() + 5;
    // Each wait is worked out from a fresh reading, so delays don't add up: at 250 ms into a
    // second it is 755 ms.
    m_next = clock->after(wait, this, [this] { tick(); });
}

void WidgetClock::show(const QTime &time)
{
    m_time = time;
    if (time.second() != m_second) {
        m_second = time.second();
        Q_EMIT secondChanged();
    }
    const QString text = ClockFace::timeText(time, m_use24Hour);
    if (text != m_text) {
        m_text = text;
        Q_EMIT textChanged();
    }
}

#include "moc_WidgetClock.cpp"
