// Music's Library page over a generated library (10,000 songs in 2,000 albums, 500 covers): the
// time from choosing the mode to its first frame, then the median and slowest frame while Songs and
// then Albums scroll 60 points a frame, each beside a bare ListView or GridView drawing the same
// rows and covers with nothing of the page around them. Frames should stay within the render
// budget (16.7 ms at 60 Hz). Beside each: the process's processor time a scrolled frame takes (all its
// threads, covers decoding included), steadier than the frame time on a shared machine, and how many
// of the covers on screen have loaded, so both sides are known to draw the same pictures. Drawn through OpenGL on the display (under xvfb-run, Mesa's software
// OpenGL).
// Beside each also the graphics pipelines the scene created until the view showed and while it
// scrolled. With "booted", the whole system boots first (its warm-up included) and Music opens on
// Songs: the figures are those of the library's first frame and first scroll there, each of the
// pipelines it created, and the load, beside a bare list's first scroll in a fresh window.
// Run under a display: xvfb-run -a bin/orvo-benchmark library_scrolling [booted] [song count]
#include "BenchmarkProgram.h"
#include "BootedDesktop.h"
#include "PipelineWatch.h"
#include "SceneWindow.h"

#include "Apps/Music/Library/LibraryPageModel.h"
#include "App/SystemServices.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/SystemState/WindowTable.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "MusicLibraryFixture.h"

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
    std::vector<double> slowestFrames; // the three slowest, slowest first
    double processorMsPerFrame = 0;
    int coversReady = 0;
    int covers = 0;
    int pipelinesShowing = 0; // created until the view first showed
    QStringList pipelines; // created while it scrolled
};

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

void writeCovers(const QString &covers)
{
    QDir().mkpath(covers);
    for (int i = 0; i < kCovers; ++i) {
        QImage image(600, 600, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 360 / kCovers, 160, 200));
        image.save(covers + QStringLiteral("/%1.png").arg(i));
    }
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
ScrollRun measure(QQuickWindow &window, Benchmark::PipelineWatch &pipelines, const std::function<void()> &start,
                  const std::function<bool()> &shown, const std::function<QQuickItem *()> &scroller)
{
    ScrollRun run;
    bool ready = false;
    QElapsedTimer timer;
    // Asked on the main thread, where the items live.
    auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ready = ready || shown(); });
    pipelines.record(true);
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
    run.pipelinesShowing = int(pipelines.created().size());
    for (int i = 0; view && i < kScrollFrames; ++i) {
        swapped = false;
        timer.restart();
        view->setProperty("contentY", view->property("contentY").toReal() + 60);
        Benchmark::runUntil([&] { return swapped; }, 10000);
        frames.push_back(timer.nsecsElapsed() / 1e6);
    }
    QObject::disconnect(connection);
    pipelines.record(false);
    run.pipelines = pipelines.created().mid(run.pipelinesShowing);
    if (!frames.empty()) {
        run.processorMsPerFrame = (processorMs() - processorStart) / double(frames.size());
        run.medianFrameMs = Benchmark::median(frames);
        run.slowestFrameMs = *std::max_element(frames.begin(), frames.end());
        run.slowestFrames = frames;
        std::sort(run.slowestFrames.begin(), run.slowestFrames.end(), std::greater<>());
        run.slowestFrames.resize(std::min<size_t>(3, frames.size()));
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
                "processor %6.2f ms a frame, covers loaded %d of %d, pipelines created %d showing, %lld scrolling\n",
                title, run.firstFrameMs, run.medianFrameMs, run.slowestFrameMs, kScrollFrames, run.processorMsPerFrame,
                run.coversReady, run.covers, run.pipelinesShowing, qlonglong(run.pipelines.size()));
}

// The first scroll in detail: its slowest frames, each pipeline it created, and the load.
void reportFirstScroll(const char *title, const ScrollRun &run)
{
    std::printf("%-14s first frame %.1f ms, %d pipelines created; first scroll: median %6.2f ms, slowest", title,
                run.firstFrameMs, run.pipelinesShowing, run.medianFrameMs);
    for (double ms : run.slowestFrames)
        std::printf(" %.1f", ms);
    std::printf(" ms, pipelines created %lld (load %s)\n", qlonglong(run.pipelines.size()),
                Benchmark::loadAverage().constData());
    for (const QString &pipeline : run.pipelines)
        std::printf("    %s\n", qPrintable(pipeline));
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

// The bare list alone in a window of its own, as fresh as Music's was at its first scroll.
const char *const kBareWindow = R"(
import QtQuick
import OrvoOS

Window {
    id: bareWindow

    property var songs: []

    visible: true
    color: "white"
    ListView {
        objectName: "bareList"
        anchors.fill: parent
        model: bareWindow.songs
        reuseItems: true
        delegate: SongRow {
            required property var modelData
            width: ListView.view.width
            row: modelData
        }
    }
}
)";

