#pragma once

#include "Core/Clock/Clock.h"

#include <QPointF>

#include <functional>

class QObject;

// The long press that opens a menu: held 0.5 s without straying more than 8 points. A press that
// once strayed stays spent until it ends, even if it comes back.
class MenuHold
{
public:
    static constexpr qint64 delayMs = 500;
    static constexpr double slop = 8;

    // Called on every change of the press; open receives the press's start point. The hold is
    // timed on the clock.
    void update(QPointF start, QPointF current, Clock &clock, const QObject *context,
                std::function<void(QPointF)> open);
    // The press ended or was interrupted.
    void cancel();
    bool tracking() const { return m_tracking; }

private:
    bool m_tracking = false;
    Scheduled m_timer;
};
