// Lists a folder of many files, one in ten of them tagged, the way the Files window does (off the
// main thread, until the model publishes the rows) and, in turn in the same run, with nothing but
// readdir, lstat and a read of each entry's tag attribute, which the model reads too: the wall
// time of each and the CPU time the whole process spent on it, since the model lists on several
// threads. The model should stay within one and a half times the bare loop's CPU time. Run it
// under taskset to see it on fewer cores (taskset -c 0 for one).
// Run: bin/orvo-benchmark files_listing [file count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "FilesModelServices.h"
#include "Model/Files/FilesModel.h"
#include "Platform/HeapArenas.h"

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
#include <sys/xattr.h>
#include <vector>

namespace files_listing_benchmark {

namespace {

constexpr int kRuns = 7;
constexpr int kTaggedEvery = 10;
constexpr const char *kTagAttribute = "user.xdg.tags";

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

// The floor: every entry named, lstat'ed and its tags read by its path, nothing else.
void bareTaggedListing(const QByteArray &folder, int expected)
{
    DIR *dir = ::opendir(folder.constData());
    int count = 0;
    int tagged = 0;
    struct stat st;
    char path[4096];
    char value[256];
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            ++count;
        std::snprintf(path, sizeof path, "%s/%s", folder.constData(), entry->d_name);
        if (::lgetxattr(path, kTagAttribute, value, sizeof value) > 0)
            ++tagged;
    }
    ::closedir(dir);
    if (count != expected || tagged != (expected + kTaggedEvery - 1) / kTaggedEvery)
        std::fprintf(stderr, "bare loop saw %d entries and %d tagged\n", count, tagged);
}

bool tagEvery(const QString &folder, int count)
{
    const char *extensions[] = {".txt", ".jpg", ".pdf", ".md", ".mp3", ".png", ".json", ""};
    for (int i = 0; i < count; i += kTaggedEvery) {
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/File %1").arg(i)) + extensions[i % 8];
        if (::lsetxattr(path.constData(), kTagAttribute, "Red,Work", 8, 0) != 0)
            return false;
    }
    return true;
}

} // namespace

int run(int argc, char **argv)
{
    // A private home, so the model's own folders and preferences never touch the user's.
    // The program's heap, as the program sets it before any thread starts.
    HeapArenas::limit();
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
    if (!tagEvery(big, count)) {
        std::fprintf(stderr, "this file system keeps no user attributes\n");
        return 1;
    }
    const QByteArray loadBefore = Benchmark::loadAverage();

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
        const Spent bare = spent([&] { bareTaggedListing(rawBig, count); });
        bareWall.push_back(bare.wallMs);
        bareCpu.push_back(bare.cpuMs);
        const Spent listed = modelListing(model, QUrl::fromLocalFile(big), QUrl::fromLocalFile(empty), count);
        listedWall.push_back(listed.wallMs);
        listedCpu.push_back(listed.cpuMs);
    }
    const double ratio = Benchmark::median(listedCpu) / Benchmark::median(bareCpu);
    std::printf("entries: %d (one in %d tagged), cores: %d, runs: %d (medians)\n", count, kTaggedEvery,
        QThread::idealThreadCount(), kRuns);
    std::printf("load: %s before, %s after\n", loadBefore.constData(), Benchmark::loadAverage().constData());
    std::printf("                          %10s %10s\n", "wall", "CPU");
    std::printf("readdir + lstat + tags:   %7.2f ms %7.2f ms\n", Benchmark::median(bareWall), Benchmark::median(bareCpu));
    std::printf("FilesModel list:          %7.2f ms %7.2f ms\n", Benchmark::median(listedWall), Benchmark::median(listedCpu));
    std::printf("ratio:                    %7.2f x  %7.2f x (target <= 1.50 x of the CPU time)\n",
        Benchmark::median(listedWall) / Benchmark::median(bareWall), ratio);
    return ratio <= 1.5 ? 0 : 2;
}

} // namespace files_listing_benchmark

ORVO_BENCHMARK(files_listing)
