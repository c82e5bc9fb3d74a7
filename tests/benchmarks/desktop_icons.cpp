// The desktop's icon layer as the program draws it, over a Desktop folder of many files (5,000 by
// default): resident memory with the folder empty and then full, and, while another program
// deletes half of the files, the longest main-thread stall, the time until the icons settle and
// the memory at its peak and after. Icons that do not fall on the layer should cost next to nothing.
// Run under a display: xvfb-run -a bin/orvo-benchmark desktop_icons [file count]
#include "BenchmarkProgram.h"
#include "SceneWindow.h"

#include "Model/Desktop/DesktopFolder.h"
#include "Model/Desktop/DesktopIconsModel.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace desktop_icons_benchmark {

namespace {

constexpr int kSettleMs = 1500;

// The highest resident memory seen while it runs, read every few milliseconds on a thread of its
// own, so a stalled main thread still has its peak measured.
class PeakMemory
{
public:
    PeakMemory()
        : m_thread([this] {
            while (!m_stop) {
                m_peak = std::max<qint64>(m_peak, Benchmark::residentKiB());
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~PeakMemory() { stop(); }
    qint64 stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_peak;
    }

private:
    std::atomic_bool m_stop{false};
    std::atomic<qint64> m_peak{0};
    std::thread m_thread;
};

double mb(qint64 kib)
{
    return kib / 1024.0;
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::drawOnTheDisplay();
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 5000;

    const QString desktopPath = AppPaths::desktop().toLocalFile();
    QDir().mkpath(desktopPath);
    TestServices services;
    DesktopFolder &desktop = services.root().desktop();
    Benchmark::SceneWindow scene;
    if (!scene.open(services, QStringLiteral("qrc:/OrvoOS/Views/Desktop/DesktopIconsLayer.qml"), QSize(1440, 900)))
        return 1;
    Benchmark::runUntil([&] { return !desktop.isListing(); }, 10000);
    Benchmark::idle(kSettleMs);
    const qint64 emptyKiB = Benchmark::residentKiB();

    if (!Benchmark::makeFiles(desktopPath, count)) {
        std::fprintf(stderr, "could not make %d files\n", count);
        return 1;
    }
    if (!Benchmark::runUntil([&] { return !desktop.isListing() && desktop.items().size() == count; }, 120000))
        std::fprintf(stderr, "the desktop never listed its %d files\n", count);
    Benchmark::idle(kSettleMs);
    const qint64 fullKiB = Benchmark::residentKiB();
    const int drawn = desktop.icons()->rowCount();

    // Another program deletes every file of an odd number.
    const int left = count - count / 2;
    PeakMemory peak;
    Benchmark::StallMeter meter;
    meter.start();
    QElapsedTimer timer;
    timer.start();
    QProcess remover;
    remover.start(QStringLiteral("find"), {desktopPath, QStringLiteral("-name"), QStringLiteral("*[13579].txt"),
                                              QStringLiteral("-delete")});
    if (!Benchmark::runUntil([&] {
            return remover.state() == QProcess::NotRunning && !desktop.isListing() && desktop.items().size() == left;
        }, 120000))
        std::fprintf(stderr, "the desktop never settled on %d files\n", left);
    const double settledMs = timer.nsecsElapsed() / 1e6;
    meter.stop();
    const qint64 peakKiB = peak.stop();
    Benchmark::idle(kSettleMs);
    const qint64 afterKiB = Benchmark::residentKiB();

    std::printf("desktop files: %d on a 1440 x 900 layer, %d icons drawn\n", count, drawn);
    std::printf("resident, folder empty:        %8.1f MB\n", mb(emptyKiB));
    std::printf("resident, folder full:         %8.1f MB (%.1f KB a file)\n", mb(fullKiB),
                double(fullKiB - emptyKiB) / count);
    std::printf("half deleted by another program:\n");
    std::printf("  icons settled after:         %8.1f ms\n", settledMs);
    std::printf("  longest main-thread stall:   %8.1f ms (target <= 100 ms)\n", meter.longestMs());
    std::printf("  resident at the peak:        %8.1f MB (%+.0f %%)\n", mb(peakKiB),
                100.0 * double(peakKiB - fullKiB) / double(fullKiB));
    std::printf("  resident after:              %8.1f MB\n", mb(afterKiB));
    return meter.longestMs() <= 100 ? 0 : 2;
}

} // namespace desktop_icons_benchmark

ORVO_BENCHMARK(desktop_icons)
