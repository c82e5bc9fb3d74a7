// Music's Library page over a generated library (10,000 songs in 2,000 albums, 500 covers): the
// time from choosing the mode to its first frame, then the median and slowest frame while Songs and
// then Albums scroll 60 points a frame, each beside a bare ListView or GridView drawing the same
// rows and covers with nothing of the page around them. Frames should stay within the render
// budget (16.7 ms at 60 Hz). Beside each: the process's processor time a scrolled frame takes (all its
// threads, covers decoding included), steadier than the frame time on a shared machine, and how many
// of the covers on screen have loaded, so both sides are known to draw the same pictures. Drawn through OpenGL on the display (under xvfb-run, Mesa's software
// OpenGL).
// Run under a display: xvfb-run -a bin/orvo-benchmark library_scrolling [song count]
#include "BenchmarkProgram.h"
#include "SceneWindow.h"

#include "Apps/Music/Library/LibraryPageModel.h"
#include "App/SystemServices.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace library_scrolling_benchmark {

namespace {

constexpr int kScrollFrames = 120;
constexpr int kCovers = 500;

struct ScrollRun
{
    double firstFrameMs = 0;
    double medianFrameMs = 0;
    double slowestFrameMs = 0;
    double processorMsPerFrame = 0;
    int coversReady = 0;
    int covers = 0;
};

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QList<Track> generatedLibrary(int count, const QString &covers)
{
    QList<Track> tracks;
    for (int i = 0; i < count; ++i) {
        Track track;
        track.id = QStringLiteral("song-%1").arg(i);
        track.title = QStringLiteral("Song %1").arg(i);
        track.artist = QStringLiteral("Artist %1").arg(i / 25);
        track.album = QStringLiteral("Album %1").arg(i / 5);
        track.trackNumber = i % 5 + 1;
        track.length = 180 + i % 120;
        track.path = QStringLiteral("/music/%1.flac").arg(i);
        track.artwork = covers + QStringLiteral("/%1.png").arg((i / 5) % kCovers);
        tracks.append(track);
    }
    return tracks;
}

// Time from start() to a frame where shown() holds, then frames while the view scrolls.
ScrollRun measure(QQuickWindow &window, const std::function<void()> &start, const std::function<bool()> &shown,
                  const std::function<QQuickItem *()> &scroller)
{
    ScrollRun run;
    bool ready = false;
    QElapsedTimer timer;
    auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ready = ready || shown(); });
    timer.start();
    start();
    window.update();
    if (!Benchmark::runUntil([&] { return ready; }, 120000))
        std::fprintf(stderr, "the view never showed\n");
    run.firstFrameMs = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);

    QQuickItem *view = scroller();
    std::vector<double> frames;
    bool swapped = false;
    const double processorStart = processorMs();
    connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
    for (int i = 0; view && i < kScrollFrames; ++i) {
        swapped = false;
        timer.restart();
        view->setProperty("contentY", view->property("contentY").toReal() + 60);
        Benchmark::runUntil([&] { return swapped; }, 10000);
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    QObject::disconnect(connection);
    if (!frames.empty()) {
        run.processorMsPerFrame = (processorMs() - processorStart) / double(frames.size());
        run.medianFrameMs = Benchmark::median(frames);
        run.slowestFrameMs = *std::max_element(frames.begin(), frames.end());
    }
    // The covers of the rows last shown, once none is still loading (an Image's status 2).
    QList<QQuickItem *> shownCovers;
    for (QQuickItem *cover : SceneQuery::named(view, QStringLiteral("artworkImage"))) {
        if (cover->parentItem() && cover->parentItem()->isVisible())
            shownCovers.append(cover);
    }
    Benchmark::runUntil([&] {
        return std::none_of(shownCovers.begin(), shownCovers.end(),
                            [](QQuickItem *cover) { return cover->property("status").toInt() == 2; });
    }, 10000);
    run.covers = int(shownCovers.size());
    for (QQuickItem *cover : shownCovers)
        run.coversReady += cover->property("status").toInt() == 1 && cover->property("implicitWidth").toReal() > 1;
    return run;
}

void report(const char *title, const ScrollRun &run)
{
    std::printf("%-14s first frame: %8.1f ms   scrolling: median %6.2f ms, slowest %7.2f ms (%d frames), "
                "processor %6.2f ms a frame, covers loaded %d of %d\n",
                title, run.firstFrameMs, run.medianFrameMs, run.slowestFrameMs, kScrollFrames, run.processorMsPerFrame,
                run.coversReady, run.covers);
}

// The bare views: the same rows and covers in a ListView or GridView that scrolls itself.
const char *const kBareViews = R"(
import QtQuick
import OrvoOS

