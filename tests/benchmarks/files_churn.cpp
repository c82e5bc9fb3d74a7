// A folder of many files is shown in the Files window's list, as the program shows it, while
// another process deletes every other file. The main thread should never stall for more than
// 100 ms, and once the folder is quiet again the program's memory should be back within 10% of
// where it was. Run under a display.
// Run under a display: xvfb-run -a bin/orvo-benchmark files_churn [file count]
#include "BenchmarkProgram.h"
#include "SceneWindow.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace files_churn_benchmark {

namespace {

QString nameOf(int i)
{
    return QStringLiteral("File %1.txt").arg(i, 6, 10, QLatin1Char('0'));
}

const char *const kDeleteFlag = "--delete-every-other";

int deleteEveryOther(const char *folder, int count)
{
    for (int i = 0; i < count; i += 2) {
        const QByteArray path = QByteArray(folder) + '/' + QFile::encodeName(nameOf(i));
        ::unlink(path.constData());
    }
    return 0;
}

} // namespace

int run(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kDeleteFlag) == 0)
        return deleteEveryOther(argv[2], std::atoi(argv[3]));
    QTemporaryDir home;
    Benchmark::drawOnTheDisplay();
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 100000;

    const QString folder = AppPaths::documents().toLocalFile() + QStringLiteral("/Big");
    QDir().mkpath(folder);
    if (!Benchmark::makeFiles(folder, count))
        return 1;

    TestServices services;
    FilesModel &model = services.root().files();
    model.view().setViewMode(FilesViewState::ViewMode::list);
    Benchmark::SceneWindow scene;
    if (!scene.open(services, QStringLiteral("qrc:/OrvoOS/Apps/Files/FilesApp.qml"), QSize(1100, 720)))
        return 1;
    model.goTo(QUrl::fromLocalFile(folder));
    FileListModel *rows = model.visibleItemsModel();
    if (!Benchmark::runUntil([&] { return !model.loading() && rows->rowCount() == count; }, 60000)) {
        std::fprintf(stderr, "the folder was never shown whole\n");
        return 1;
    }
    Benchmark::StallMeter settle;
    settle.start();
    QElapsedTimer quiet;
    quiet.start();
    Benchmark::runUntil([&] { return quiet.elapsed() > 1000; }, 5000);
    settle.stop();
    const qint64 before = Benchmark::residentKiB();

    Benchmark::StallMeter meter;
    meter.start();
    QElapsedTimer timer;
    timer.start();
    // This program again, as a process of its own; spawned without copying this one's memory,
    // which forking would make every later write here pay for.
    const QByteArray countText = QByteArray::number(count);
    const QByteArray rawFolder = QFile::encodeName(folder);
    char *const deleterArgs[] = {const_cast<char *>("files_churn_deleter"), const_cast<char *>(kDeleteFlag),
        const_cast<char *>(rawFolder.constData()), const_cast<char *>(countText.constData()), nullptr};
    pid_t deleter = 0;
    if (::posix_spawn(&deleter, "/proc/self/exe", nullptr, nullptr, deleterArgs, environ) != 0)
        return 1;
    bool deleting = true;
    const int left = count / 2;
    const bool settled = Benchmark::runUntil([&] {
        if (deleting && ::waitpid(deleter, nullptr, WNOHANG) == deleter)
            deleting = false;
        return !deleting && !model.loading() && rows->rowCount() == left;
    }, 300000);
    const double settleMs = timer.nsecsElapsed() / 1e6;
    // Two seconds of quiet, as a user would leave the window.
    quiet.restart();
    Benchmark::runUntil([&] { return quiet.elapsed() > 2000; }, 5000);
    meter.stop();
    const qint64 after = Benchmark::residentKiB();

    std::printf("files: %d, deleted by another process: %d\n", count, count - left);
    std::printf("shown rows at the end:      %8d%s\n", rows->rowCount(), settled ? "" : " (never settled)");
    std::printf("time until shown:           %8.0f ms\n", settleMs);
    std::printf("longest main-thread stall:  %8.1f ms (target <= 100 ms)\n", meter.longestMs());
    std::printf("stalls over 100 ms:         %8d\n", meter.over100());
    std::printf("memory before:              %8lld KiB\n", before);
    std::printf("memory after:               %8lld KiB (%+.1f%%, target within 10%%)\n", after,
        100.0 * double(after - before) / double(before));
    const bool ok = settled && meter.longestMs() <= 100 && after <= before * 1.1;
    return ok ? 0 : 2;
}

} // namespace files_churn_benchmark

ORVO_BENCHMARK(files_churn)
