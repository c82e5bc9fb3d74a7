// The whole system on its desktop with a Settings window and a Files window in front of it: the
// pointer drags the Files window by its title bar across the Settings window and back, one small
// move a frame. Reports the median and slowest time from a move to the frame that shows it and the
// process's CPU time per frame; the median should stay within the render budget (16.7 ms at 60 Hz).
// Run under a display: xvfb-run -a bin/orvo-benchmark window_drag
#include "BenchmarkProgram.h"
#include "SceneWindow.h"
#include "TimedDrag.h"
#include "RunningSystem.h"

#include "Model/AppID.h"
#include "Model/SystemState/WindowKey.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace window_drag_benchmark {

namespace {

constexpr int kMoves = 120;

QQuickItem *frameOf(RunningSystem &s, AppID app)
{
    const QString key = WindowKey::app(app).toString();
    for (QQuickItem *frame : RunningSystem::all(s.window->contentItem(), QStringLiteral("windowFrame"))) {
        if (frame->parentItem() && frame->parentItem()->property("windowKey").toString() == key)
            return frame;
    }
    return nullptr;
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    // The whole desktop, drawn as on screen.
    Benchmark::drawOnTheDisplay();
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);

    RunningSystem s;
    if (!s.start()) {
        std::fprintf(stderr, "the system did not start\n");
        return 1;
    }
    s.system().windows().open(AppID::settings);
    s.system().windows().open(AppID::files);
    QQuickItem *back = nullptr;
    QQuickItem *front = nullptr;
    Benchmark::runUntil([&] {
        back = frameOf(s, AppID::settings);
        front = frameOf(s, AppID::files);
        return back && front;
    }, 20000);
    if (!back || !front || !RunningSystem::settled(back) || !RunningSystem::settled(front)) {
        std::fprintf(stderr, "the windows did not open\n");
        return 1;
    }
    // Let the windows' entrance and the desktop's settling end before anything is timed.
    Benchmark::untilStill(*s.window, 10000);

    // Towards the back window's centre and past it, so the front window sweeps across it.
    const QRectF from = front->mapRectToScene(front->boundingRect());
    const QRectF under = back->mapRectToScene(back->boundingRect());
    const QPointF grab = from.topLeft() + QPointF(300, 20);
    const QPointF towards = under.center() - from.center();
    const double length = std::max(1.0, std::hypot(towards.x(), towards.y()));
    const QPointF step = towards / length * 6;

    std::printf("window %d x %d; Files %.0f x %.0f over Settings %.0f x %.0f; %d moves a drag\n",
                s.window->width(), s.window->height(), from.width(), from.height(), under.width(),
                under.height(), kMoves);
    const Benchmark::DragRun run = Benchmark::timedDrag(*s.window, grab, step, kMoves);
    std::printf("window over window: median %6.2f ms, slowest %7.2f ms, CPU %6.2f ms a frame, "
                "%d moves drew nothing\n",
                run.medianMs, run.slowestMs, run.cpuMsPerFrame, run.movesWithoutFrame);
    return run.medianMs > 16.7 ? 2 : 0;
}

} // namespace window_drag_benchmark

ORVO_BENCHMARK(window_drag)
