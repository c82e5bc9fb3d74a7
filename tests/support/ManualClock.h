#pragma once

#include "Core/Clock/Clock.h"

#include <QPointer>

#include <atomic>
#include <functional>

#include <vector>

// A clock that only moves when a test advances it; due calls run in order of their due time. Tests
// hand it to what they build, or to a composition root.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(const QDateTime &start = QDateTime(QDate(2026, 6, 15), QTime(9, 41)));

    QDateTime now() const override { return m_start.addMSecs(m_elapsed); }
    qint64 uptimeMs() const override { return m_elapsed; }

    // Runs the due calls in order, then whatever was handed to whenAdvanced (waking threads that
    // sleep on this clock).
    void advance(qint64 ms);
    void whenAdvanced(std::function<void()> fn) { m_advanced.push_back(std::move(fn)); }
    void setNow(const QDateTime &now);
    int pendingCount() const;
    // The calls waiting on behalf of one object, among those of everything else on the clock.
    int pendingCount(const QObject *context) const;

protected:
    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override;

private:
    struct Entry {
        qint64 due;
        quint64 order;
        QPointer<const QObject> context;
        bool hasContext;
        std::function<void()> fn;
    };
    QDateTime m_start;
    // Worker threads read it while the test's thread advances it.
    std::atomic<qint64> m_elapsed = 0;
    std::vector<std::function<void()>> m_advanced;
    quint64 m_order = 0;
    std::vector<Entry> m_entries;
};
