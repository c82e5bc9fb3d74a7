#pragma once

#include "ShiftedClock.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <utility>

// The wall clock, which a step may set back for a moment to date what it records in the past, or
// hold while it pictures a state that a timed change would end.
class TourClock final : public ShiftedClock
{
public:
    // Runs record with the clock moved by the given seconds, and puts it back before anything else
    // can read it.
    void at(qint64 shiftSeconds, const std::function<void()> &record)
    {
        setShift(shiftSeconds);
        record();
        setShift(0);
    }

    // Keeps every call scheduled from now on until release(), each then running its full delay: a
    // state due to change after a delay (a folder about to spring open) holds however slow the
    // machine is.
    void hold() { m_held = true; }
    void release()
    {
        m_held = false;
        for (Waiting &call : std::exchange(m_waiting, {})) {
            // A call whose context went meanwhile never runs.
            if (call.hadContext && !call.context)
                continue;
            ShiftedClock::schedule(call.delayMs, call.context, std::move(call.fn));
        }
    }

protected:
    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override
    {
        if (!m_held) {
            ShiftedClock::schedule(delayMs, context, std::move(fn));
            return;
        }
        m_waiting.append({delayMs, context, context != nullptr, std::move(fn)});
    }

private:
    struct Waiting
    {
        qint64 delayMs;
        QPointer<const QObject> context;
        bool hadContext;
        std::function<void()> fn;
    };

    bool m_held = false;
    QList<Waiting> m_waiting;
};
