// Lists a folder of many files the way the Files window does (off the main thread, until the
// model publishes the rows) and, in the same run, with nothing but readdir and lstat: the wall
// time of each and the CPU time the whole process spent on it, since the model lists on several
// threads. The model should stay within one and a half times the bare loop's wall time. Run it
// under taskset to see it on fewer cores.
// Run: bin/orvo-benchmark files_listing [file count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "FilesModelServices.h"
#include "Model/Files/FilesModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace files_listing_benchmark {

namespace {

constexpr int kRuns = 7;

struct Spent
{
    double wallMs = 0;
    double cpuMs = 0;
};

// Wall and process CPU time of one call.
template <typename Work>
Spent spent(Work work)
{
    const double cpuBefore = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer timer;
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e6, (Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) * 1e3};
}

Spent modelListing(FilesModel &model, const QUrl &folder, const QUrl &elsewhere, int expected)
{
    model.goTo(elsewhere);
    while (model.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The list the model showed before is freed on a worker; that is not this listing's work.
    QThreadPool::globalInstance()->waitForDone(5000);
    const Spent listed = spent([&] {
        model.goTo(folder);
        while (model.loading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    });
    if (model.visibleItemsModel()->rowCount() != expected)
        std::fprintf(stderr, "model published %d rows, expected %d\n",
            model.visibleItemsModel()->rowCount(), expected);
    return listed;
}

} // namespace

int run(int argc, char **argv)
{
    // A private home, so the model's own folders and preferences never touch the user's.
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;

    const QString big = home.path() + "/Big";
    const QString empty = home.path() + "/Empty";
    QDir().mkpath(big);
    QDir().mkpath(empty);
    if (!Benchmark::makeFilesOfKinds(big, count))
        return 1;

    FilesModelServices services;
    FilesModel model(FilesModel::Lister{}, services);
    while (model.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::vector<double> bareWall;
    std::vector<double> bareCpu;
    std::vector<double> listedWall;
    std::vector<double> listedCpu;
    const QByteArray rawBig = QFile::encodeName(big);
    for (int run = 0; run < kRuns; ++run) {
        const Spent bare = spent([&] { Benchmark::bareListingMs(rawBig, count); });
        bareWall.push_back(bare.wallMs);
        bareCpu.push_back(bare.cpuMs);
        const Spent listed = modelListing(model, QUrl::fromLocalFile(big), QUrl::fromLocalFile(empty), count);
        listedWall.push_back(listed.wallMs);
        listedCpu.push_back(listed.cpuMs);
    }
    const double ratio = Benchmark::median(listedWall) / Benchmark::median(bareWall);
    std::printf("entries: %d, cores: %d, runs: %d (medians)\n", count, QThread::idealThreadCount(), kRuns);
    std::printf("                   %10s %10s\n", "wall", "CPU");
    std::printf("readdir + lstat:   %7.2f ms %7.2f ms\n", Benchmark::median(bareWall), Benchmark::median(bareCpu));
    std::printf("FilesModel list:   %7.2f ms %7.2f ms\n", Benchmark::median(listedWall), Benchmark::median(listedCpu));
    std::printf("ratio:             %7.2f x  %7.2f x (target <= 1.50 x of the wall time)\n", ratio,
        Benchmark::median(listedCpu) / Benchmark::median(bareCpu));
    return ratio <= 1.5 ? 0 : 2;
}

} // namespace files_listing_benchmark

ORVO_BENCHMARK(files_listing)
