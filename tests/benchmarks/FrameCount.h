#pragma once

#include "BenchmarkSupport.h"

#include <QElapsedTimer>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>

namespace Benchmark {

// Counts the frames a window prepares (its animations advanced) and the frames it draws, to tell
// when it has gone quiet and what it costs while nothing changes.
class FrameCount
{
public:
    // What keeps a window from being quiet: a frame drawn, or also one prepared and not drawn.
    enum class Quiet { nothingDrawn, nothingPrepared };

    // Declare the count before whatever owns the window, so that the window goes first.
    void watch(QQuickWindow &window, Quiet quiet = Quiet::nothingDrawn)
    {
        m_quiet = quiet;
        QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [this] { ++prepared; });
        // Frames are drawn on the render thread.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { ++drawn; }, Qt::DirectConnection);
    }

    // Waits (up to limit seconds) for secondsInARow seconds without a frame; returns the seconds
    // waited, or -1.
    int waitForQuiet(int limit, int secondsInARow = 1)
    {
        for (int second = 1, quiet = 0; second <= limit; ++second) {
            prepared = 0;
            drawn = 0;
            idle(1000);
            const bool still = drawn == 0 && (m_quiet == Quiet::nothingDrawn || prepared == 0);
            quiet = still ? quiet + 1 : 0;
            if (quiet == secondsInARow)
                return second;
        }
        return -1;
    }

    // Prints the frames drawn and the CPU the process used over the next seconds, after what and
    // the seconds it took to go quiet.
    void measureIdle(const char *what, int quiet, int seconds)
    {
        const double cpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        drawn = 0;
        idle(seconds * 1000);
        const int frames = drawn;
        const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
        std::printf("%s (quiet after %d s): %d frames in %d s; CPU %.3f s = %.2f%% of one core\n", what, quiet, frames,
                    seconds, cpu, 100.0 * cpu / seconds);
    }

    std::atomic<int> prepared = 0;
    std::atomic<int> drawn = 0;

private:
    Quiet m_quiet = Quiet::nothingDrawn;
};

// What a window costs while it moves: the process's CPU and the window's frames over seconds,
// after a second to settle.
struct MotionCost
{
    double cpuSeconds = 0;
    int frames = 0;
    double wallSeconds = 0;
};

inline MotionCost measureMotion(QQuickWindow &window, int seconds)
{
    std::atomic<int> drawn = 0;
    // Frames are drawn on the render thread.
    const auto counting = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&drawn] { ++drawn; },
                                           Qt::DirectConnection);
    idle(1000);
    drawn = 0;
    const double cpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer timer;
    timer.start();
    idle(seconds * 1000);
    const double wall = timer.nsecsElapsed() / 1e9;
    QObject::disconnect(counting);
    return {cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore, drawn.load(), wall};
}

} // namespace Benchmark
