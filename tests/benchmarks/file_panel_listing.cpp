// Lists a folder of many files the way the file panel does (off the main thread, until the panel
// publishes its rows) and, in the same run, with nothing but readdir and lstat. The panel has the
// Files window's budget: within three times the bare loop. It also reports the longest time the
// main thread was held in one go while the listing ran, which is what a person would feel.
// Run: bin/orvo-benchmark file_panel_listing [file count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "Model/FilePanel/FolderPickerPanel.h"
#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"
#include "Platform/HostDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace file_panel_listing_benchmark {

namespace {

constexpr int kRuns = 7;

struct PanelRun
{
    double listedMs = 0;
    // The longest stretch the main thread spent away from its event loop.
    double longestHoldMs = 0;
};

// From the press that opens the folder until the rows are published. A timer that should fire
// every millisecond measures how long the main thread was kept from its event loop.
PanelRun panelListing(FolderPickerPanel &panel, const QUrl &folder, const QUrl &elsewhere, int expected)
{
    panel.go(elsewhere);
    while (panel.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    PanelRun run;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.longestHoldMs = std::max(run.longestHoldMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticker.start();
    panel.go(folder);
    while (panel.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    run.listedMs = timer.nsecsElapsed() / 1e6;
    // The turn that published the rows ends here.
    run.longestHoldMs = std::max(run.longestHoldMs, sinceTick.nsecsElapsed() / 1e6);
    ticker.stop();
    if (panel.rows()->rowCount() != expected)
        std::fprintf(stderr, "panel published %d rows, expected %d\n", panel.rows()->rowCount(), expected);
    return run;
}

} // namespace

int run(int argc, char **argv)
{
    // A private home, so the private disk and preferences never touch the user's.
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;

    // The panel browses the private disk; the folders lie there.
    const QString disk = AppPaths::sandboxRoot().toLocalFile();
    const QString big = disk + "/Big";
    const QString empty = disk + "/Empty";
    QDir().mkpath(big);
    QDir().mkpath(empty);
    if (!Benchmark::makeFilesOfKinds(big, count))
        return 1;

    FolderPickerRequest request;
    request.mode = FolderPickerMode::file({QStringLiteral("text/plain")});
    request.start = QUrl::fromLocalFile(empty);
    FolderPickerPanel panel(request, std::make_shared<HostDisk>(), [] { return RegionalSettings{}; });
    panel.show();
    while (panel.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::vector<double> bare;
    std::vector<double> listed;
    double longestHold = 0;
    const QByteArray rawBig = QFile::encodeName(big);
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(Benchmark::bareListingMs(rawBig, count));
        const PanelRun panelRun = panelListing(panel, QUrl::fromLocalFile(big), QUrl::fromLocalFile(empty), count);
        listed.push_back(panelRun.listedMs);
        longestHold = std::max(longestHold, panelRun.longestHoldMs);
    }
    const double bareMs = Benchmark::median(bare);
    const double listedMs = Benchmark::median(listed);
    const double ratio = listedMs / bareMs;
    std::printf("entries: %d, runs: %d (medians)\n", count, kRuns);
    std::printf("readdir + lstat:    %8.2f ms\n", bareMs);
    std::printf("file panel rows:    %8.2f ms\n", listedMs);
    std::printf("ratio:              %8.2f x (target <= 3.00 x)\n", ratio);
    std::printf("main thread held:   %8.2f ms at most in one turn\n", longestHold);
    return ratio <= 3.0 ? 0 : 2;
}

} // namespace file_panel_listing_benchmark

ORVO_BENCHMARK(file_panel_listing)
