#pragma once

#include "BenchmarkSupport.h"
#include "WindowSettling.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <vector>

namespace Benchmark {

struct DragRun
{
    double medianMs = 0;
    double slowestMs = 0;
    double cpuMsPerFrame = 0;
    // A move that changes nothing on screen draws no frame; it is counted apart.
    int movesWithoutFrame = 0;
};

// Presses at from and moves the held pointer by step each frame, out for half the moves and back
// for the rest, timing each move to the frame that shows it; then releases where it started, so
// nothing is left moved. The first moves, before a drag begins past its threshold, are not timed.
inline DragRun timedDrag(QQuickWindow &window, QPointF from, QPointF step, int moves)
{
    constexpr int warmUpMoves = 4;
    constexpr int noFrameMs = 250;
    bool swapped = false;
    const auto swaps = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QTest::mousePress(&window, Qt::LeftButton, {}, from.toPoint());
    QPointF at = from;
    for (int i = 0; i < warmUpMoves; ++i) {
        at += step;
        QTest::mouseMove(&window, at.toPoint());
    }
    untilStill(window, 2000);
    DragRun run;
    std::vector<double> frames;
    QElapsedTimer timer;
    const double cpuBefore = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < moves; ++i) {
        at += i < moves / 2 ? step : -step;
        swapped = false;
        timer.start();
        QTest::mouseMove(&window, at.toPoint());
        if (!runUntil([&] { return swapped; }, noFrameMs)) {
            ++run.movesWithoutFrame;
            continue;
        }
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    for (int i = 0; i < warmUpMoves; ++i) {
        at -= step;
        QTest::mouseMove(&window, at.toPoint());
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at.toPoint());
    QObject::disconnect(swaps);
    if (!frames.empty()) {
        run.medianMs = median(frames);
        run.slowestMs = *std::max_element(frames.begin(), frames.end());
        run.cpuMsPerFrame = cpu * 1000 / double(frames.size());
    }
    return run;
}

} // namespace Benchmark
