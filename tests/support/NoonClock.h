#pragma once

#include "Core/Clock/Clock.h"

#include <QTimer>

// The wall clock moved to noon of the day it was made, running on from there in real time: what
// follows the hour (the appearance, the dynamic wallpaper) looks the same whenever a test runs.
class NoonClock final : public Clock
{
public:
    NoonClock() : m_shiftSeconds(m_real.now().secsTo(QDateTime(m_real.now().date(), QTime(12, 0)))) {}

    QDateTime now() const override { return m_real.now().addSecs(m_shiftSeconds); }
    qint64 uptimeMs() const override { return m_real.uptimeMs(); }

protected:
    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override
    {
        QTimer::singleShot(std::chrono::milliseconds(delayMs), context ? context : this, std::move(fn));
    }

private:
    SystemClock m_real;
    qint64 m_shiftSeconds;
};
