// The private Trash holds many items and is shown in the Files window's list, as the program
// shows it; Empty Trash is asked for and confirmed. The main thread should never stall for more
// than 100 ms; the time from the answer until the Trash is empty is set beside rm -rf of a tree of
// the same items. Run under a display.
// Run under a display: xvfb-run -a bin/orvo-benchmark files_empty_trash [item count]
#include "BenchmarkProgram.h"
#include "SceneWindow.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace files_empty_trash_benchmark {

namespace {

bool fill(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/Item %1.txt").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("x");
    }
    return true;
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::drawOnTheDisplay();
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100000;

    if (!fill(AppPaths::trashFolder().toLocalFile(), count))
        return 1;
    TestServices services;
    FilesModel &model = services.root().files();
    ConfirmCenter &confirm = services.root().confirm();
    model.view().setViewMode(FilesViewState::ViewMode::list);
    Benchmark::SceneWindow scene;
    if (!scene.open(services, QStringLiteral("qrc:/OrvoOS/Apps/Files/FilesApp.qml"), QSize(1100, 720)))
        return 1;
    model.operations().refreshTrash();
    model.goTo(AppPaths::trashFolder());
    FileListModel *rows = model.visibleItemsModel();
    if (!Benchmark::runUntil([&] { return !model.loading() && rows->rowCount() == count
                                         && !model.operations().operationsPending(); }, 60000)) {
        std::fprintf(stderr, "the Trash was never shown whole\n");
        return 1;
    }
    QElapsedTimer quiet;
    quiet.start();
    Benchmark::runUntil([&] { return quiet.elapsed() > 500; }, 5000);

    Benchmark::StallMeter meter;
    meter.start();
    QElapsedTimer asking;
    asking.start();
    model.operations().requestEmptyTrash();
    if (!Benchmark::runUntil([&] { return confirm.hasRequest(); }, 60000)) {
        std::fprintf(stderr, "Empty Trash never asked\n");
        return 1;
    }
    const double askMs = asking.nsecsElapsed() / 1e6;
    QElapsedTimer emptying;
    emptying.start();
    confirm.answer(true);
    const bool emptied = Benchmark::runUntil([&] {
        return !model.operations().operationsPending() && !model.loading() && model.operations().trashCount() == 0 && rows->rowCount() == 0;
    }, 600000);
    const double emptyMs = emptying.nsecsElapsed() / 1e6;
    meter.stop();

    const QString tree = home.path() + QStringLiteral("/Same items");
    if (!fill(tree, count))
        return 1;
    QElapsedTimer removing;
    removing.start();
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), tree});
    const double rmMs = removing.nsecsElapsed() / 1e6;

    std::printf("items: %d%s\n", count, emptied ? "" : " (the Trash never emptied)");
    std::printf("asking (counting the Trash):  %8.0f ms\n", askMs);
    std::printf("emptying after the answer:    %8.0f ms\n", emptyMs);
    std::printf("rm -rf of the same items:     %8.0f ms\n", rmMs);
    std::printf("ratio:                        %8.2f x\n", emptyMs / rmMs);
    std::printf("longest main-thread stall:    %8.1f ms (target <= 100 ms)\n", meter.longestMs());
    std::printf("stalls over 100 ms:           %8d\n", meter.over100());
    return emptied && meter.longestMs() <= 100 ? 0 : 2;
}

} // namespace files_empty_trash_benchmark

ORVO_BENCHMARK(files_empty_trash)
