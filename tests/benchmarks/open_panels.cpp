// Boots the whole system in its own window (as the program does, over a loopback forecast and a
// Wi-Fi host of its own), waits for the desktop to go quiet, then:
//  1. opens Control Center and counts the frames prepared and drawn and the CPU the process uses;
//  2. opens the widgets panel instead and counts the same, second by second;
//  3. for each open panel, grabs the window once a second and names the items whose pixels changed.
// Run under a display: xvfb-run -a bin/orvo-benchmark open_panels [seconds]

#include "BenchmarkProgram.h"
#include "BootedDesktop.h"

#include "Model/Weather/WeatherModel.h"

#include "SceneQuery.h"

#include <QImage>

#include <cstdio>

namespace open_panels_benchmark {

namespace {

struct Count
{
    int prepared = 0;
    int drawn = 0;
    double cpu = 0;
};

// Frames and CPU over the next seconds; perSecond, when given, receives the frames drawn each second.
Count count(Benchmark::FrameCount &frames, int seconds, QList<int> *perSecond = nullptr)
{
    Count total;
    const double cpuBefore = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int second = 0; second < seconds; ++second) {
        frames.prepared = 0;
        frames.drawn = 0;
        Benchmark::idle(1000);
        total.prepared += frames.prepared;
        total.drawn += frames.drawn;
        if (perSecond)
            perSecond->append(frames.drawn);
    }
    total.cpu = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
    return total;
}

void report(const char *what, const Count &c, int seconds)
{
    std::printf("%s: %d frames prepared, %d drawn in %d s; CPU %.3f s = %.2f%% of one core\n", what, c.prepared,
                c.drawn, seconds, c.cpu, 100.0 * c.cpu / seconds);
}

void collect(QQuickItem *item, QList<QQuickItem *> &named)
{
    if (!item->isVisible() || item->opacity() == 0)
        return;
    if (!item->objectName().isEmpty())
        named.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, named);
}

// The bounding box of the pixels that differ, in device pixels; empty when none do.
QRect changed(const QImage &a, const QImage &b)
{
    QRect box;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] != lb[x])
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Grabs the window once a second and names, for each change, the smallest named item that holds it.
void whereItChanges(QQuickWindow *window, QQuickItem *panel, int seconds)
{
    QImage last = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
    const qreal dpr = window->effectiveDevicePixelRatio();
    QList<QQuickItem *> named;
    collect(panel, named);
    for (int second = 1; second <= seconds; ++second) {
        Benchmark::idle(1000);
        const QImage now = window->grabWindow().convertToFormat(QImage::Format_ARGB32);
        const QRect box = changed(last, now);
        last = now;
        if (box.isEmpty()) {
            std::printf("  second %d: no pixel changed\n", second);
            continue;
        }
        const QRectF scene(box.x() / dpr, box.y() / dpr, box.width() / dpr, box.height() / dpr);
        QQuickItem *holder = nullptr;
        for (QQuickItem *item : named) {
            const QRectF frame = item->mapRectToScene(item->boundingRect());
            if (frame.contains(scene)
                && (!holder || frame.width() * frame.height() < holder->width() * holder->height()))
                holder = item;
        }
        std::printf("  second %d: %.0f x %.0f changed at (%.0f, %.0f), inside %s\n", second, scene.width(),
                    scene.height(), scene.x(), scene.y(),
                    holder ? qPrintable(holder->objectName()) : "no single named item of the panel");
    }
}

} // namespace

int run(int argc, char **argv)
{
    Benchmark::BootedDesktop desktop(argc, argv);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    if (!desktop.boot(Benchmark::FrameCount::Quiet::nothingPrepared))
        return 1;
    SystemState &system = desktop.system();
    QQuickWindow *window = desktop.window();
    Benchmark::FrameCount &frames = desktop.frames;
    std::printf("desktop quiet after %d s\n", frames.waitForQuiet(60));

    // Control Center, once its entrance has played.
    system.overlays().toggleControlCenter();
    std::printf("Control Center quiet after %d s\n", frames.waitForQuiet(20));
    report("Control Center open", count(frames, seconds), seconds);
    if (QQuickItem *panel = SceneQuery::named(window->contentItem(), QStringLiteral("controlCenter")).value(0))
        whereItChanges(window, panel, 3);

    // The widgets panel, once its forecast is in and its entrance has played.
    system.overlays().toggleWidgets();
    if (!QTest::qWaitFor([&] { return desktop.services().weather().state() == WeatherModel::State::ready; }, 20000))
        std::printf("the forecast did not arrive\n");
    Benchmark::idle(2000);
    QList<int> perSecond;
    const Count widgets = count(frames, seconds, &perSecond);
    report("widgets panel open", widgets, seconds);
    QString eachSecond;
    for (int n : perSecond)
        eachSecond += QString::number(n) + QLatin1Char(' ');
    std::printf("  frames drawn each second: %s\n", qPrintable(eachSecond.trimmed()));
    if (QQuickItem *panel = SceneQuery::named(window->contentItem(), QStringLiteral("widgetsPanel")).value(0))
        whereItChanges(window, panel, 5);

    system.overlays().dismissOverlays();
    std::printf("closed again, quiet after %d s\n", frames.waitForQuiet(20));
    report("panels closed", count(frames, seconds), seconds);
    return 0;
}

} // namespace open_panels_benchmark

ORVO_BENCHMARK(open_panels)
