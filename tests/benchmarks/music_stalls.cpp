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
// Against Now Playing's first open also stands a bare window that draws the page's own shaders for
// the first time: in a process of its own, in a fresh home as ours is (so the graphics libraries'
// shader caches on disk start as empty as ours did), a window of the Music window's size that has
// already drawn a moving rectangle, a picture and text (as the desktop had drawn those materials
// before the page opened). Then, at once: the cover filling the window, the cover at the page's
// artwork size with the page's shape shadow around it, the page's content shadow under a row of
// circles, and the title and artist in raised text; then the background's passes at its drawable
// size, one more a frame as the page draws them: three captures mixed by the page's composite
// shader, its blur shader, its presenting shader. The mesh pass, whose vertex layout is our item's
// own, is left out. This is what llvmpipe compiling those shaders costs a bare Qt Quick program.
// The shader caches start empty in both, as at a program's first start on a machine; pointing
// MESA_SHADER_CACHE_DIR at a folder kept between runs measures a later start.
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
#include <QGuiApplication>
#include <QProcess>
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

// The page's own shaders drawn for the first time in a bare window, in a process of its own with a
// fresh home; prints the longest stall. Arguments: the window's width and height, the artwork's
// side, the drawable's width and height, and the cover's path.
int bareEffects(int argc, char **argv)
{
    if (argc < 8)
        return 2;
    const QSize size(atoi(argv[2]), atoi(argv[3]));
    const QByteArray art = argv[4];
    const QByteArray drawable = QByteArray("width: ") + argv[5] + "; height: " + argv[6];
    const QByteArray cover = "'" + QUrl::fromLocalFile(QFile::decodeName(argv[7])).toEncoded() + "'";
    drawOnTheDisplay();
    const QTemporaryDir home;
    usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    const QByteArray shaders = "'qrc:/OrvoOS/";
    const std::unique_ptr<QQuickWindow> window = bareWindow(engine, size,
        "property alias open: page.active\n"
        "Rectangle { width: 20; height: 20; radius: 4; color: 'gray'\n"
        "  RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite } }\n"
        "Image { x: 30; width: 20; height: 20; source: " + cover + " }\n"
        "Text { x: 60; text: 'Library' }\n"
        "Loader { id: page; anchors.fill: parent; active: false\n"
        "  sourceComponent: Item { id: made\n"
        "    property int passes: 0\n"
        "    Connections { target: made.Window.window\n"
        "      function onFrameSwapped() { made.passes = Math.min(made.passes + 1, 3) } }\n"
        "    Image { anchors.fill: parent; source: " + cover + "; fillMode: Image.PreserveAspectCrop }\n"
        "    ShaderEffect { x: 10; y: 50; width: " + art + " + 60; height: " + art + " + 60; layer.enabled: true\n"
        "      property real corner: 8; property size itemSize: Qt.size(width, height)\n"
        "      property vector4d shape: Qt.vector4d(30, 30, " + art + ", " + art + ")\n"
        "      property vector4d shadow0: Qt.vector4d(28, 0.4, 0, 14)\n"
        "      property vector4d shadow1; property vector4d shadow2\n"
        "      fragmentShader: " + shaders + "Kit/Surfaces/ShapeShadow.frag.qsb' }\n"
        "    Image { x: 40; y: 80; width: " + art + "; height: " + art + "; source: " + cover + " }\n"
        "    Row { id: row; x: 40; y: 120 + " + art + "; spacing: 30\n"
        "      Repeater { model: 5; Rectangle { width: 30; height: 30; radius: 15; color: 'white' } } }\n"
        "    ShaderEffectSource { id: capture; visible: false; sourceItem: row; live: true }\n"
        "    ShaderEffect { x: row.x - 20; y: row.y - 20; width: row.width + 40; height: row.height + 40\n"
        "      layer.enabled: true; property var source: capture\n"
        "      property vector2d texel: Qt.vector2d(1 / width, 1 / height); property real sigma: 6\n"
        "      property vector2d offset: Qt.vector2d(0, 0.05); property real strength: 0.3\n"
        "      fragmentShader: " + shaders + "Kit/Surfaces/ContentShadow.frag.qsb' }\n"
        "    Column { x: 40; y: 90 + " + art + "\n"
        "      Text { text: 'Song 0'; font.pixelSize: 14; color: 'white'; style: Text.Raised\n"
        "        styleColor: '#40000000' }\n"
        "      Text { text: 'Artist 0 - Album 0'; font.pixelSize: 12; color: 'white'; style: Text.Raised\n"
        "        styleColor: '#40000000' } }\n"
        "    component Pass: ShaderEffectSource { " + drawable + "; visible: false; hideSource: true; smooth: true }\n"
        "    Image { id: still; " + drawable + "; source: " + cover + " }\n"
        "    Pass { id: mesh0; sourceItem: still; samples: 4 }\n"
        "    Pass { id: mesh1; sourceItem: still; samples: 4 }\n"
        "    Pass { id: mesh2; sourceItem: still; samples: 4 }\n"
        "    ShaderEffect { id: composite; " + drawable + "; property var mesh0: mesh0; property var mesh1: mesh1\n"
        "      property var mesh2: mesh2; property vector3d fades: Qt.vector3d(1, 0.5, 0.25)\n"
        "      fragmentShader: " + shaders + "Apps/Music/Background/amllcomposite.frag.qsb' }\n"
        "    Pass { id: composited; sourceItem: composite }\n"
        "    ShaderEffect { id: blurred; " + drawable + "; property var source: composited\n"
        "      property point delta: Qt.point(1 / width, 0)\n"
        "      fragmentShader: " + shaders + "Apps/Music/Background/amllblur.frag.qsb' }\n"
        "    Pass { id: blurredPass; sourceItem: blurred }\n"
        "    ShaderEffect { id: present; " + drawable + "; property var source: blurredPass\n"
        "      property point delta: Qt.point(0, 1 / height); property real light: 0\n"
        "      fragmentShader: " + shaders + "Apps/Music/Background/amllpresent.frag.qsb' }\n"
        "    Pass { id: presented; sourceItem: present }\n"
        "    ShaderEffect { anchors.fill: parent; opacity: 0.5\n"
        "      property var source: [mesh0, composited, blurredPass, presented][made.passes] } } }");
    if (!window || !QTest::qWaitForWindowExposed(window.get(), 20000))
        return 1;
    idle(1000);
    int drawnAfter = 0;
    QObject::connect(window.get(), &QQuickWindow::frameSwapped, window.get(), [&] { ++drawnAfter; });
    window->setProperty("open", true);
    std::printf("%.1f\n", longestStall([&] { return drawnAfter > 3; }, 2000));
    return 0;
}

