/*
 * Runs the rest, the blink and the spring as a chain of single delayed calls: each step()
 * schedules the next until the fifth, at 900 + 4 * 90 = 1260 ms, emits sprung().
 */
#include "Kit/Drop/SpringLoad.h"

#include "Core/Properties/AssignChanged.h"

SpringLoad::SpringLoad(QObject *parent) : QObject(parent) {}

void SpringLoad::setArmed(bool armed)
{
    if (!assignChanged(m_armed, armed))
        return;
    m_next.cancel();
    setFlashOff(false);
    m_steps = 0;
    if (armed)
        schedule(restMs);
    Q_EMIT armedChanged();
}

void SpringLoad::step()
{
    if (++m_steps > 4) {
        Q_EMIT sprung();
        return;
    }
    // Odd steps switch the highlight off and even ones on, so step 4 leaves it lit.
    setFlashOff(m_steps % 2 == 1);
    schedule(blinkMs);
}

void SpringLoad::setFlashOff(bool off)
{
    if (assignChanged(m_flashOff, off))
        Q_EMIT flashOffChanged();
}

void SpringLoad::schedule(qint64 delayMs)
{
    if (Clock *clock = m_clock.of(this))
        m_next = clock->after(delayMs, this, [this] { step(); });
}

#include "moc_SpringLoad.cpp"
