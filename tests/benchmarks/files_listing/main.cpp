// Lists a folder of many files the way the Files window does (off the main thread, until the
// model publishes the rows) and, in the same run, with nothing but readdir and lstat. The model
// should stay within one and a half times the bare loop.
#include "../BenchmarkSupport.h"
#include "FilesModelServices.h"
#include "Model/Files/FilesModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kRuns = 7;

double modelListingMs(FilesModel &model, const QUrl &folder, const QUrl &elsewhere, int expected)
{
    model.goTo(elsewhere);
    while (model.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer timer;
    timer.start();
    model.goTo(folder);
    while (model.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (model.visibleItemsModel()->rowCount() != expected)
        std::fprintf(stderr, "model published %d rows, expected %d\n",
            model.visibleItemsModel()->rowCount(), expected);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // A private home, so the model's own folders and preferences never touch the user's.
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, QFile::encodeName(home.path()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10000;

    const QString big = home.path() + "/Big";
    const QString empty = home.path() + "/Empty";
    QDir().mkpath(big);
    QDir().mkpath(empty);
    const char *extensions[] = {".txt", ".jpg", ".pdf", ".md", ".mp3", ".png", ".json", ""};
    for (int i = 0; i < count; ++i) {
        QFile file(big + QStringLiteral("/File %1").arg(i) + QLatin1String(extensions[i % 8]));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }

    FilesModelServices services;
    FilesModel model(FilesModel::Lister{}, services);
    while (model.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::vector<double> bare;
    std::vector<double> listed;
    const QByteArray rawBig = QFile::encodeName(big);
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(Benchmark::bareListingMs(rawBig, count));
        listed.push_back(modelListingMs(model, QUrl::fromLocalFile(big), QUrl::fromLocalFile(empty), count));
    }
    const double bareMs = Benchmark::median(bare);
    const double listedMs = Benchmark::median(listed);
    const double ratio = listedMs / bareMs;
    std::printf("entries: %d, runs: %d (medians)\n", count, kRuns);
    std::printf("readdir + lstat:   %8.2f ms\n", bareMs);
    std::printf("FilesModel list:   %8.2f ms\n", listedMs);
    std::printf("ratio:             %8.2f x (target <= 1.50 x)\n", ratio);
    return ratio <= 1.5 ? 0 : 2;
}