// The bare window of the page's own shaders, run as a process of its own; -1 when it fails.
double bareEffectsProcess(QSize size, QSizeF artwork, QSizeF drawable, const QString &cover)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("bare-effects"), QString::number(size.width()), QString::number(size.height()),
                 QString::number(artwork.width()), QString::number(drawable.width()),
                 QString::number(drawable.height()), cover});
    if (!child.waitForFinished(180000) || child.exitCode() != 0)
        return -1;
    bool read = false;
    const double stall = child.readAllStandardOutput().trimmed().split('\n').constLast().toDouble(&read);
    return read ? stall : -1;
}

} // namespace

int run(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "bare-effects")
        return bareEffects(argc, argv);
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
    QQuickItem *artwork = desktop.shown(QStringLiteral("nowPlayingArtwork"));
    QQuickItem *background = desktop.shown(QStringLiteral("nowPlayingBackground"));
    if (!artwork || !background)
        return std::fprintf(stderr, "Now Playing did not show its artwork and background\n"), 1;
    const QSizeF artworkSize = artwork->size();
    const QSizeF drawableSize = background->property("drawableSize").toSizeF();
    pages.setMusicPage(MusicPage::library, Slide::back);
    idle(2000);
    const double laterOpen = openNowPlaying();
    player.stop();
    windows.close(WindowKey::app(AppID::music));
    desktop.frames.waitForQuiet(30, 2);

    QQmlEngine bareEngine;
    const double bareLanding = bareList(bareEngine, size, count);
    const double bareOpen = barePage(bareEngine, size, cover);
    const QByteArray loadBeforeEffects = loadAverage();
    const double bareEffectsOpen = bareEffectsProcess(size, artworkSize, drawableSize, cover);

    std::printf("longest main-thread stall, ms (load %s before, %s after)\n", loadBefore.constData(),
                loadAverage().constData());
    std::printf("  %-44s %7.1f\n", "scan of the songs landing in the list", landing);
    std::printf("  %-44s %7.1f\n", "bare: a list given the same rows at once", bareLanding);
    std::printf("  %-44s %7.1f\n", "Now Playing's first open", firstOpen);
    std::printf("  %-44s %7.1f\n", "Now Playing opened again", laterOpen);
    std::printf("  %-44s %7.1f\n", "bare: a page of the cover and text made", bareOpen);
    std::printf("  %-44s %7.1f  (load %s)\n", "bare: the page's shaders drawn first", bareEffectsOpen,
                loadBeforeEffects.constData());
    return 0;
}

} // namespace music_stalls_benchmark

ORVO_BENCHMARK(music_stalls)
