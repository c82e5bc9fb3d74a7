// The longest time Music keeps the main thread from its event loop, in the whole system booted in
// its own window in a fresh home, Music open on the Library's song list. First a library of
// generated songs (10,000 unless given; mixed formats, five to an album, each album with a cover)
// is moved into the music folder and scanned: the longest stall from the move until the list
// holds every song and has drawn it, and a second after. Then, a song playing, Now Playing is
// opened for the first time and again later: the longest stall from the request until two
// seconds after it has shown. Beside each, a bare window of the Music window's size in the same
// process: a QML ListView of three texts a row whose list model is given the same rows at once by
// a reset, and a Loader that makes a page of the song's cover, large and small, with twenty lines
// of text. Stalls are the largest gap between ticks of a 2 ms timer, less the tick.
// Run: xvfb-run -a -s "-screen 0 1440x900x24" bin/orvo-benchmark music_stalls [song count]
#include "BenchmarkProgram.h"
#include "BootedDesktop.h"
#include "GeneratedLibrary.h"
#include "SceneWindow.h"

#include "Model/Areas/MusicServices.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/SystemState/WindowTable.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "TaggedFixtures.h"

#include <QAbstractListModel>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <memory>
#include <vector>

namespace music_stalls_benchmark {

using namespace Benchmark;

namespace {

// The bare list's rows, given all at once.
class BareRows : public QAbstractListModel
{
public:
    void give(int count)
    {
        beginResetModel();
        m_count = count;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int album = index.row() / GeneratedLibrary::kSongsPerAlbum;
        switch (role) {
        case Qt::UserRole:
            return QStringLiteral("Song %1").arg(index.row());
        case Qt::UserRole + 1:
            return QStringLiteral("Artist %1").arg(album % 400);
        default:
            return QStringLiteral("Album %1").arg(album);
        }
    }
    QHash<int, QByteArray> roleNames() const override
    {
        return {{Qt::UserRole, "title"}, {Qt::UserRole + 1, "artist"}, {Qt::UserRole + 2, "album"}};
    }

private:
    int m_count = 0;
};

// Runs the event loop until shown() holds, then for settleMs more; the longest stall meanwhile,
// or -1 when it never holds.
template <typename Shown>
double longestStall(Shown shown, qint64 settleMs)
{
    StallMeter meter;
    meter.start();
    if (!runUntil(shown, 600000))
        return -1;
    idle(int(settleMs));
    meter.stop();
    return meter.longestMs();
}

// A bare window of that size made from a QML body; null when it does not load.
std::unique_ptr<QQuickWindow> bareWindow(QQmlEngine &engine, QSize size, const QByteArray &body)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nWindow { width: " + QByteArray::number(size.width()) + "; height: "
                          + QByteArray::number(size.height()) + "; visible: true; color: 'white'\n" + body + "\n}",
                      QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    if (!window)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return window;
}

double bareList(QQmlEngine &engine, QSize size, int count)
{
    BareRows rows;
    const std::unique_ptr<QQuickWindow> window = bareWindow(engine, size,
        "property alias rows: view.model\n"
        "ListView { id: view; anchors.fill: parent; reuseItems: true\n"
        "  delegate: Column { required property string title; required property string artist\n"
        "    required property string album; width: ListView.view.width; height: 54.5\n"
        "    Text { text: parent.title; font.pixelSize: 13 }\n"
        "    Text { text: parent.artist; font.pixelSize: 11; color: 'gray' }\n"
        "    Text { text: parent.album; font.pixelSize: 11; color: 'gray' } } }");
    if (!window || !QTest::qWaitForWindowExposed(window.get(), 20000))
        return -1;
    window->setProperty("rows", QVariant::fromValue<QObject *>(&rows));
    idle(1000);
    int drawnAfter = 0;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&] { ++drawnAfter; });
    QObject *view = window->contentItem()->childItems().constFirst();
    drawnAfter = 0;
    rows.give(count);
    return longestStall([&] { return view->property("count").toInt() == count && drawnAfter > 0; }, 1000);
}

double barePage(QQmlEngine &engine, QSize size, const QString &cover)
{
    const QByteArray source = "'" + QUrl::fromLocalFile(cover).toEncoded() + "'";
    const std::unique_ptr<QQuickWindow> window = bareWindow(engine, size,
        "property alias open: page.active\n"
        "Loader { id: page; anchors.fill: parent; active: false\n"
        "  sourceComponent: Item {\n"
        "    Image { anchors.fill: parent; source: " + source + "; fillMode: Image.PreserveAspectCrop; opacity: 0.4 }\n"
        "    Image { x: 40; y: 80; width: 320; height: 320; source: " + source + " }\n"
        "    Column { x: 400; y: 40; spacing: 8\n"
        "      Repeater { model: 20; Text { required property int index; font.pixelSize: 24\n"
        "        text: 'A line of the lyrics, number ' + (index + 1) } } } } }");
    if (!window || !QTest::qWaitForWindowExposed(window.get(), 20000))
        return -1;
    idle(1000);
    int drawnAfter = 0;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&] { ++drawnAfter; });
    window->setProperty("open", true);
    return longestStall([&] { return drawnAfter > 0; }, 2000);
}

} // namespace

