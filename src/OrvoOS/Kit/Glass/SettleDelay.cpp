#include "Kit/Glass/SettleDelay.h"

SettleDelay::SettleDelay(QObject *parent)
    : QObject(parent)
{
}

void SettleDelay::setInterval(int interval)
{
    if (m_interval == interval)
        return;
    m_interval = interval;
    Q_EMIT intervalChanged();
}

void SettleDelay::componentComplete()
{
    m_pending = Clock::shared().after(m_interval, this, [this] {
        m_done = true;
        Q_EMIT doneChanged();
    });
}
