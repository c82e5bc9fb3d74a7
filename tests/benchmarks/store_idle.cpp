// Boots the whole system in its own window and counts the frames drawn and the CPU the process
// uses over a measured interval while nothing changes: first on the desktop alone, then with the
// store open on each of its four pages once it has settled.
// Run under a display: xvfb-run -a bin/orvo-benchmark store_idle [seconds]

#include "BenchmarkProgram.h"
#include "BootedDesktop.h"

#include <cstdio>

namespace store_idle_benchmark {

int run(int argc, char **argv)
{
    Benchmark::BootedDesktop desktop(argc, argv);
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    if (!desktop.boot())
        return 1;
    Benchmark::FrameCount &frames = desktop.frames;
    frames.measureIdle("Desktop without a window", frames.waitForQuiet(60), seconds);

    const QList<std::tuple<StorePage, QString, const char *>> pages
        = {{StorePage::applications, QStringLiteral("storeApplications"), "Applications"},
           {StorePage::games, QStringLiteral("storeGames"), "Games"},
           {StorePage::developer, QStringLiteral("storeDeveloper"), "Developer"},
           {StorePage::updates, QStringLiteral("storeUpdates"), "Updates"}};
    SystemState &system = desktop.system();
    system.windows().open(AppID::appStore);
    for (const auto &[page, marker, name] : pages) {
        system.pages().setStorePage(page);
        if (!Benchmark::runUntil([&] { return desktop.shown(marker) != nullptr; }, 20000)) {
            std::fprintf(stderr, "the store's %s page did not show\n", name);
            return 1;
        }
        const int quiet = frames.waitForQuiet(30);
        frames.measureIdle(qPrintable(QStringLiteral("Store open on ") + QLatin1String(name)), quiet, seconds);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace store_idle_benchmark

ORVO_BENCHMARK(store_idle)
