// The Storage pane's walk over a generated tree against du on the same tree, caches warm for both,
// and the longest stall of the main thread while the walk runs on its worker.
// Run: bin/orvo-benchmark settings_storage [file count]
#include "BenchmarkProgram.h"
#include "Model/Settings/StorageMeasure.h"
#include "Platform/HostDisk.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace settings_storage_benchmark {

namespace {

// Files spread over folders of 100, each a few hundred bytes to a few kilobytes.
void makeTree(const QString &root, int files)
{
    for (int i = 0; i < files; ++i) {
        const QString folder = root + QStringLiteral("/d%1/e%2").arg(i / 10000).arg((i / 100) % 100);
        if (i % 100 == 0)
            QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/f%1").arg(i));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(200 + (i % 7) * 900, 'x'));
    }
}

double walkMs(const HostDisk &disk, const QString &root, qint64 *bytes)
{
    QElapsedTimer timer;
    timer.start();
    *bytes = StorageMeasure::size(disk, root, [] { return false; });
    return timer.nsecsElapsed() / 1e6;
}

double duMs(const QString &root)
{
    QElapsedTimer timer;
    timer.start();
    QProcess du;
    du.start(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("-B1"), QStringLiteral("--"), root});
    du.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/Documents");
    makeTree(root, files);
    HostDisk disk;
    qint64 bytes = 0;
    walkMs(disk, root, &bytes);
    duMs(root);
    QList<double> walks;
    QList<double> dus;
    for (int run = 0; run < 5; ++run) {
        walks.append(walkMs(disk, root, &bytes));
        dus.append(duMs(root));
    }
    std::sort(walks.begin(), walks.end());
    std::sort(dus.begin(), dus.end());
    std::printf("%d files, %lld bytes: walk median %.1f ms, du -s -B1 median %.1f ms, ratio %.2f\n", files,
                static_cast<long long>(bytes), walks.at(2), dus.at(2), walks.at(2) / dus.at(2));

    // The main thread ticks every millisecond while a measurement runs on its worker.
    StorageMeasure measure(disk, {{QStringLiteral("Documents"), root}});
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    QObject::connect(&measure, &StorageMeasure::measured, &app, [&] {
        std::printf("longest main-thread gap while measuring: %.1f ms\n", longest);
        app.quit();
    });
    sinceTick.start();
    tick.start();
    measure.measure();
    return app.exec();
}

} // namespace settings_storage_benchmark

ORVO_BENCHMARK(settings_storage)
