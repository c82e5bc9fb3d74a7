// The whole system on its desktop, one file on the desktop: the pointer drags the file's icon
// across the wallpaper, then the Settings icon along the Dock, one small move a frame. Reports the
// median and slowest time from a move to the frame that shows it; the median should stay within
// the render budget (16.7 ms at 60 Hz).
#include "../BenchmarkSupport.h"
#include "../WindowSettling.h"
#include "RunningSystem.h"

#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

namespace {

constexpr int kMoves = 120;
constexpr int kWarmUpMoves = 4;
constexpr int kNoFrameMs = 250;

struct DragRun
{
    double medianMs = 0;
    double slowestMs = 0;
    int movesWithoutFrame = 0;
};

QPointF centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

// Presses at from and moves the held pointer by step each frame, timing each move to its frame;
// then releases where it started, so nothing is left moved. The first moves, before the drag
// begins past its threshold, draw nothing and are not timed.
DragRun drag(QQuickWindow &window, QPointF from, QPointF step)
{
    bool swapped = false;
    const auto swaps = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    QTest::mousePress(&window, Qt::LeftButton, {}, from.toPoint());
    QPointF at = from;
    for (int i = 0; i < kWarmUpMoves; ++i) {
        at += step;
        QTest::mouseMove(&window, at.toPoint());
    }
    Benchmark::untilStill(window, 2000);
    DragRun run;
    std::vector<double> frames;
    QElapsedTimer timer;
    for (int i = 0; i < kMoves; ++i) {
        // Out and back, so the pointer stays on the desktop or along the Dock.
        at += i < kMoves / 2 ? step : -step;
        swapped = false;
        timer.start();
        QTest::mouseMove(&window, at.toPoint());
        // A move that changes nothing on screen draws no frame; it is counted apart.
        if (!Benchmark::runUntil([&] { return swapped; }, kNoFrameMs)) {
            ++run.movesWithoutFrame;
            continue;
        }
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    for (int i = 0; i < kWarmUpMoves; ++i) {
        at -= step;
        QTest::mouseMove(&window, at.toPoint());
    }
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at.toPoint());
    QObject::disconnect(swaps);
    if (!frames.empty()) {
        run.medianMs = Benchmark::median(frames);
        run.slowestMs = *std::max_element(frames.begin(), frames.end());
    }
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    // The whole desktop, drawn as on screen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);

    const QString desktop = AppPaths::desktop().toLocalFile();
    QDir().mkpath(desktop);
    QFile note(desktop + QStringLiteral("/Note.txt"));
    if (!note.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "could not make the desktop file\n");
        return 1;
    }
    note.close();

    RunningSystem s;
    if (!s.start()) {
        std::fprintf(stderr, "the system did not start\n");
        return 1;
    }
    QQuickItem *icon = nullptr;
    QQuickItem *dockIcon = nullptr;
    Benchmark::runUntil([&] {
        icon = s.named(QStringLiteral("desktopIcon:Note.txt"));
        dockIcon = s.named(QStringLiteral("dockIcon-settings"));
        return icon && dockIcon;
    }, 20000);
    if (!icon || !dockIcon) {
        std::fprintf(stderr, "no desktop icon or no Dock icon\n");
        return 1;
    }
    // Let the boot's motion end before anything is timed.
    Benchmark::untilStill(*s.window, 10000);

    std::printf("window %d x %d, %d moves a drag\n", s.window->width(), s.window->height(), kMoves);
    int result = 0;
    const DragRun desktopRun = drag(*s.window, centreOf(icon), QPointF(-6, 4));
    std::printf("desktop icon: median %6.2f ms, slowest %7.2f ms, %d moves drew nothing\n", desktopRun.medianMs,
                desktopRun.slowestMs, desktopRun.movesWithoutFrame);
    Benchmark::untilStill(*s.window, 5000);
    const DragRun dockRun = drag(*s.window, centreOf(dockIcon), QPointF(4, 0));
    std::printf("dock icon:    median %6.2f ms, slowest %7.2f ms, %d moves drew nothing\n", dockRun.medianMs,
                dockRun.slowestMs, dockRun.movesWithoutFrame);
    for (const DragRun &run : {desktopRun, dockRun}) {
        if (run.medianMs > 16.7)
            result = 2;
    }
    return result;
}
