#pragma once

#include "BenchmarkSupport.h"

#include <QElapsedTimer>
#include <QQuickWindow>

#include <atomic>

namespace Benchmark {

// Runs the event loop until the window has shown no frame for 300 ms, so that what moved before
// has come to rest, or until timeoutMs pass; false on the time-out.
inline bool untilStill(QQuickWindow &window, qint64 timeoutMs)
{
    constexpr qint64 quietMs = 300;
    QElapsedTimer clock;
    clock.start();
    std::atomic<qint64> lastFrameMs = 0;
    // Frames are shown on the render thread.
    const auto swaps = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { lastFrameMs = clock.elapsed(); });
    const bool still = runUntil([&] { return clock.elapsed() - lastFrameMs >= quietMs; }, timeoutMs);
    QObject::disconnect(swaps);
    return still;
}

} // namespace Benchmark
