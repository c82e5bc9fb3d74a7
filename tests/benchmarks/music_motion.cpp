// What a playing song costs on screen: the whole system booted in its own window, with a song
// playing and every window closed (only the menu bar's level bars move), then Music open on Now
// Playing while the song plays and while it is paused. Beside each, a bare window of the desktop's
// size doing the same motion: six bars changed 30 times a second where the menu bar's are, a pass
// over the Music window's area redrawn every frame, and the background's own passes over the
// desktop's picture; and the six bars again over a picture of the desktop, which a window redrawn
// whole every frame draws too. Each is measured in turn, in
// rounds, as the share of a core the process used and the frames the window drew a second. Run it under a
// display with software OpenGL (LIBGL_ALWAYS_SOFTWARE=1) to see what a machine without a graphics
// card pays; QT_QUICK_BACKEND=software measures the software scene graph.
// Run: xvfb-run -a -s "-screen 0 1440x900x24" bin/orvo-benchmark music_motion [seconds per turn]
#include "BenchmarkProgram.h"
#include "BootedDesktop.h"
#include "FrameCount.h"
#include "SceneWindow.h"

#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/SystemState/Pages.h"
#include "Model/SystemState/WindowTable.h"
#include "Platform/AppPaths.h"

#include "MusicLibraryFixture.h"
#include "QmlScene.h"

#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>
#include <vector>

namespace music_motion_benchmark {

namespace {

constexpr int kRounds = 3;

struct Turn
{
    double cores = 0;
    double framesPerSecond = 0;
};

// The process's cores and the window's frames over seconds, after a second to settle.
Turn measure(QQuickWindow &window, int seconds)
{
    const Benchmark::MotionCost cost = Benchmark::measureMotion(window, seconds);
    return {cost.cpuSeconds / cost.wallSeconds, cost.frames / cost.wallSeconds};
}

// A bare window of the given size doing one motion, described by its QML body.
Turn measureBare(QSize size, const QByteArray &body, int seconds)
{
    const QByteArray qml = "import QtQuick\nimport QtQuick.Window\nWindow { width: " + QByteArray::number(size.width())
        + "; height: " + QByteArray::number(size.height()) + "; visible: true; color: '#4a6a8a'\n" + body + "\n}";
    QmlScene scene(qml.constData());
    if (!scene.ready())
        return {-1, -1};
    return measure(*scene.window, seconds);
}

// Six bars 2.25 wide, 14.5 high at most, where the menu bar's stand, changed 30 times a second.
QByteArray bareBars(QSize size)
{
    return "Rectangle { width: parent.width; height: 32.5; color: '#30ffffff' }\n"
           "Row { x: " + QByteArray::number(size.width() - 140) + "; y: 9; spacing: 2; height: 14.5\n"
           "  property real t: 0\n"
           "  Timer { interval: 33; repeat: true; running: true; onTriggered: parent.t += 0.033 }\n"
           "  Repeater { model: 6; Rectangle { required property int index; width: 2.25; radius: 1.1;"
           " anchors.verticalCenter: parent.verticalCenter; color: 'white';"
           " height: 14.5 * (0.5 + 0.4 * Math.sin(parent.t * (3 + index))) } } }";
}

// The same bars over a still picture filling the window, as the desktop's picture lies under the
// menu bar's: what drawing the whole window each frame costs with nothing else moving.
QByteArray bareBarsOver(QSize size, const QString &picture)
{
    return "Image { anchors.fill: parent; source: '" + QUrl::fromLocalFile(picture).toEncoded() + "' }\n"
        + bareBars(size);
}

// The area of the Music window filled anew every frame, its colours drifting.
QByteArray barePass(QRectF area)
{
    return "Rectangle { id: fill; x: " + QByteArray::number(area.x()) + "; y: " + QByteArray::number(area.y())
        + "; width: " + QByteArray::number(area.width()) + "; height: " + QByteArray::number(area.height()) + "\n"
          "  property real time: 0\n"
          "  NumberAnimation on time { from: 0; to: 1000; duration: 1000000; loops: Animation.Infinite }\n"
          "  gradient: Gradient { GradientStop { position: 0; color: Qt.rgba(0.5 + 0.5 * Math.sin(fill.time), 0.3, 0.6, 1) }\n"
          "    GradientStop { position: 1; color: Qt.rgba(0.2, 0.5 + 0.5 * Math.cos(fill.time), 0.4, 1) } } }";
}

// The same passes as Now Playing's background, over the desktop's picture: three drifting covers,
// each drawn with 4× multisampling into a texture at most 420 pixels long, composited, blurred
// across and down, and magnified to the Music window's area, every frame of the display.
QByteArray bareBackground(QRectF area, const QString &picture)
{
    const qreal scale = std::min(420 / std::max(area.width(), area.height()), 1.0);
    const QByteArray w = QByteArray::number(qRound(area.width() * scale));
    const QByteArray h = QByteArray::number(qRound(area.height() * scale));
    const QByteArray source = "'" + QUrl::fromLocalFile(picture).toEncoded() + "'";
    const QByteArray shaders = "'qrc:/OrvoOS/Apps/Music/Background/";
    QByteArray qml = "Image { anchors.fill: parent; source: " + source + " }\n"
        "Item { id: drawn; width: " + w + "; height: " + h + "; visible: false\n"
        "  property real turn: 0\n"
        "  NumberAnimation on turn { from: 0; to: 360; duration: 20000; loops: Animation.Infinite } }\n";
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        qml += "Item { id: mesh" + n + "; width: drawn.width; height: drawn.height; visible: false\n"
               "  Image { anchors.centerIn: parent; width: parent.width * 1.5; height: parent.height * 1.5; source: "
            + source + "; rotation: drawn.turn + " + QByteArray::number(i * 120) + " } }\n"
               "ShaderEffectSource { id: pass" + n + "; sourceItem: mesh" + n + "; samples: 4; hideSource: true; "
               "visible: false; width: drawn.width; height: drawn.height; textureSize: Qt.size(width, height) }\n";
    }
    const auto pass = [&](const QByteArray &id, const QByteArray &effect) {
        return "ShaderEffect { id: " + id + "Effect; visible: false; width: drawn.width; height: drawn.height\n"
            + effect + " }\n"
            "ShaderEffectSource { id: " + id + "; sourceItem: " + id + "Effect; hideSource: true; visible: false; "
            "width: drawn.width; height: drawn.height; textureSize: Qt.size(width, height) }\n";
    };
    qml += pass("composited", "property Item mesh0: pass0; property Item mesh1: pass1; property Item mesh2: pass2\n"
                "property vector3d fades: Qt.vector3d(1, 0.5, 0.25)\n"
                "fragmentShader: " + shaders + "amllcomposite.frag.qsb'");
    qml += pass("across", "property Item source: composited; property point delta: Qt.point(1 / drawn.width, 0)\n"
                "fragmentShader: " + shaders + "amllblur.frag.qsb'");
    qml += pass("down", "property Item source: across; property point delta: Qt.point(0, 1 / drawn.height)\n"
                "property real light: 0\n"
                "fragmentShader: " + shaders + "amllpresent.frag.qsb'");
    qml += "ShaderEffect { x: " + QByteArray::number(area.x()) + "; y: " + QByteArray::number(area.y()) + "; width: "
        + QByteArray::number(area.width()) + "; height: " + QByteArray::number(area.height())
        + "; property Item source: down }";
    return qml;
}

void print(const char *what, const std::vector<Turn> &turns)
{
    std::vector<double> cores, frames;
    for (const Turn &turn : turns) {
        cores.push_back(turn.cores);
        frames.push_back(turn.framesPerSecond);
    }
    std::printf("%-40s %6.3f cores  %5.1f frames/s\n", what, Benchmark::median(cores), Benchmark::median(frames));
}

} // namespace

