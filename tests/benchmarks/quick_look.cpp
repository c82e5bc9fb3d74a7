// Quick Look of a large file: a sparse text file of some gigabytes is previewed in the real panel.
// The panel must show the file's start within 100 ms of main-thread time; reading happens on a
// worker, so the main thread only builds the panel and lays out the text it is handed. Reported:
// the main thread's CPU time from asking for the panel until its content is drawn, the wall time,
// and the longest stall of the main thread meanwhile.
// Run under a display: xvfb-run -a bin/orvo-benchmark quick_look [size in GB]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include "App/QmlModule.h"
#include "Platform/HostDisk.h"
#include "App/SystemServices.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileListing.h"
#include "Platform/AppPaths.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

namespace quick_look_benchmark {

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const qint64 gigabytes = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 2;
    constexpr int kRuns = 5;

    SystemServices root;
    QQmlEngine engine;
    addOrvoImportPath(engine);
    root.attach(engine);

    const QString path = AppPaths::documents().toLocalFile() + QStringLiteral("/huge.log");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        for (int i = 0; i < 5000; ++i)
            file.write(QByteArray("2026-12-14 09:00:00 line ") + QByteArray::number(i) + '\n');
        if (!file.resize(gigabytes * 1024 * 1024 * 1024)) {
            std::fprintf(stderr, "no room for a sparse file of %lld GB\n", gigabytes);
            return 1;
        }
    }
    const auto item = FileListing::item(HostDisk(), QUrl::fromLocalFile(path));

    QQuickWindow window;
    window.resize(900, 600);
    window.show();
    Benchmark::runUntil([] { return false; }, 300);

    std::vector<double> cpu;
    std::vector<double> wall;
    double longestStall = 0;
    for (int run = 0; run < kRuns; ++run) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/OrvoOS/Apps/Files/FilePreview/FilePreview.qml")));
        bool drawn = false;
        const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { drawn = true; });
        Benchmark::StallMeter meter;
        meter.start();
        QElapsedTimer timer;
        timer.start();
        const double startCpu = threadCpuMs();
        auto *panel = qobject_cast<QQuickItem *>(component.create());
        if (!panel) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        panel->setProperty("item", QVariant::fromValue(*item));
        panel->setParentItem(window.contentItem());
        panel->setSize(window.size());
        // Drawn with the text in it.
        const bool shown = Benchmark::runUntil([&] {
            if (panel->property("form").toString() == QLatin1String("loading"))
                drawn = false;
            return panel->property("form").toString() == QLatin1String("text") && drawn;
        }, 10000);
        const double usedCpu = threadCpuMs() - startCpu;
        wall.push_back(timer.nsecsElapsed() / 1e6);
        meter.stop();
        QObject::disconnect(connection);
        if (!shown) {
            std::fprintf(stderr, "the panel never showed the text\n");
            return 1;
        }
        cpu.push_back(usedCpu);
        longestStall = std::max(longestStall, meter.longestMs());
        delete panel;
        Benchmark::runUntil([] { return false; }, 100);
    }
    const double medianCpu = Benchmark::median(cpu);
    std::printf("Quick Look of a %lld GB sparse log: main thread %.1f ms CPU (median of %d), %.1f ms until drawn, "
                "longest stall %.1f ms\n", gigabytes, medianCpu, kRuns, Benchmark::median(wall), longestStall);
    std::printf("%s: under 100 ms of main-thread time\n", medianCpu < 100 ? "PASS" : "FAIL");
    return medianCpu < 100 ? 0 : 1;
}

} // namespace quick_look_benchmark

ORVO_BENCHMARK(quick_look)
