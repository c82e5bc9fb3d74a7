// Boots the whole system in its own window, adds 50 photos to the wallpaper list and opens
// Settings. Then, for Language & Region and Wallpaper, shows the pane once (so that what it loads
// once, such as the photos' thumbnails, is in) and five times more, each time after General, and
// reports for those later showings:
//  - the main thread's CPU and wall time from the page request until the pane stands built;
//  - the longest the main thread was busy in one go while the pane slid in (a frame is 16.7 ms),
//    as wall time split three ways: the main thread's own CPU in it, which a busy machine does not
//    stretch; its waits, runnable, for a core; and the rest, asleep. The main thread sleeps there
//    on the render loop: at each frame Qt holds it until the render thread has drawn the frame
//    before and taken the new one, so a slow frame of the render thread (the whole window drawn
//    on the CPU under a software renderer) lengthens the stretch though none of our code runs;
//  - the render thread's longest frame, from taking the scene to its swap, beside it;
//  - the most main-thread CPU between two ticks 2 ms apart.
// The bare side of those figures: in a window of the desktop's size, in the same process, a still
// picture of the desktop with Settings open and, where Settings' pages stand, two plain panes with
// a line of text each, one pushed in from the trailing edge as the other leaves, over the same
// duration and curve, measured the same way five times. Beside it, the desktop's own floor: Settings
// on General, nothing changing, the whole window redrawn every frame for the slide's duration, which
// the main thread waits on at each frame where every frame is drawn whole.
// Last it counts the frames drawn and the CPU used while each of Settings' pages sits still.
// Run under a display: xvfb-run -a bin/orvo-benchmark settings_panes [seconds] [language]
// With "language" it stops after Language & Region, the floor and the bare side.

#include "BenchmarkProgram.h"
#include "BootedDesktop.h"

#include "Core/Motion/MotionKit.h"
#include "Model/SystemState/WallpaperPreferences.h"
#include "Platform/AppPaths.h"

#include "QmlScene.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

namespace settings_panes_benchmark {

namespace {

// Fifty photos of 1600 × 1000 pixels, each a different gradient, in the home's Pictures folder.
QStringList makePhotos()
{
    const QDir folder(QDir(AppPaths::macHome().toLocalFile()).filePath(QStringLiteral("Pictures")));
    QDir().mkpath(folder.path());
    QStringList paths;
    for (int n = 0; n < 50; ++n) {
        QImage image(1600, 1000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 1600, 1000);
        sky.setColorAt(0, QColor::fromHsv(n * 7 % 360, 160, 200));
        sky.setColorAt(1, QColor::fromHsv((n * 7 + 120) % 360, 200, 90));
        painter.fillRect(image.rect(), sky);
        painter.end();
        const QString path = folder.filePath(QStringLiteral("Photo %1.jpg").arg(n + 1, 2, 10, QLatin1Char('0')));
        image.save(path, "JPG", 85);
        paths << path;
    }
    return paths;
}

// The render thread's longest frame of a window since reset(), from the start of taking the scene
// to the swap, timed on the render thread.
class RenderFrameMeter
{
public:
    explicit RenderFrameMeter(QQuickWindow &window)
    {
        QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [this] { m_frame.start(); },
                         Qt::DirectConnection);
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
            if (!m_frame.isValid())
                return;
            const std::lock_guard locked(m_lock);
            m_longest = std::max(m_longest, m_frame.nsecsElapsed() / 1e6);
            m_frame.invalidate();
        }, Qt::DirectConnection);
    }

    void reset()
    {
        const std::lock_guard locked(m_lock);
        m_longest = 0;
    }

    double longestMs() const
    {
        const std::lock_guard locked(m_lock);
        return m_longest;
    }

private:
    // Touched on the render thread only.
    QElapsedTimer m_frame;
    mutable std::mutex m_lock;
    double m_longest = 0;
};

struct Showing
{
    double buildCpuMs = 0;
    double buildWallMs = 0;
    double longestBusyMs = 0;
    double longestBusyOwnCpuMs = 0;
    double longestWaitForCoreMs = 0;
    double mostCpuBetweenTicksMs = 0;
    double longestRenderFrameMs = 0;
};

Showing measured(const Benchmark::StallMeter &meter, const RenderFrameMeter &frames)
{
    Showing result;
    result.longestBusyMs = meter.longestMs();
    result.longestBusyOwnCpuMs = meter.longestOwnCpuMs();
    result.longestWaitForCoreMs = meter.longestWaitForCoreMs();
    result.mostCpuBetweenTicksMs = meter.longestCpuMs();
    result.longestRenderFrameMs = frames.longestMs();
    return result;
}

