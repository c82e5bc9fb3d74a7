#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>

// Every timed behaviour of the system reads time and schedules work through the one clock the
// composition root makes and hands to whoever needs it, so that tests can give a clock they
// advance by hand instead of sleeping. Objects that QML creates find it as the engine's singleton
// Clock.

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

class Clock : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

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
    Q_OBJECT

public:
    using Clock::Clock;

    QDateTime now() const override;
    qint64 uptimeMs() const override;

protected:
    void schedule(qint64 delayMs, const QObject *context, std::function<void()> fn) override;
};
