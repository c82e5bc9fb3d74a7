// Boots the whole system over the real engine and a loopback server, waits for the desktop to go
// quiet, and measures frames and CPU over the same interval twice: with no window open, and with
// Explorer showing a static page (text and a picture). CPU is counted for the program itself and
// for the engine's own processes, its children.
// Run under a display: xvfb-run -a bin/orvo-benchmark explorer_idle [seconds]

#include "BenchmarkProgram.h"
#include "FrameCount.h"

#include "App/Startup.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"

#include "EngineModule.h"
#include "LoopbackHttpServer.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <unistd.h>

namespace explorer_idle_benchmark {

namespace {

const QByteArray kPage = R"html(<html><head><title>Still</title></head><body style="font:18px sans-serif">
<h1>A page that does not move</h1><p>Text and a picture, nothing animated.</p>
<img src="/square.svg" width="160" height="160"></body></html>)html";
const QByteArray kSquare = "<svg xmlns='http://www.w3.org/2000/svg' width='160' height='160'>"
                           "<rect width='160' height='160' fill='#2a7de1'/></svg>";

double treeCpuSeconds(qint64 pid);

// utime + stime of every descendant of a process, in seconds, read from /proc.
double childrenCpuSeconds(qint64 pid)
{
    double seconds = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &task : tasks) {
        QFile children(QStringLiteral("/proc/%1/task/%2/children").arg(pid).arg(task));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            if (!child.trimmed().isEmpty())
                seconds += treeCpuSeconds(child.trimmed().toLongLong());
        }
    }
    return seconds;
}

// The same for a process and its descendants.
double treeCpuSeconds(qint64 pid)
{
    const qint64 ticks = Benchmark::processTicks(pid);
    return ticks < 0 ? 0 : double(ticks) / sysconf(_SC_CLK_TCK) + childrenCpuSeconds(pid);
}

double engineCpuSeconds()
{
    return childrenCpuSeconds(getpid());
}

void measure(Benchmark::FrameCount &frames, const char *what, int seconds)
{
    const double ownBefore = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double mainBefore = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double engineBefore = engineCpuSeconds();
    frames.drawn = 0;
    Benchmark::idle(seconds * 1000);
    const int drawn = frames.drawn;
    const double own = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - ownBefore;
    const double main = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore;
    const double engine = engineCpuSeconds() - engineBefore;
    // The engine's browser side runs as threads of the program, so its share is in the program's.
    std::printf("%s: %d frames in %d s; CPU of the program %.3f s = %.2f%% of one core (main thread %.3f s), "
                "of the engine's processes %.3f s = %.2f%%\n",
                what, drawn, seconds, own, 100.0 * own / seconds, main, engine, 100.0 * engine / seconds);
}

} // namespace

int run(int argc, char **argv)
{
    OrvoTest::isolateHome();
    ChromiumRuntime::stripEngineArguments(argc, argv);
    ChromiumRuntime runtime({QString(), Benchmark::engineFrameworks(), QByteArray()});
    QGuiApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    OrvoTest::prepareApplication();
    const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    if (const QString error = importEngineModule(); !error.isEmpty()) {
        std::fprintf(stderr, "the engine's module did not load: %s\n", qPrintable(error));
        return 1;
    }

    LoopbackHttpServer server;
    server.answer("/square.svg", {.status = 200, .body = kSquare, .contentType = "image/svg+xml"});
    server.answer("/still", {.status = 200, .body = kPage, .contentType = "text/html"});

    SystemServices services;
    Benchmark::FrameCount frames;
    QQmlApplicationEngine engine;
    if (!startSystem(services, engine, &runtime))
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return 1;
    frames.watch(*window);
    SystemState &system = services.system();
    if (!Benchmark::runUntil([&] { return system.phase() == SystemState::Phase::desktop; }, 60000)) {
        std::fprintf(stderr, "the system did not reach the desktop\n");
        return 1;
    }
    std::printf("desktop quiet after %d s\n", frames.waitForQuiet(60, 2));
    measure(frames, "desktop, no window", seconds);

    system.windows().open(AppID::explorer);
    ExplorerModel &model = *services.browser()->mainModel();
    model.selectedTab()->load(QUrl(QString::fromLatin1(server.origin() + "/still")));
    if (!Benchmark::runUntil([&] { return model.selectedTab() && model.selectedTab()->title() == QStringLiteral("Still")
                              && !model.selectedTab()->isLoading(); }, 60000)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    std::printf("Explorer quiet after %d s\n", frames.waitForQuiet(60, 2));
    measure(frames, "Explorer open on a static page", seconds);

    bool down = false;
    runtime.shutdown([&down] { down = true; });
    Benchmark::runUntil([&down] { return down; }, 20000);
    return 0;
}

} // namespace explorer_idle_benchmark

ORVO_BENCHMARK(explorer_idle)
