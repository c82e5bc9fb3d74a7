#pragma once

#include "Core/Clock/Clock.h"

#include <QTimer>

// The wall clock, which a step may set back for a moment to date what it records in the past.
class TourClock final : public Clock
{
public:
    QDateTime now() const override { return m_real.now().addSecs(m_shiftSeconds); }
    qint64 uptimeMs() const override { return m_real.uptimeMs(); }

    // Runs record with the clock moved by the given seconds, and puts it back before anything else
    // can read it.
    void at(qint64 shiftSeconds, const std::function<void()> &record)
    {
        m_shiftSeconds = shiftSeconds;
        record();
        m_shiftSeconds = 0;
    }

protected:
    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override
    {
        QTimer::singleShot(std::chrono::milliseconds(delayMs), context ? context : this, std::move(fn));
    }

private:
    SystemClock m_real;
    qint64 m_shiftSeconds = 0;
};
