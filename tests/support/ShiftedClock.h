#pragma once

#include "Core/Clock/Clock.h"

#include <QTimer>

// The wall clock moved by a number of seconds, running on from there in real time.
class ShiftedClock : public Clock
{
public:
    explicit ShiftedClock(qint64 shiftSeconds = 0) : m_shiftSeconds(shiftSeconds) {}

    // The shift that puts the clock at noon of today: what follows the hour (the appearance, the
    // dynamic wallpaper) then looks the same whenever it runs.
    static qint64 toNoon()
    {
        const QDateTime now = QDateTime::currentDateTime();
        return now.secsTo(QDateTime(now.date(), QTime(12, 0)));
    }

    QDateTime now() const override { return m_real.now().addSecs(m_shiftSeconds); }
    qint64 uptimeMs() const override { return m_real.uptimeMs(); }

protected:
    void setShift(qint64 seconds) { m_shiftSeconds = seconds; }

    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override
    {
        QTimer::singleShot(std::chrono::milliseconds(delayMs), context ? context : this, std::move(fn));
    }

private:
    SystemClock m_real;
    qint64 m_shiftSeconds;
};
