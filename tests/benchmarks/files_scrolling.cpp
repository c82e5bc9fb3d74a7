// The Files window over a folder of many files (100,000 by default), in both views: the time from
// asking for the folder to the first frame that shows its items, the frame of a still view, and the
// median and slowest frame while the view scrolls 60 points a frame (a fast flick, 3,600 points a
// second). Frames should stay within the render budget (16.7 ms at 60 Hz). The scene is drawn as
// the program draws it, through OpenGL on the display (under xvfb-run, Mesa's software OpenGL),
// or with "software", by Qt Quick's software renderer off any display.
// Run under a display: xvfb-run -a bin/orvo-benchmark files_scrolling [file count] [software]
#include "BenchmarkProgram.h"
#include "SceneWindow.h"

#include "Model/Files/FileListModel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace files_scrolling_benchmark {

namespace {

constexpr int kScrollFrames = 120;

struct ViewRun
{
    double firstFrameMs = 0;
    double stillFrameMs = 0;
    double medianFrameMs = 0;
    double slowestFrameMs = 0;
};

ViewRun measure(Benchmark::SceneWindow &scene, FilesModel &files, FilesViewState::ViewMode mode, const QUrl &folder,
    int count)
{
    ViewRun run;
    QQuickWindow &window = scene.window();
    files.view().setViewMode(mode);
    files.goTo(AppPaths::pictures(), false);
    Benchmark::runUntil([&] { return !files.loading(); }, 60000);
    QQuickItem *view = scene.named(mode == FilesViewState::ViewMode::icons ? QStringLiteral("filesIconGrid")
                                                                       : QStringLiteral("filesList"));
    if (!view)
        return run;

    // From the request to the first frame drawn with the folder's items in the view.
    bool shown = false;
    QElapsedTimer timer;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] {
        if (!shown && files.visibleItemsModel()->rowCount() == count && view->property("count").toInt() == count)
            shown = true;
    });
    timer.start();
    files.goTo(folder, false);
    if (!Benchmark::runUntil([&] { return shown; }, 120000))
        std::fprintf(stderr, "the folder never showed\n");
    run.firstFrameMs = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);

    std::vector<double> frames;
    bool swapped = false;
    const auto swaps = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    // The same picture drawn again: what a frame costs with nothing new in it.
    for (int i = 0; i < kScrollFrames / 4; ++i) {
        swapped = false;
        timer.restart();
        window.update();
        Benchmark::runUntil([&] { return swapped; }, 10000);
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    run.stillFrameMs = Benchmark::median(frames);
    frames.clear();

    // The time from each move to the frame that shows it.
    const qreal step = 60;
    for (int i = 0; i < kScrollFrames; ++i) {
        swapped = false;
        timer.restart();
        view->setProperty("contentY", view->property("contentY").toReal() + step);
        Benchmark::runUntil([&] { return swapped; }, 10000);
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    QObject::disconnect(swaps);
    run.medianFrameMs = Benchmark::median(frames);
    run.slowestFrameMs = *std::max_element(frames.begin(), frames.end());
    return run;
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    const bool software = Benchmark::chooseRenderer(argc, argv);
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100000;

    TestServices services;
    FilesModel &files = services.root().files();
    const QString folder = AppPaths::documents().toLocalFile() + QStringLiteral("/Many");
    QDir().mkpath(folder);
    if (!Benchmark::makeFiles(folder, count)) {
        std::fprintf(stderr, "could not make %d files\n", count);
        return 1;
    }

    Benchmark::SceneWindow scene;
    if (!scene.open(services, QStringLiteral("qrc:/OrvoOS/Apps/Files/FilesApp.qml"), QSize(1100, 720)))
        return 1;

    std::printf("files: %d, window 1100 x 720, %s on %s\n", count,
                software ? "software renderer" : "OpenGL", qPrintable(QGuiApplication::platformName()));
    int result = 0;
    for (const auto &[mode, title] : {std::pair{FilesViewState::ViewMode::icons, "icons"}, {FilesViewState::ViewMode::list, "list"}}) {
        const ViewRun run = measure(scene, files, mode, QUrl::fromLocalFile(folder), count);
        std::printf("%-6s first frame: %9.1f ms   still frame: %6.2f ms   scrolling: median %6.2f ms, slowest %7.2f ms "
                    "(%d frames)\n", title, run.firstFrameMs, run.stillFrameMs, run.medianFrameMs, run.slowestFrameMs,
                    kScrollFrames);
        if (run.medianFrameMs > 16.7)
            result = 2;
    }
    return result;
}

} // namespace files_scrolling_benchmark

ORVO_BENCHMARK(files_scrolling)
