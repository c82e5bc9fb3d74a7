// The private Trash holds many items and is shown in a list view; Empty Trash is asked for and
// confirmed. The main thread should never stall for more than 100 ms; the time from the answer
// until the Trash is empty is set beside rm -rf of a tree of the same items.
#include "../BenchmarkSupport.h"
#include "FilesModelServices.h"

#include "Model/Files/FilesModel.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlContext>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Makes count one-byte files named Item 0.txt onwards, creating the folder first. It fills both
// the Trash and the tree for rm, so the two sides delete the same items. It stops with false at
// the first file that can't be opened and leaves the earlier ones in place.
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

// Returns 0 when the Trash emptied and no stall passed 100 ms, 2 when either target was missed,
// and 1 when the run could not be set up or the question never came.
int main(int argc, char **argv)
{
    QTemporaryDir home;
    // Must come before the application, the model and the Trash path are used, so that the run
    // fills and empties a Trash in the temporary home.
    Benchmark::usePrivateHome(home.path());
    // Qt Quick takes this choice only before the first window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    // An argument that is no number parses as 0 and is raised to 1.
    const int count = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100000;

    FilesModelServices services;
    FilesModel model(FilesModel::Lister{}, services);
    if (!fill(AppPaths::trashFolder().toLocalFile(), count))
        return 1;
    model.refreshTrash();
    model.goTo(AppPaths::trashFolder());
    FileListModel *rows = model.visibleItemsModel();
    if (!Benchmark::runUntil([&] { return !model.loading() && rows->rowCount() == count
                                         && !model.operationsPending(); }, 60000)) {
        std::fprintf(stderr, "the Trash was never shown whole\n");
        return 1;
    }

    QQuickView view;
    // Set before the source is loaded, because the list binds to rows as it is created.
    view.rootContext()->setContextProperty(QStringLiteral("rows"), rows);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    QFile qml(home.path() + QStringLiteral("/List.qml"));
    if (!qml.open(QIODevice::WriteOnly))
        return 1;
    qml.write("import QtQuick\nListView { model: rows; "
              "delegate: Text { required property string name; height: 22; text: name } }\n");
    // Closing flushes the buffered text, so the view reads the whole file.
    qml.close();
    view.setSource(QUrl::fromLocalFile(qml.fileName()));
    view.resize(600, 800);
    view.show();
    QElapsedTimer quiet;
    quiet.start();
    // Half a second of running events lets the view's first frames pass before stalls are
    // measured.
    Benchmark::runUntil([&] { return quiet.elapsed() > 500; }, 5000);

    Benchmark::StallMeter meter;
    meter.start();
    QElapsedTimer asking;
    asking.start();
    model.requestEmptyTrash();
    if (!Benchmark::runUntil([&] { return services.confirm.hasRequest(); }, 60000)) {
        std::fprintf(stderr, "Empty Trash never asked\n");
        return 1;
    }
    const double askMs = asking.nsecsElapsed() / 1e6;
    QElapsedTimer emptying;
    // Started before the answer, so work done inside that call counts too.
    emptying.start();
    services.confirm.answer(true);
    // Waits for the shown rows as well as the Trash count to reach zero. After ten minutes it
    // gives up, and the figures are still printed.
    const bool emptied = Benchmark::runUntil([&] {
        return !model.operationsPending() && !model.loading() && model.trashCount() == 0 && rows->rowCount() == 0;
    }, 600000);
    const double emptyMs = emptying.nsecsElapsed() / 1e6;
    // Stopped here because the fill and rm below block the main thread and would count as stalls.
    meter.stop();

    const QString tree = home.path() + QStringLiteral("/Same items");
    if (!fill(tree, count))
        return 1;
    QElapsedTimer removing;
    removing.start();
    // Blocks until rm exits, so the time includes starting the process.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QStringLiteral("--"), tree});
    const double rmMs = removing.nsecsElapsed() / 1e6;

    std::printf("items: %d%s\n", count, emptied ? "" : " (the Trash never emptied)");
    std::printf("asking (counting the Trash):  %8.0f ms\n", askMs);
    std::printf("emptying after the answer:    %8.0f ms\n", emptyMs);
    std::printf("rm -rf of the same items:     %8.0f ms\n", rmMs);
    // Emptying in 3000 ms against 1500 ms for rm prints 2.00 x; the ratio does not affect the exit
    // code.
    std::printf("ratio:                        %8.2f x\n", emptyMs / rmMs);
    std::printf("longest main-thread stall:    %8.1f ms (target <= 100 ms)\n", meter.longestMs());
    std::printf("stalls over 100 ms:           %8d\n", meter.over100());
    return emptied && meter.longestMs() <= 100 ? 0 : 2;
}