int run(int argc, char **argv)
{
    drawOnTheDisplay();
    BootedDesktop desktop(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    if (!desktop.boot())
        return 1;
    const QTemporaryDir scratch;
    const QString made = scratch.filePath(QStringLiteral("library"));
    if (!GeneratedLibrary::write(made, scratch.path(), count))
        return 1;
    const QString cover = scratch.filePath(QStringLiteral("cover.jpg"));
    if (QFile out(cover); !out.open(QIODevice::WriteOnly) || !out.write(TaggedFixtures::jpeg(Qt::darkCyan, 300)))
        return 1;

    MusicServices &music = desktop.services().music();
    MusicPlayer &player = music.player();
    PageRequests &pages = desktop.system().pages();
    WindowTable &windows = desktop.system().windows();
    desktop.services().defaults().set(QStringLiteral("music.libraryMode"), QStringLiteral("songs"));
    pages.setMusicPage(MusicPage::library);
    windows.open(AppID::music);
    if (!runUntil([&] { return desktop.shown(QStringLiteral("musicLibrary")) != nullptr; }, 60000))
        return std::fprintf(stderr, "the library did not show\n"), 1;
    desktop.frames.waitForQuiet(30, 2);
    const QByteArray loadBefore = loadAverage();
    QQuickWindow &window = *desktop.window();
    const std::optional<WindowState> state = windows.windowState(WindowKey::app(AppID::music));
    if (!state)
        return 1;
    const QSize size = state->frame.size().toSize();
    std::printf("%d songs, Music's window %d x %d, load %s\n", count, size.width(), size.height(),
                loadBefore.constData());
    std::fflush(stdout);

    // The scan's songs landing, from the move until the list holds them all and has drawn them.
    int drawnAfter = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++drawnAfter; });
    const QString folder = QDir(AppPaths::music().toLocalFile()).filePath(QStringLiteral("Generated"));
    if (!QDir().rename(made, folder))
        return std::fprintf(stderr, "could not move the library into %s\n", qPrintable(folder)), 1;
    const int revisionBefore = music.library().libraryRevision();
    music.library().rescanLibrary();
    bool listed = false;
    const double landing = longestStall([&] {
        if (!listed && music.library().libraryRevision() > revisionBefore) {
            QQuickItem *list = desktop.shown(QStringLiteral("songList"));
            listed = list && list->property("count").toInt() >= count;
            drawnAfter = 0;
        }
        return listed && drawnAfter > 0;
    }, 1000);
    if (landing < 0)
        return std::fprintf(stderr, "the songs were not listed\n"), 1;
    desktop.frames.waitForQuiet(30, 2);

    // Now Playing's first open, a song playing, then a later one.
    player.play(player.library().constFirst(), player.library());
    if (!runUntil([&] { return player.isPlaying(); }, 60000))
        return std::fprintf(stderr, "the song did not play\n"), 1;
    idle(1000);
    const auto openNowPlaying = [&] {
        pages.setMusicPage(MusicPage::nowPlaying, Slide::forward);
        return longestStall([&] { return desktop.shown(QStringLiteral("nowPlaying")) != nullptr; }, 2000);
    };
    const double firstOpen = openNowPlaying();
    pages.setMusicPage(MusicPage::library, Slide::back);
    idle(2000);
    const double laterOpen = openNowPlaying();
    player.stop();
    windows.close(WindowKey::app(AppID::music));
    desktop.frames.waitForQuiet(30, 2);

    QQmlEngine bareEngine;
    const double bareLanding = bareList(bareEngine, size, count);
    const double bareOpen = barePage(bareEngine, size, cover);

    std::printf("longest main-thread stall, ms (load %s before, %s after)\n", loadBefore.constData(),
                loadAverage().constData());
    std::printf("  %-44s %7.1f\n", "scan of the songs landing in the list", landing);
    std::printf("  %-44s %7.1f\n", "bare: a list given the same rows at once", bareLanding);
    std::printf("  %-44s %7.1f\n", "Now Playing's first open", firstOpen);
    std::printf("  %-44s %7.1f\n", "Now Playing opened again", laterOpen);
    std::printf("  %-44s %7.1f\n", "bare: a page of the cover and text made", bareOpen);
    return 0;
}

} // namespace music_stalls_benchmark

ORVO_BENCHMARK(music_stalls)