int run(int argc, char **argv)
{
    Benchmark::drawOnTheDisplay();
    Benchmark::BootedDesktop desktop(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    if (!desktop.boot())
        return 1;
    MusicServices &music = desktop.services().music();
    MusicPlayer &player = music.player();
    MusicLibraryFixture::write(AppPaths::music().toLocalFile());
    music.session().appShown();
    if (!QTest::qWaitFor([&] { return !player.library().isEmpty(); }, 60000)) {
        std::fprintf(stderr, "the library was not read\n");
        return 1;
    }
    QQuickWindow &window = *desktop.window();
    const QSize size = window.size();
    WindowTable &windows = desktop.system().windows();
    const QByteArray loadBefore = Benchmark::loadAverage();

    std::vector<Turn> bareMeter, bareMeterOver, meter, barePassTurns, bareBackgroundTurns, playing, paused;
    const QTemporaryDir pictures;
    const QString desktopPicture = pictures.filePath(QStringLiteral("desktop.png"));
    QRectF musicArea;
    for (int round = 0; round < kRounds; ++round) {
        player.stop();
        windows.close(WindowKey::app(AppID::music));
        desktop.frames.waitForQuiet(20);
        bareMeter.push_back(measureBare(size, bareBars(size), seconds));
        if (round == 0)
            window.grabWindow().save(desktopPicture);
        bareMeterOver.push_back(measureBare(size, bareBarsOver(size, desktopPicture), seconds));

        player.play(player.library().constFirst(), player.library());
        meter.push_back(measure(window, seconds));

        desktop.system().pages().setMusicPage(MusicPage::nowPlaying);
        windows.open(AppID::music);
        if (!QTest::qWaitFor([&] { return desktop.shown(QStringLiteral("nowPlaying")) != nullptr; }, 30000)) {
            std::fprintf(stderr, "Now Playing did not show\n");
            return 1;
        }
        Benchmark::idle(1500); // the window's entrance and the cover's fade
        if (const std::optional<WindowState> state = windows.windowState(WindowKey::app(AppID::music)))
            musicArea = state->frame;
        playing.push_back(measure(window, seconds));
        player.pause();
        paused.push_back(measure(window, seconds));

        player.stop();
        windows.close(WindowKey::app(AppID::music));
        desktop.frames.waitForQuiet(20);
        barePassTurns.push_back(measureBare(size, barePass(musicArea), seconds));
        bareBackgroundTurns.push_back(measureBare(size, bareBackground(musicArea, desktopPicture), seconds));
    }
    player.stop();
    std::printf("window %d x %d, %s, %d s per turn, %d rounds (medians), load %s before, %s after\n", size.width(),
                size.height(), qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ? "default scene graph" : "software scene graph",
                seconds, kRounds, loadBefore.constData(), Benchmark::loadAverage().constData());
    print("bare: six bars at 30 a second", bareMeter);
    print("bare: the same over the desktop's picture", bareMeterOver);
    print("song playing, every window closed", meter);
    print("bare: Music's area filled every frame", barePassTurns);
    print("bare: the same background passes", bareBackgroundTurns);
    print("Now Playing, playing", playing);
    print("Now Playing, paused", paused);
    return 0;
}

} // namespace music_motion_benchmark

ORVO_BENCHMARK(music_motion)
