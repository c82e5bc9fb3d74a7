#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

// Every timed behaviour of the system reads time and schedules work through Clock::shared(), so that
// tests can replace it with a clock they advance by hand instead of sleeping.

// A pending call made by Clock::after or Clock::every; cancelling it (or destroying the last copy
// of a handle made with cancelOnDestroy) keeps the call from running.
class Scheduled
{
public:
    Scheduled() = default;
    void cancel();
    bool isActive() const;

private:
    friend class Clock;
    explicit Scheduled(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) {}
    std::shared_ptr<bool> m_alive;
};

class Clock
{
public:
    virtual ~Clock() = default;

    static Clock &shared();
    // Replaces the shared clock (tests); nullptr restores the system clock. The caller keeps ownership.
    static void setShared(Clock *clock);

    virtual QDateTime now() const = 0;
    // Monotonic milliseconds, unaffected by changes of the wall clock.
    virtual qint64 uptimeMs() const = 0;

    // Runs fn once, delayMs from now, on the main thread; nothing runs once context is destroyed
    // or the handle is cancelled.
    Scheduled after(qint64 delayMs, const QObject *context, std::function<void()> fn);
    // Runs fn every intervalMs until cancelled or context is destroyed.
    Scheduled every(qint64 intervalMs, const QObject *context, std::function<void()> fn);

protected:
    // Implementations run fn after delayMs unless context is gone by then.
    virtual void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) = 0;
};

// The real clock: wall time, a monotonic timer and Qt's single-shot timers.
class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 uptimeMs() const override;

protected:
    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override;
};
