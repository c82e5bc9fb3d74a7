/*
 * Starts one delay when QML completes the object, after its initial properties are set; changing
 * the interval later leaves the pending delay as it was.
 */
#include "Kit/Glass/SettleDelay.h"

#include "Core/Properties/AssignChanged.h"

SettleDelay::SettleDelay(QObject *parent)
    : QObject(parent)
{
}

void SettleDelay::setInterval(int interval)
{
    if (assignChanged(m_interval, interval))
        Q_EMIT intervalChanged();
}

void SettleDelay::componentComplete()
{
    Clock *clock = m_clock.of(this);
    if (!clock)
        return;
    m_pending = clock->after(m_interval, this, [this] {
        m_done = true;
        Q_EMIT doneChanged();
    });
}

#include "moc_SettleDelay.cpp"
