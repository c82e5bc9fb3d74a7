// Measures the album background: CPU and frame times with one mesh and during cross-fades, the
// frames of work a 30 fps budget does, beside the same window showing the static fallback.
// Run under a display: xvfb-run -a bin/orvo-benchmark music_background [seconds], then again with
// "software" after the seconds for the fallback, which must be chosen before any window exists.
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "SceneWindow.h"

#include "Apps/Music/Background/AMLLBackgroundDriver.h"
#include "Core/WorkScheduler/RenderBudget.h"
#include "TestServices.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace music_background_benchmark {

namespace {

// Paints a diagonal gradient, a in the top left corner and b in the bottom right, and returns the
// path of the saved picture for setArtwork().
QString writeCover(const QString &folder, const char *name, QColor a, QColor b)
{
    QImage image(600, 600, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 600, 600);
    gradient.setColorAt(0, a);
    gradient.setColorAt(1, b);
    painter.fillRect(image.rect(), gradient);
    // Painting is finished before the image is saved.
    painter.end();
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    image.save(path);
    return path;
}

struct Run
{
    double processCpuPercent = 0;
    double mainCpuPercent = 0;
    // Counts every swap of the window, whereas framesOfWork counts the driver's frameAdvanced
    // signals. The two are kept apart because a budget on the driver limits its work, while the
    // window may swap for other reasons.
    int framesDrawn = 0;
    int framesOfWork = 0;
    double medianFrameMs = 0;
    double slowestFrameMs = 0;
};

// Runs the window for ms; with covers, switches between them every switchMs (a cross-fade of two
// meshes most of the time). Frame times are the gaps between frames shown.
Run measure(QQuickWindow &window, AMLLBackgroundDriver *driver, int ms, const QStringList &covers, int switchMs)
{
    Run run;
    std::vector<double> gaps;
    QElapsedTimer sinceSwap;
    sinceSwap.start();
    // Without a context object the lambda runs directly in the thread that emits the signal, so
    // the gap is timed at the swap. It writes to run and gaps, which are locals, so it must be
    // disconnected before the function returns.
    const auto swaps = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        gaps.push_back(sinceSwap.nsecsElapsed() / 1e6);
        sinceSwap.restart();
        ++run.framesDrawn;
    });
    // Stays an empty connection when there is no driver; disconnecting that later does nothing,
    // and framesOfWork remains 0.
    QMetaObject::Connection work;
    if (driver)
        work = QObject::connect(driver, &AMLLBackgroundDriver::frameAdvanced, [&] { ++run.framesOfWork; });
    const double process0 = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double main0 = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer elapsed;
    elapsed.start();
    int next = 0;
    while (elapsed.elapsed() < ms) {
        // The next switch is due at next * switchMs from the start, not from the previous switch,
        // so delays do not add up. With 500 ms and a 5 s run the switches fall at 0, 500 and so on
        // to 4500, taking the covers in turn. The empty check also keeps the modulo below from
        // dividing by zero.
        if (driver && !covers.isEmpty() && elapsed.elapsed() >= qint64(next) * switchMs) {
            driver->setArtwork(covers[next % covers.size()]);
            ++next;
        }
        // Waiting 50 ms at a time lets the loop notice a due switch soon after its moment, and the
        // last wait is cut to what is left of ms.
        Benchmark::idle(std::min<qint64>(50, ms - elapsed.elapsed()));
    }
    // The shares are divided by the time that really passed, since the last wait may run past ms.
    const double seconds = elapsed.elapsed() / 1000.0;
    run.processCpuPercent = (Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / seconds * 100;
    run.mainCpuPercent = (Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) / seconds * 100;
    QObject::disconnect(swaps);
    QObject::disconnect(work);
    if (gaps.size() > 1) {
        // The first gap runs from the start of measuring to the first swap, so it is not a time
        // between two frames and is dropped. At least two gaps are needed for one to remain;
        // framesDrawn still counts that first swap.
        gaps.erase(gaps.begin());
        run.medianFrameMs = Benchmark::median(gaps);
        run.slowestFrameMs = *std::max_element(gaps.begin(), gaps.end());
    }
    return run;
}

// Frames and work are printed per second of the requested length: 300 swaps in 5 s give 60.0/s.
void report(const char *what, const Run &run, double seconds)
{
    std::printf("%-22s cpu %6.1f%% (main %6.1f%%)  frames %5.1f/s  work %5.1f/s  median %6.2f ms  slowest %7.2f ms\n",
                what, run.processCpuPercent, run.mainCpuPercent, run.framesDrawn / seconds,
                run.framesOfWork / seconds, run.medianFrameMs, run.slowestFrameMs);
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    // The renderer is settled before the application object and the scene's window are created,
    // because a window's scene graph backend cannot be changed afterwards.
    const bool software = Benchmark::chooseRenderer(argc, argv);
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;

    TestServices services;
    const QStringList covers{writeCover(home.path(), "a.png", QColor(220, 60, 40), QColor(250, 200, 60)),
                             writeCover(home.path(), "b.png", QColor(20, 40, 160), QColor(90, 200, 220))};
    Benchmark::SceneWindow scene;
    if (!scene.open(services, QStringLiteral("qrc:/OrvoOS/Apps/Music/Background/AMLLBackground.qml"), QSize(900, 560)))
        return 1;
    // value(0) gives null when the scene has no root item, so a failed load and a root without the
    // named driver both end at the check below.
    QQuickItem *background = scene.window().contentItem()->childItems().value(0);
    auto *driver = background ? background->findChild<AMLLBackgroundDriver *>(QStringLiteral("backgroundDriver")) : nullptr;
    if (!driver)
        return 1;
    background->setProperty("playing", true);
    driver->setArtwork(covers[0]);
    // The fallback need not build a mesh, so in software mode the condition holds at once instead
    // of using up the ten seconds.
    Benchmark::runUntil([&] { return driver->meshCount() > 0 || software; }, 10000);
    Benchmark::idle(1000);

    const int ms = seconds * 1000;
    std::printf("music background, 900 x 560 window, %d s each, %s\n", seconds,
                software ? "software adaptation (static fallback)" : "OpenGL");
    if (software) {
        // No covers are passed, so the switch interval of 0 is never used.
        report("fallback", measure(scene.window(), driver, ms, {}, 0), seconds);
        return 0;
    }
    report("one mesh", measure(scene.window(), driver, ms, {}, 0), seconds);
    // A new cover every 500 ms starts the next fade soon after the last.
    report("cross-fade", measure(scene.window(), driver, ms, covers, 500), seconds);
    // The budget stays on the driver once set, so this measurement comes last and the two before
    // it run without the limit. Its effect shows in the work rate, which can fall below the frame
    // rate.
    driver->setBudget(QVariant::fromValue(RenderBudget{30}));
    report("one mesh at 30 fps", measure(scene.window(), driver, ms, {}, 0), seconds);
    return 0;
}

} // namespace music_background_benchmark

ORVO_BENCHMARK(music_background)