Item {
    property var songs: []
    property var albums: []
    property bool grid: false

    ListView {
        objectName: "bareList"
        anchors.fill: parent
        visible: !parent.grid
        model: parent.grid ? [] : parent.songs
        reuseItems: true
        delegate: SongRow {
            required property var modelData
            width: ListView.view.width
            row: modelData
        }
    }

    GridView {
        objectName: "bareGrid"
        anchors.fill: parent
        visible: parent.grid
        model: parent.grid ? parent.albums : []
        reuseItems: true
        cellWidth: width / 5
        cellHeight: cellWidth + 40
        delegate: Column {
            required property var modelData
            width: GridView.view.cellWidth - 15
            spacing: 3
            Artwork { width: parent.width; height: width; track: modelData.cover; radius: 7 }
            Text { width: parent.width; text: modelData.name; elide: Text.ElideRight; font.pixelSize: 11 }
            Text { width: parent.width; text: modelData.artist; elide: Text.ElideRight; font.pixelSize: 10 }
        }
    }
}
)";

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::drawOnTheDisplay();
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(5, QByteArray(argv[1]).toInt()) : 10000;

    const QString covers = home.filePath(QStringLiteral("covers"));
    QDir().mkpath(covers);
    for (int i = 0; i < kCovers; ++i) {
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 360 / kCovers, 160, 200));
        image.save(covers + QStringLiteral("/%1.png").arg(i));
    }
    const QList<Track> library = generatedLibrary(count, covers);

    TestServices services;
    MusicPlayer &player = services.root().music().player();
    player.setLibrary(library);
    services.root().defaults().set(QStringLiteral("music.libraryMode"), QStringLiteral("playlists"));
    Benchmark::runUntil([&] { return services.root().music().playlists() != nullptr; }, 10000);

    Benchmark::SceneWindow scene;
    if (!scene.open(services, QStringLiteral("qrc:/OrvoOS/Apps/Music/Library/MusicLibraryPage.qml"), QSize(1100, 720)))
        return 1;
    QQuickWindow &window = scene.window();
    std::printf("songs: %d, albums: %d, covers: %d, window 1100 x 720, %s\n", count, count / 5, kCovers,
                qPrintable(QGuiApplication::platformName()));

    const auto page = [&] { return scene.named(QStringLiteral("musicLibrary"))->findChild<LibraryPageModel *>(); };
    const auto rows = [&](const char *name) {
        QQuickItem *view = scene.named(QString::fromLatin1(name));
        return view ? view->property("count").toInt() : 0;
    };
    const auto pageScroller = [&] { return scene.named(QStringLiteral("pageScroller")); };
    int result = 0;
    Benchmark::runUntil([&] { return page() && page()->ready(); }, 10000);
    const ScrollRun songs = measure(window, [&] { page()->browser()->setMode(QStringLiteral("songs")); },
                                    [&] { return rows("songList") == count; }, pageScroller);
    report("library songs", songs);
    // The song rows exist only while Songs is the mode: the bare list takes them now.
    QVariantList songRows;
    for (int i = 0; i < page()->songRows()->count(); ++i)
        songRows.append(page()->songRows()->at(i));
    const ScrollRun albums = measure(window, [&] { page()->browser()->setMode(QStringLiteral("albums")); },
                                     [&] { return rows("albumGrid") == count / 5; }, pageScroller);
    report("library albums", albums);

    // The bare views over the same rows.
    QQmlComponent component(&services.engine());
    component.setData(kBareViews, QUrl());
    std::unique_ptr<QQuickItem> bare(qobject_cast<QQuickItem *>(component.create()));
    if (!bare) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    QVariantList albumCells;
    for (int i = 0; i < page()->albumRows()->count(); ++i)
        albumCells.append(page()->albumRows()->at(i));
    scene.named(QStringLiteral("musicLibrary"))->setVisible(false);
    bare->setParentItem(window.contentItem());
    bare->setSize(window.size());
    const ScrollRun bareList = measure(window, [&] { bare->setProperty("songs", QVariant::fromValue(songRows)); },
                                       [&] { return rows("bareList") == count; }, [&] { return scene.named(QStringLiteral("bareList")); });
    report("bare ListView", bareList);
    const ScrollRun bareGrid = measure(window, [&] {
        bare->setProperty("albums", QVariant::fromValue(albumCells));
        bare->setProperty("grid", true);
    }, [&] { return rows("bareGrid") == count / 5; }, [&] { return scene.named(QStringLiteral("bareGrid")); });
    report("bare GridView", bareGrid);
    if (songs.medianFrameMs > 16.7 || albums.medianFrameMs > 16.7)
        result = 2;
    return result;
}

} // namespace library_scrolling_benchmark

ORVO_BENCHMARK(library_scrolling)
