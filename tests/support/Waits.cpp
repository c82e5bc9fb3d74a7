#include "Waits.h"

#include "TryWaits.h"

#include <QImage>
#include <QQuickWindow>
#include <QTest>

#include <atomic>

namespace OrvoTest {

void expectNothingFor(int ms)
{
    QTest::qWait(ms);
}

FrameWork framesOver(QQuickWindow *window, int ms)
{
    std::atomic<int> prepared = 0;
    std::atomic<int> drawn = 0;
    // Frames are shown on the render thread.
    const auto ticks = QObject::connect(window, &QQuickWindow::afterAnimating, [&] { ++prepared; });
    const auto swaps = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { ++drawn; });
    // A count over a stretch of time, so only a timed wait measures it.
    QTest::qWait(ms);
    QObject::disconnect(ticks);
    QObject::disconnect(swaps);
    return {prepared.load(), drawn.load()};
}

FrameWork firstIdleStretch(QQuickWindow *window, int ms)
{
    FrameWork work;
    for (int waited = 0; waited < kWaitMs; waited += ms) {
        work = framesOver(window, ms);
        if (work.prepared == 0 && work.drawn == 0)
            break;
    }
    return work;
}

void waitUntilAtRest(QQuickWindow *window)
{
    for (int second = 0, quiet = 0; second < kWaitMs / 1000 && quiet < 2; ++second)
        quiet = framesOver(window, 1000).drawn <= 1 ? quiet + 1 : 0;
}

QImage drawnPicture(QQuickWindow *window)
{
    std::atomic<bool> drawn = false;
    const auto swaps = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
    window->update();
    // A window that draws no frame (one not shown) is grabbed as it is.
    (void)QTest::qWaitFor([&] { return drawn.load(); }, kWaitMs);
    QObject::disconnect(swaps);
    return window->grabWindow();
}

} // namespace OrvoTest