Showing show(Benchmark::BootedDesktop &desktop, RenderFrameMeter &frames, SettingsPage page, const QString &marker)
{
    Benchmark::StallMeter meter(true);
    frames.reset();
    meter.start();
    const double cpuBefore = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    desktop.system().pages().setSettingsPage(page);
    Benchmark::runUntil([&] { return desktop.shown(marker) != nullptr; }, 20000);
    const double buildCpuMs = (Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore) * 1000;
    const double buildWallMs = wall.nsecsElapsed() / 1e6;
    Benchmark::idle(1500);
    meter.stop();
    Showing result = measured(meter, frames);
    result.buildCpuMs = buildCpuMs;
    result.buildWallMs = buildWallMs;
    return result;
}

// Where Settings' pages slide, in the window: the pane's nearest ancestor that slides it.
QRectF slideArea(QQuickItem *pane)
{
    QQuickItem *router = pane;
    while (router && !router->property("slide").isValid())
        router = router->parentItem();
    return router ? router->mapRectToScene(QRectF(0, 0, router->width(), router->height())) : QRectF();
}

QByteArray bareSlide(QSize size, QRectF area, const QString &picture)
{
    const auto number = [](qreal value) { return QByteArray::number(value); };
    return "import QtQuick\nimport OrvoOS\nWindow { id: root; width: " + number(size.width()) + "; height: "
        + number(size.height()) + "; visible: true\n"
          "Image { anchors.fill: parent; source: '" + QUrl::fromLocalFile(picture).toEncoded() + "' }\n"
          "component Pane: Rectangle { width: area.width; height: area.height; color: '#f5f5f5'\n"
          "  Text { x: 20; y: 20; text: 'A pane' } }\n"
          "Item { id: area; x: " + number(area.x()) + "; y: " + number(area.y()) + "; width: " + number(area.width())
        + "; height: " + number(area.height()) + "; clip: true\n"
          "  Pane { id: leaving }\n  Pane { id: coming; x: area.width } }\n"
          "ParallelAnimation { id: slide\n"
          "  NumberAnimation { target: coming; property: 'x'; from: area.width; to: 0\n"
          "    duration: MotionKit.pageSlide.duration; easing: MotionKit.pageSlide.easing }\n"
          "  NumberAnimation { target: leaving; property: 'x'; from: 0; to: -area.width\n"
          "    duration: MotionKit.pageSlide.duration; easing: MotionKit.pageSlide.easing } }\n"
          "function start() { slide.start() } }";
}

struct Stretches
{
    std::vector<double> busy, ownCpu, waitForCore, asleep, renderFrame, cpuBetweenTicks;

    void add(const Showing &showing)
    {
        busy.push_back(showing.longestBusyMs);
        ownCpu.push_back(showing.longestBusyOwnCpuMs);
        waitForCore.push_back(showing.longestWaitForCoreMs);
        asleep.push_back(
            std::max(0.0, showing.longestBusyMs - showing.longestBusyOwnCpuMs - showing.longestWaitForCoreMs));
        renderFrame.push_back(showing.longestRenderFrameMs);
        cpuBetweenTicks.push_back(showing.mostCpuBetweenTicksMs);
    }

    void print() const
    {
        const auto most = [](const std::vector<double> &values) {
            return *std::max_element(values.begin(), values.end());
        };
        std::printf("longest busy stretch while it slid in %.1f ms wall (median; most %.1f): %.1f ms its own CPU, "
                    "%.1f ms waiting for a core, %.1f ms asleep, the render loop holding it (medians); the render "
                    "thread's longest frame %.1f ms (median; most %.1f); the most main-thread CPU between two "
                    "ticks %.1f ms (median; most %.1f); load %s\n",
                    Benchmark::median(busy), most(busy), Benchmark::median(ownCpu), Benchmark::median(waitForCore),
                    Benchmark::median(asleep), Benchmark::median(renderFrame), most(renderFrame),
                    Benchmark::median(cpuBetweenTicks), most(cpuBetweenTicks), Benchmark::loadAverage().constData());
    }
};

void timeShowings(Benchmark::BootedDesktop &desktop, RenderFrameMeter &frames, SettingsPage page,
                  const QString &marker, const char *what)
{
    show(desktop, frames, page, marker);
    desktop.frames.waitForQuiet(30);
    std::vector<double> cpu, wall;
    Stretches stretches;
    for (int round = 0; round < 5; ++round) {
        show(desktop, frames, SettingsPage::general, QStringLiteral("generalAbout"));
        desktop.frames.waitForQuiet(30);
        const Showing again = show(desktop, frames, page, marker);
        cpu.push_back(again.buildCpuMs);
        wall.push_back(again.buildWallMs);
        stretches.add(again);
        desktop.frames.waitForQuiet(30);
    }
    std::printf("%s shown again (5 times): building it %.1f ms of main-thread CPU (median; most %.1f), "
                "%.1f ms wall (median; most %.1f); ",
                what, Benchmark::median(cpu), *std::max_element(cpu.begin(), cpu.end()), Benchmark::median(wall),
                *std::max_element(wall.begin(), wall.end()));
    stretches.print();
}

