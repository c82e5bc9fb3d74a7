/*
 * Checks that delayed and repeating calls run in order of their due time and stop on cancel or
 * when their owner is deleted. A hand-moved clock makes the timing exact; only the last case waits
 * on the real event loop.
 */
#include "Core/Clock/Clock.h"

#include "ManualClock.h"
#include "TestMain.h"

class ClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callsRunInDueOrderAndCanBeCancelled()
    {
        ManualClock clock;
        QObject owner;
        QStringList ran;
        clock.after(200, &owner, [&] { ran << "b"; });
        clock.after(100, &owner, [&] { ran << "a"; });
        Scheduled cancelled = clock.after(150, &owner, [&] { ran << "x"; });
        cancelled.cancel();
        // "x" was due exactly at 150, so its absence proves the cancel; "b" is still 50 short.
        clock.advance(150);
        QCOMPARE(ran, QStringList{"a"});
        clock.advance(50);
        QCOMPARE(ran, (QStringList{"a", "b"}));
    }

    void repeatingCallsStopWithTheirOwner()
    {
        ManualClock clock;
        auto owner = std::make_unique<QObject>();
        int ticks = 0;
        Scheduled repeating = clock.every(1000, owner.get(), [&] { ++ticks; });
        // 3500 covers the calls due at 1000, 2000 and 3000.
        clock.advance(3500);
        QCOMPARE(ticks, 3);
        owner.reset();
        clock.advance(3000);
        QCOMPARE(ticks, 3);

        QObject other;
        Scheduled second = clock.every(10, &other, [&] { ++ticks; });
        // One more tick takes the count from 3 to 4.
        clock.advance(10);
        second.cancel();
        clock.advance(100);
        QCOMPARE(ticks, 4);
    }

    void systemClockRunsOnTheEventLoop()
    {
        SystemClock clock;
        QObject owner;
        bool ran = false;
        clock.after(5, &owner, [&] { ran = true; });
        QTRY_VERIFY(ran);
    }
};

ORVO_TEST_MAIN(ClockTest)
#include "tst_clock.moc"