// The whole system booted, warm-up and all, then Music opened on Songs over the generated library:
// the first scroll of its list, then of a bare list of the same rows in a fresh window.
int booted(int argc, char **argv, int count)
{
    Benchmark::drawOnTheDisplay();
    Benchmark::BootedDesktop desktop(argc, argv);
    if (!desktop.boot())
        return 1;
    // Music opens on Songs, as last left, and reads its folder: a few songs without covers, found,
    // then replaced by the library, whose first frame and scroll are measured.
    desktop.services().defaults().set(QStringLiteral("music.libraryMode"), QStringLiteral("songs"));
    desktop.system().pages().setMusicPage(MusicPage::library);
    QTemporaryDir covers;
    writeCovers(covers.path());
    const QList<Track> library = generatedLibrary(count, covers.path());
    QList<MusicLibraryFixture::Song> found = MusicLibraryFixture::songs();
    for (MusicLibraryFixture::Song &song : found)
        song.cover.reset();
    MusicLibraryFixture::write(AppPaths::music().toLocalFile(), found);
    MusicPlayer &player = desktop.services().music().player();
    desktop.system().windows().open(AppID::music);
    const auto songList = [&] { return desktop.shown(QStringLiteral("songList")); };
    if (!Benchmark::runUntil([&] { return songList() && songList()->property("count").toInt() == found.size(); },
                             60000)) {
        std::fprintf(stderr, "Music did not show its folder's songs\n");
        return 1;
    }
    QQuickWindow &window = *desktop.window();
    Benchmark::PipelineWatch pipelines(window);
    desktop.frames.waitForQuiet(60, 2);
    std::printf("songs: %d, albums: %d, covers: %d, booted desktop %d x %d, %s\n", count, count / 5, kCovers,
                window.width(), window.height(), qPrintable(QGuiApplication::platformName()));
    const ScrollRun songs = measure(
        window, pipelines,
        [&] {
            player.setLibrary(library);
            // What a scan that found them would tell the page.
            Q_EMIT desktop.services().music().library().libraryRevisionChanged();
        },
        [&] { return songList() && songList()->property("count").toInt() == count; },
        [&] { return desktop.shown(QStringLiteral("pageScroller")); });
    reportFirstScroll("Music songs", songs);

    QVariantList songRows;
    const auto *page = desktop.shown(QStringLiteral("musicLibrary"))->findChild<LibraryPageModel *>();
    for (int i = 0; i < page->songRows()->count(); ++i)
        songRows.append(page->songRows()->at(i));
    const QSizeF area = desktop.shown(QStringLiteral("pageScroller"))->size();
    QQmlComponent component(&desktop.engine());
    component.setData(kBareWindow, QUrl());
    std::unique_ptr<QQuickWindow> bare(qobject_cast<QQuickWindow *>(component.createWithInitialProperties(
        {{QStringLiteral("width"), area.width()}, {QStringLiteral("height"), area.height()}})));
    if (!bare) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    Benchmark::PipelineWatch barePipelines(*bare);
    QQuickItem *bareList = bare->findChild<QQuickItem *>(QStringLiteral("bareList"));
    const ScrollRun bareRun = measure(*bare, barePipelines, [&] { bare->setProperty("songs", songRows); },
                                      [&] { return bareList->property("count").toInt() == count; },
                                      [&] { return bareList; });
    reportFirstScroll("bare ListView", bareRun);
    bare.reset();
    return 0;
}

} // namespace

// Arguments: the song count (10,000), or "booted" and the song count (200).
int run(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "booted")
        return booted(argc, argv, argc > 2 ? std::max(5, QByteArray(argv[2]).toInt()) : 200);
    QTemporaryDir home;
    Benchmark::drawOnTheDisplay();
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(5, QByteArray(argv[1]).toInt()) : 10000;

    const QString covers = home.filePath(QStringLiteral("covers"));
    writeCovers(covers);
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
    Benchmark::PipelineWatch pipelines(window);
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
    const ScrollRun songs = measure(window, pipelines, [&] { page()->browser()->setMode(QStringLiteral("songs")); },
                                    [&] { return rows("songList") == count; }, pageScroller);
    report("library songs", songs);
    // The song rows exist only while Songs is the mode: the bare list takes them now.
    QVariantList songRows;
    for (int i = 0; i < page()->songRows()->count(); ++i)
        songRows.append(page()->songRows()->at(i));
    const ScrollRun albums = measure(window, pipelines, [&] { page()->browser()->setMode(QStringLiteral("albums")); },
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
    const ScrollRun bareList = measure(window, pipelines, [&] { bare->setProperty("songs", QVariant::fromValue(songRows)); },
                                       [&] { return rows("bareList") == count; }, [&] { return scene.named(QStringLiteral("bareList")); });
    report("bare ListView", bareList);
    const ScrollRun bareGrid = measure(window, pipelines, [&] {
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
