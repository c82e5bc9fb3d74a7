// The whole system on its desktop, one file on the desktop: the pointer drags the file's icon
// across the wallpaper, then the Settings icon along the Dock, one small move a frame. Reports the
// median and slowest time from a move to the frame that shows it; the median should stay within
// the render budget (16.7 ms at 60 Hz).
// Run under a display: xvfb-run -a bin/orvo-benchmark icon_drag
#include "BenchmarkProgram.h"
#include "SceneWindow.h"
#include "TimedDrag.h"
#include "RunningSystem.h"

#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace icon_drag_benchmark {

namespace {

constexpr int kMoves = 120;

QPointF centreOf(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    // The whole desktop, drawn as on screen.
    Benchmark::drawOnTheDisplay();
    Benchmark::usePrivateHome(home.path());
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
    const Benchmark::DragRun desktopRun = Benchmark::timedDrag(*s.window, centreOf(icon), QPointF(-6, 4), kMoves);
    std::printf("desktop icon: median %6.2f ms, slowest %7.2f ms, %d moves drew nothing\n", desktopRun.medianMs,
                desktopRun.slowestMs, desktopRun.movesWithoutFrame);
    Benchmark::untilStill(*s.window, 5000);
    const Benchmark::DragRun dockRun = Benchmark::timedDrag(*s.window, centreOf(dockIcon), QPointF(4, 0), kMoves);
    std::printf("dock icon:    median %6.2f ms, slowest %7.2f ms, %d moves drew nothing\n", dockRun.medianMs,
                dockRun.slowestMs, dockRun.movesWithoutFrame);
    for (const Benchmark::DragRun &run : {desktopRun, dockRun}) {
        if (run.medianMs > 16.7)
            result = 2;
    }
    return result;
}

} // namespace icon_drag_benchmark

ORVO_BENCHMARK(icon_drag)
