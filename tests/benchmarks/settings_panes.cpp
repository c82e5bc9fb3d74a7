// Boots the whole system in its own window, adds 50 photos to the wallpaper list and opens
// Settings. Then, for Language & Region and Wallpaper, shows the pane once (so that what it loads
// once, such as the photos' thumbnails, is in) and five times more, each time after General, and
// reports for those later showings:
//  - the main thread's CPU and wall time from the page request until the pane stands built;
//  - the longest the main thread was busy in one go while the pane slid in (a frame is 16.7 ms),
//    as wall time and as the main thread's own CPU, which a busy machine does not stretch, and
//    how much of the longest wall stretch the thread waited, runnable, for a core.
// Last it counts the frames drawn and the CPU used while each of Settings' pages sits still.
// Run under a display: xvfb-run -a bin/orvo-benchmark settings_panes [seconds]

#include "BenchmarkProgram.h"
#include "BootedDesktop.h"

#include "Model/SystemState/WallpaperPreferences.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstdio>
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

struct Showing
{
    double buildCpuMs = 0;
    double buildWallMs = 0;
    double longestBusyMs = 0;
    double longestBusyCpuMs = 0;
    double longestWaitForCoreMs = 0;
};

Showing show(Benchmark::BootedDesktop &desktop, SettingsPage page, const QString &marker)
{
    Showing result;
    Benchmark::StallMeter meter(true);
    meter.start();
    const double cpuBefore = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    desktop.system().pages().setSettingsPage(page);
    Benchmark::runUntil([&] { return desktop.shown(marker) != nullptr; }, 20000);
    result.buildCpuMs = (Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore) * 1000;
    result.buildWallMs = wall.nsecsElapsed() / 1e6;
    Benchmark::idle(1500);
    meter.stop();
    result.longestBusyMs = meter.longestMs();
    result.longestBusyCpuMs = meter.longestCpuMs();
    result.longestWaitForCoreMs = meter.longestWaitForCoreMs();
    return result;
}

void timeShowings(Benchmark::BootedDesktop &desktop, SettingsPage page, const QString &marker, const char *what)
{
    show(desktop, page, marker);
    desktop.frames.waitForQuiet(30);
    std::vector<double> cpu, wall, busy, busyCpu, waitForCore;
    for (int round = 0; round < 5; ++round) {
        show(desktop, SettingsPage::general, QStringLiteral("generalAbout"));
        desktop.frames.waitForQuiet(30);
        const Showing again = show(desktop, page, marker);
        cpu.push_back(again.buildCpuMs);
        wall.push_back(again.buildWallMs);
        busy.push_back(again.longestBusyMs);
        busyCpu.push_back(again.longestBusyCpuMs);
        waitForCore.push_back(again.longestWaitForCoreMs);
        desktop.frames.waitForQuiet(30);
    }
    std::printf("%s shown again (5 times): building it %.1f ms of main-thread CPU (median; most %.1f), "
                "%.1f ms wall (median; most %.1f); longest busy stretch while it slid in %.1f ms wall (median; "
                "most %.1f), of which %.1f ms waiting for a core (median); %.1f ms of main-thread CPU (median; "
                "most %.1f); load %s\n",
                what, Benchmark::median(cpu), *std::max_element(cpu.begin(), cpu.end()), Benchmark::median(wall),
                *std::max_element(wall.begin(), wall.end()), Benchmark::median(busy),
                *std::max_element(busy.begin(), busy.end()), Benchmark::median(waitForCore), Benchmark::median(busyCpu),
                *std::max_element(busyCpu.begin(), busyCpu.end()), Benchmark::loadAverage().constData());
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

    timeShowings(desktop, SettingsPage::languageRegion, QStringLiteral("formatsSample"), "Language & Region");
    timeShowings(desktop, SettingsPage::wallpaper, QStringLiteral("currentWallpaper"), "Wallpaper, 50 photos");

    for (int raw = 0; raw <= int(SettingsPage::ringtone); ++raw)
        idleOn(desktop, SettingsPage(raw), seconds);
    return 0;
}

} // namespace settings_panes_benchmark

ORVO_BENCHMARK(settings_panes)
