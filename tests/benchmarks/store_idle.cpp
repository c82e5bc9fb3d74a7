// Boots the whole system in its own window and counts the frames drawn and the CPU the process
// uses over a measured interval while nothing changes: first on the desktop alone, then with the
// store open on each of its four pages once it has settled.
// Run under a display: xvfb-run -a bin/orvo-benchmark store_idle [seconds]

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include "App/Startup.h"
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"

#include "LoopbackHost.h"
#include "TestMain.h"
#include "WifiBackendFake.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>

namespace store_idle_benchmark {

namespace {

std::atomic<int> drawn = 0;

// Waits (up to limit seconds) for one second without a frame; returns the seconds waited, or -1.
int waitForQuiet(int limit)
{
    for (int second = 1; second <= limit; ++second) {
        drawn = 0;
        Benchmark::idle(1000);
        if (drawn == 0)
            return second;
    }
    return -1;
}

bool showsItem(QQuickItem *root, const QString &name)
{
    if (!root->isVisible())
        return false;
    if (root->objectName() == name)
        return true;
    const QList<QQuickItem *> children = root->childItems();
    return std::any_of(children.cbegin(), children.cend(), [&name](QQuickItem *child) { return showsItem(child, name); });
}

} // namespace

int run(int argc, char **argv)
{
    OrvoTest::isolateHome();
    QGuiApplication app(argc, argv);
    OrvoTest::prepareApplication();
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;

    WifiBackendFake wifi;
    makeSampleWifi(wifi);
    SystemServices::Host host = loopbackHost();
    host.wifi = &wifi;
    SystemServices services(host);
    QQmlApplicationEngine engine;
    if (!startSystem(services, engine))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window || !QTest::qWaitForWindowExposed(window, 20000))
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] { ++drawn; }, Qt::DirectConnection);
    SystemState &system = services.system();
    if (!QTest::qWaitFor([&] { return system.phase() == SystemState::Phase::desktop; }, 60000)) {
        std::fprintf(stderr, "the system did not reach the desktop\n");
        return 1;
    }
    const int desktopQuiet = waitForQuiet(60);
    const auto measure = [seconds](const char *what, int quiet) {
        const double cpuBefore = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        drawn = 0;
        Benchmark::idle(seconds * 1000);
        const int frames = drawn;
        const double cpu = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore;
        std::printf("%s (quiet after %d s): %d frames in %d s; CPU %.3f s = %.2f%% of one core\n", what, quiet, frames,
                    seconds, cpu, 100.0 * cpu / seconds);
    };
    measure("Desktop without a window", desktopQuiet);

    const QList<std::tuple<StorePage, QString, const char *>> pages
        = {{StorePage::applications, QStringLiteral("storeApplications"), "Applications"},
           {StorePage::games, QStringLiteral("storeGames"), "Games"},
           {StorePage::developer, QStringLiteral("storeDeveloper"), "Developer"},
           {StorePage::updates, QStringLiteral("storeUpdates"), "Updates"}};
    system.windows().open(AppID::appStore);
    for (const auto &[page, marker, name] : pages) {
        system.pages().setStorePage(page);
        if (!Benchmark::runUntil([&] { return showsItem(window->contentItem(), marker); }, 20000)) {
            std::fprintf(stderr, "the store's %s page did not show\n", name);
            return 1;
        }
        measure(qPrintable(QStringLiteral("Store open on ") + QLatin1String(name)), waitForQuiet(30));
    }
    std::fflush(stdout);
    return 0;
}

} // namespace store_idle_benchmark

ORVO_BENCHMARK(store_idle)
