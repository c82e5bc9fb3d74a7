/*
 * Turns the successive positions of one press into at most one delayed call of open.
 */
#include "Model/Menus/MenuHold.h"

#include <QLineF>

void MenuHold::update(QPointF start, QPointF current, Clock &clock, const QObject *context,
                      std::function<void(QPointF)> open)
{
    if (QLineF(start, current).length() > slop) {
        m_tracking = true;
        m_timer.cancel();
        return;
    }
    // Already timing or spent; arming again would restart the 500 ms on every small move.
    if (m_tracking)
        return;
    m_tracking = true;
    m_timer = clock.after(delayMs, context, [open = std::move(open), start] { open(start); });
}

void MenuHold::cancel()
{
    m_timer.cancel();
    m_timer = {};
    m_tracking = false;
}
