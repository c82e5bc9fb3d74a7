// A desktop of many files, half of them placed by the user, the other half on the grid. Measures
// the reload from start to rows published, the part of it the main thread spends (layout and rows)
// and the bare layout, next to the bare readdir + lstat loop. The main thread's part should stay
// within one frame (16 ms) for 2,000 files.
// Run: bin/orvo-benchmark desktop_layout [file count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "FilesModelServices.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Desktop/DesktopLayout.h"
#include "Model/Files/FilesModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace desktop_layout_benchmark {

namespace {

constexpr int kRuns = 7;

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 2000;

    const QString folder = home.path() + "/Desk";
    QDir().mkpath(folder);
    QList<DesktopLayout::Entry> entries;
    QHash<QString, QPointF> positions;
    QVariantMap stored;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("File %1.txt").arg(i);
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        entries.append({QUrl::fromLocalFile(file.fileName()), name});
        if (i % 2 == 0) {
            const QPointF at(40 + (i * 37) % 1200, 60 + (i * 53) % 700);
            positions.insert(name, at);
            stored.insert(name, QVariantList{at.x(), at.y()});
        }
    }

    FilesModelServices services;
    services.defaults.set(QString::fromLatin1(DesktopFolder::positionsKey), stored);
    FilesModel files(FilesModel::Lister{}, services);

    std::vector<double> bare;
    std::vector<double> firstRows;
    std::vector<double> stalls;
    std::vector<double> layouts;
    const QByteArray raw = QFile::encodeName(folder);
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(Benchmark::bareListingMs(raw, count));

        // A desktop made afresh: from nothing to every icon's place and the drawn icons' rows published.
        Benchmark::StallMeter meter;
        meter.start();
        QElapsedTimer timer;
        timer.start();
        DesktopFolder desktop(files, services.defaults, services.clock, QUrl::fromLocalFile(folder));
        desktop.setLayerSize(QSizeF(1440, 900));
        desktop.setBottomInset(92);
        if (!Benchmark::runUntil([&] { return !desktop.isListing() && desktop.items().size() == count; }, 60000))
            std::fprintf(stderr, "the desktop never listed its %d files\n", count);
        firstRows.push_back(timer.nsecsElapsed() / 1e6);
        meter.stop();
        stalls.push_back(meter.longestMs());

        timer.restart();
        const auto layout = DesktopLayout::layout(entries, positions, QSizeF(1440, 900), 92);
        layouts.push_back(timer.nsecsElapsed() / 1e6);
        if (layout.size() != count)
            std::fprintf(stderr, "layout placed %lld of %d\n", qlonglong(layout.size()), count);
    }
    std::printf("desktop files: %d, half placed, runs: %d (medians)\n", count, kRuns);
    std::printf("readdir + lstat:            %8.2f ms\n", Benchmark::median(bare));
    std::printf("first rows published:       %8.2f ms\n", Benchmark::median(firstRows));
    std::printf("longest main-thread stall:  %8.2f ms (target <= 16 ms)\n", Benchmark::median(stalls));
    std::printf("layout alone:               %8.2f ms\n", Benchmark::median(layouts));
    return Benchmark::median(stalls) <= 16 ? 0 : 2;
}

} // namespace desktop_layout_benchmark

ORVO_BENCHMARK(desktop_layout)
