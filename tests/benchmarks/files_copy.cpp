// Copies a tree of mixed files (a few large, some middling, many small, links and nested folders)
// from one device to another the way the Files window does (the model's transfer, on its worker,
// written through to the disk before it takes its name) and, in the same run, with cp -a followed
// by sync -f on the target, which flushes the target's file system as the model does, and not
// every disk of the machine. The source lies in memory (/dev/shm), the target on a disk. The model
// should stay within 1.3 times the tools.
// Run: bin/orvo-benchmark files_copy [destination folder on another device than /dev/shm] [MB]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "FilesModelServices.h"
#include "Model/Files/FilesModel.h"
#include "Platform/HostDisk.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FileListing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace files_copy_benchmark {

namespace {

constexpr int kRuns = 5;

// Sizes in KB, each with how many files of it, scaled to the wanted total.
struct Share
{
    qint64 kilobytes;
    int files;
};

qint64 makeTree(const QString &root, qint64 megabytes)
{
    const std::vector<Share> shares = {{131072, 4}, {8192, 40}, {256, 400}, {16, 4000}, {2, 2000}};
    qint64 planned = 0;
    for (const Share &share : shares)
        planned += share.kilobytes * share.files;
    const double scale = double(megabytes) * 1024.0 / double(planned);
    QByteArray block(1 << 20, Qt::Uninitialized);
    QRandomGenerator random(42);
    random.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    qint64 total = 0;
    int made = 0;
    for (const Share &share : shares) {
        const qint64 bytes = std::max<qint64>(1, qint64(double(share.kilobytes) * 1024.0 * scale));
        for (int i = 0; i < share.files; ++i, ++made) {
            // Folders three levels deep, a few dozen files each.
            const QString folder = root + QStringLiteral("/Level %1/Sub %2/Leaf %3").arg(made % 7).arg(made % 5).arg(made % 11);
            QDir().mkpath(folder);
            QFile file(folder + QStringLiteral("/File %1.bin").arg(made));
            if (!file.open(QIODevice::WriteOnly))
                return -1;
            for (qint64 left = bytes; left > 0;) {
                const qint64 chunk = std::min<qint64>(left, block.size());
                // A different start per file, so no two files are the same.
                const qint64 offset = (made * 4099) % (block.size() - chunk + 1);
                file.write(block.constData() + offset, chunk);
                left -= chunk;
            }
            total += bytes;
            if (i % 50 == 0)
                QFile::link(QStringLiteral("File %1.bin").arg(made), folder + QStringLiteral("/Link %1").arg(made));
        }
    }
    return total;
}

bool run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

double toolCopyMs(const QString &from, const QString &to)
{
    QElapsedTimer timer;
    timer.start();
    if (!run(QStringLiteral("cp"), {QStringLiteral("-a"), from, to})
        || !run(QStringLiteral("sync"), {QStringLiteral("-f"), to}))
        std::fprintf(stderr, "cp -a or sync -f failed\n");
    return timer.nsecsElapsed() / 1e6;
}

double modelCopyMs(FilesModel &model, const QString &from, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    model.operations().transfer({QUrl::fromLocalFile(from)}, QUrl::fromLocalFile(folder), true);
    while (model.operations().operationsPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return timer.nsecsElapsed() / 1e6;
}

dev_t deviceOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

} // namespace

int run(int argc, char **argv)
{
    // A private home, so the model's own folders and preferences never touch the user's.
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const QString targetRoot = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/var/tmp");
    const qint64 megabytes = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 1024;

    QTemporaryDir source(QStringLiteral("/dev/shm/orvo-copy-XXXXXX"));
    QTemporaryDir target(targetRoot + QStringLiteral("/orvo-copy-XXXXXX"));
    if (!source.isValid() || !target.isValid() || deviceOf(source.path()) == deviceOf(target.path())) {
        std::fprintf(stderr, "needs /dev/shm and a folder on another device\n");
        return 1;
    }
    const QString tree = source.path() + QStringLiteral("/Tree");
    const qint64 bytes = makeTree(tree, megabytes);
    if (bytes < 0)
        return 1;

    FilesModelServices services;
    FilesModel model(FilesModel::Lister{}, services);
    while (model.loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    std::vector<double> tool;
    std::vector<double> copied;
    const QString toolCopy = target.path() + QStringLiteral("/cp");
    const QString modelFolder = target.path() + QStringLiteral("/model");
    QDir().mkpath(modelFolder);
    run(QStringLiteral("sync"), {});
    const qint64 treeSize = FileListing::size(HostDisk(), QUrl::fromLocalFile(tree));
    for (int round = 0; round < kRuns; ++round) {
        // Which goes first alternates, so neither always finds the disk busier.
        for (int turn = 0; turn < 2; ++turn) {
            if ((round + turn) % 2 == 0) {
                tool.push_back(toolCopyMs(tree, toolCopy));
                QDir(toolCopy).removeRecursively();
            } else {
                copied.push_back(modelCopyMs(model, tree, modelFolder));
                const qint64 size = FileListing::size(HostDisk(), QUrl::fromLocalFile(modelFolder + QStringLiteral("/Tree")));
                if (size != treeSize)
                    std::fprintf(stderr, "the model's copy holds %lld bytes, not %lld\n", size, treeSize);
                QDir(modelFolder + QStringLiteral("/Tree")).removeRecursively();
            }
            run(QStringLiteral("sync"), {});
        }
        std::printf("run %d: cp -a + sync -f %.0f ms, model %.0f ms\n", round + 1, tool.back(), copied.back());
    }
    QDir(modelFolder).removeRecursively();

    const double toolMs = Benchmark::median(tool);
    const double modelMs = Benchmark::median(copied);
    const double ratio = modelMs / toolMs;
    std::printf("tree: %.0f MB from /dev/shm to %s, runs: %d (medians)\n", bytes / 1048576.0,
        qPrintable(targetRoot), kRuns);
    std::printf("cp -a + sync -f:   %8.0f ms\n", toolMs);
    std::printf("FilesModel copy:   %8.0f ms\n", modelMs);
    std::printf("ratio:             %8.2f x (target <= 1.30 x)\n", ratio);
    return ratio <= 1.3 ? 0 : 2;
}

} // namespace files_copy_benchmark

ORVO_BENCHMARK(files_copy)