// The main thread's stretches over 1.5 s after start() is called, five times.
Stretches timeStretches(RenderFrameMeter &frames, const std::function<void()> &start)
{
    Stretches stretches;
    for (int round = 0; round < 5; ++round) {
        Benchmark::StallMeter meter(true);
        frames.reset();
        meter.start();
        start();
        Benchmark::idle(1500);
        meter.stop();
        stretches.add(measured(meter, frames));
    }
    return stretches;
}

// The floor and the bare side, five times each, over the desktop as it stands on General.
bool timeBareSlides(Benchmark::BootedDesktop &desktop, RenderFrameMeter &frames)
{
    show(desktop, frames, SettingsPage::general, QStringLiteral("generalAbout"));
    desktop.frames.waitForQuiet(30);
    const QRectF area = slideArea(desktop.shown(QStringLiteral("generalAbout")));
    QQuickWindow &window = *desktop.window();
    QTimer redraw;
    QElapsedTimer redrawing;
    QObject::connect(&redraw, &QTimer::timeout, &window, [&] {
        if (redrawing.elapsed() < MotionKit::pageSlide().duration)
            window.update();
        else
            redraw.stop();
    });
    const Stretches floor = timeStretches(frames, [&] {
        redrawing.start();
        redraw.start(16);
    });
    std::printf("the still desktop redrawn every frame for the slide's duration (5 times): ");
    floor.print();

    const QTemporaryDir pictures;
    const QString picture = pictures.filePath(QStringLiteral("desktop.png"));
    window.grabWindow().save(picture);
    QmlScene scene(bareSlide(window.size(), area, picture).constData());
    if (area.isEmpty() || !scene.ready())
        return false;
    RenderFrameMeter bareFrames(*scene.window);
    Benchmark::idle(1500);
    const Stretches bare
        = timeStretches(bareFrames, [&] { QMetaObject::invokeMethod(scene.window.get(), "start"); });
    std::printf("bare: two plain panes sliding over the desktop's picture (5 times): ");
    bare.print();
    return true;
}

void idleOn(Benchmark::BootedDesktop &desktop, SettingsPage page, int seconds)
{
    desktop.system().pages().setSettingsPage(page);
    Benchmark::idle(1500);
    const int quiet = desktop.frames.waitForQuiet(10);
    desktop.frames.measureIdle(qPrintable(QStringLiteral("Settings open on ") + Pages::rawValue(page)), quiet, seconds);
}

} // namespace

int run(int argc, char **argv)
{
    Benchmark::BootedDesktop desktop(argc, argv);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    const bool languageOnly = argc > 2 && qstrcmp(argv[2], "language") == 0;
    if (!desktop.boot())
        return 1;
    SystemState &system = desktop.system();
    system.preferences().wallpaper()->setWallpaperPhotos(makePhotos());
    std::printf("desktop quiet after %d s\n", desktop.frames.waitForQuiet(60));

    system.pages().setSettingsPage(SettingsPage::general);
    system.windows().open(AppID::settings);
    if (!Benchmark::runUntil([&] { return desktop.shown(QStringLiteral("generalAbout")) != nullptr; }, 20000)) {
        std::fprintf(stderr, "Settings did not open\n");
        return 1;
    }
    std::printf("Settings quiet after %d s\n", desktop.frames.waitForQuiet(30));

    RenderFrameMeter frames(*desktop.window());
    timeShowings(desktop, frames, SettingsPage::languageRegion, QStringLiteral("formatsSample"), "Language & Region");
    if (!timeBareSlides(desktop, frames)) {
        std::fprintf(stderr, "the bare slide did not show\n");
        return 1;
    }
    if (languageOnly)
        return 0;
    timeShowings(desktop, frames, SettingsPage::wallpaper, QStringLiteral("currentWallpaper"), "Wallpaper, 50 photos");

    for (int raw = 0; raw <= int(SettingsPage::ringtone); ++raw)
        idleOn(desktop, SettingsPage(raw), seconds);
    return 0;
}

} // namespace settings_panes_benchmark

ORVO_BENCHMARK(settings_panes)
