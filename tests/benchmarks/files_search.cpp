// Searches a tree of many files by name the way the search field does (the walk its lane runs)
// and, in the same run, with find -name over the same tree. The search should stay within one and
// a half times find.
// Run: bin/orvo-benchmark files_search [file count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include "Model/Files/FilesModel.h"
#include "Platform/HostDisk.h"
#include "Model/Files/FileListing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace files_search_benchmark {

namespace {

constexpr int kRuns = 7;
constexpr int kFilesPerFolder = 1000;
const QString kQuery = QStringLiteral("777");

double findMs(const QString &root, int &hits)
{
    QElapsedTimer timer;
    timer.start();
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-name"), QLatin1Char('*') + kQuery + QLatin1Char('*')});
    find.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    hits = int(find.readAllStandardOutput().count('\n'));
    return ms;
}

double searchMs(const QString &root, int &hits)
{
    QElapsedTimer timer;
    timer.start();
    const QList<FileItem> found = FileListing::findByName(HostDisk(), root, QString(), kQuery, [] { return false; });
    const double ms = timer.nsecsElapsed() / 1e6;
    hits = int(found.size());
    return ms;
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100000;

    // Folders of a thousand files, ten to a parent, so the walk goes three levels deep.
    const QString root = home.path() + QStringLiteral("/Tree");
    for (int i = 0; i < count; ++i) {
        const int folder = i / kFilesPerFolder;
        const QString dir = root + QStringLiteral("/Group %1/Folder %2").arg(folder / 10).arg(folder);
        if (i % kFilesPerFolder == 0)
            QDir().mkpath(dir);
        QFile file(dir + QStringLiteral("/file %1.txt").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
    }

    int findHits = 0;
    int searchHits = 0;
    findMs(root, findHits); // both read the tree once before timing, so the cache is warm
    searchMs(root, searchHits);
    std::vector<double> found;
    std::vector<double> searched;
    for (int run = 0; run < kRuns; ++run) {
        found.push_back(findMs(root, findHits));
        searched.push_back(searchMs(root, searchHits));
    }
    if (findHits != searchHits)
        std::fprintf(stderr, "find saw %d matches, the search %d\n", findHits, searchHits);
    const double findTime = Benchmark::median(found);
    const double searchTime = Benchmark::median(searched);
    const double ratio = searchTime / findTime;
    std::printf("files: %d, matches: %d, runs: %d (medians)\n", count, searchHits, kRuns);
    std::printf("find -name:        %8.2f ms\n", findTime);
    std::printf("FilesModel search: %8.2f ms\n", searchTime);
    std::printf("ratio:             %8.2f x (target <= 1.50 x)\n", ratio);
    return ratio <= 1.5 ? 0 : 2;
}

} // namespace files_search_benchmark

ORVO_BENCHMARK(files_search)
