// What the Orvo + page costs while its card's gradient swings: the whole system booted in its own
// window, Settings open on the page. Its bare side is a window of the same size that draws a still
// picture of the desktop with Settings on that page and, over it where the card stands, the same
// card: the card's rounded gradient, drawn by the same shader (painted by the same item under the
// software scene graph), swung 30 times a second by a timer. Turns alternate in rounds (ours while
// no bare window exists, the bare one while Settings rests on General) and each is measured as the
// process's CPU per frame drawn and its frames a second, with the machine's load. Beside them, the
// desktop's own floor: Settings on General, nothing changing, the whole window redrawn 30 times a
// second, which any motion anywhere on the desktop pays where every frame is drawn whole.
// A second bare side draws the desktop's stack the way a plain program would: the same still
// picture, then over it pictures of the window layer, the Dock and the menu bar, each taken alone
// and cut to what it draws, blended every frame, and the same card swinging on top. It pays the
// blending of the same translucent layers, without our shaders' own texture reads (the glass's and
// the materials' blur taps) and without the layers under the window that the window hides.
// Run it under a display with software OpenGL (LIBGL_ALWAYS_SOFTWARE=1) for llvmpipe, and with
// QT_QUICK_BACKEND=software for the software scene graph:
//   xvfb-run -a -s "-screen 0 1440x900x24" bin/orvo-benchmark plus_page_motion [seconds per turn]
#include "BenchmarkProgram.h"
#include "BootedDesktop.h"
#include "FrameCount.h"
#include "SceneWindow.h"

#include "Model/SystemState/PageRequests.h"

#include "QmlScene.h"

#include <QQuickItemGrabResult>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <vector>

namespace plus_page_motion_benchmark {

namespace {

constexpr int kRounds = 3;

struct Turn
{
    double cpuMsPerFrame = 0;
    double framesPerSecond = 0;
};

// The process's CPU per frame and the window's frames over seconds, after a second to settle.
Turn measure(QQuickWindow &window, int seconds)
{
    const Benchmark::MotionCost cost = Benchmark::measureMotion(window, seconds);
    return {cost.cpuSeconds * 1000 / std::max(1, cost.frames), cost.frames / cost.wallSeconds};
}

// The desktop's picture filling a window of its size, and the card swinging over it.
QByteArray bareCard(QSize size, QRectF card, const QString &picture)
{
    return "import QtQuick\nimport QtQuick.Window\nimport OrvoOS\nWindow { width: " + QByteArray::number(size.width())
        + "; height: " + QByteArray::number(size.height()) + "; visible: true\n"
          "Image { anchors.fill: parent; source: '" + QUrl::fromLocalFile(picture).toEncoded() + "' }\n"
          "PlusHeroFill { id: card; x: " + QByteArray::number(card.x()) + "; y: " + QByteArray::number(card.y())
        + "; width: " + QByteArray::number(card.width()) + "; height: " + QByteArray::number(card.height())
        + "; cornerRadius: 12.5\n"
          "  startColor: Qt.rgba(0.25, 0.2, 0.95, 1); endColor: Qt.rgba(0, 0.55, 1, 1)\n"
          "  property real swing: 0\n"
          "  glow: 0.5 - 0.5 * Math.cos(Math.PI * swing / 3)\n"
          "  Timer { interval: 33; repeat: true; running: true; onTriggered: card.swing += 0.033 } } }";
}

// A layer's picture and where it stands in the window.
struct LayerPicture
{
    QString file;
    QPoint at;
};

// The same, with translucent pictures of the desktop's layers over the still picture, below the card.
QByteArray bareStack(QSize size, QRectF card, const QString &picture, const std::vector<LayerPicture> &layers)
{
    QByteArray qml = bareCard(size, card, picture);
    QByteArray stack;
    for (const LayerPicture &layer : layers) {
        stack += "Image { x: " + QByteArray::number(layer.at.x()) + "; y: " + QByteArray::number(layer.at.y())
            + "; source: '" + QUrl::fromLocalFile(layer.file).toEncoded() + "' }\n";
    }
    return qml.insert(qml.indexOf("PlusHeroFill {"), stack);
}

// The bounds of what a picture draws.
QRect drawnBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Pictures of the named layers, each drawn alone and cut to what it draws.
std::vector<LayerPicture> layerPictures(Benchmark::BootedDesktop &desktop, const QTemporaryDir &folder)
{
    std::vector<LayerPicture> pictures;
    for (const char *name : {"windows", "dock", "menuBar"}) {
        QQuickItem *layer = desktop.shown(QString::fromLatin1(name));
        const QSharedPointer<QQuickItemGrabResult> grab = layer ? layer->grabToImage() : nullptr;
        bool ready = false;
        if (grab)
            QObject::connect(grab.data(), &QQuickItemGrabResult::ready, [&ready] { ready = true; });
        if (!grab || !Benchmark::runUntil([&] { return ready; }, 30000) || grab->image().isNull()) {
            std::fprintf(stderr, "no picture of the layer %s\n", name);
            return {};
        }
        const QImage image = grab->image().convertToFormat(QImage::Format_ARGB32);
        const QRect bounds = drawnBounds(image);
        const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        image.copy(bounds).save(file);
        pictures.push_back({file, layer->mapToScene(QPointF()).toPoint() + bounds.topLeft()});
    }
    return pictures;
}

void print(const char *what, const std::vector<Turn> &turns)
{
    std::vector<double> cpu, frames;
    for (const Turn &turn : turns) {
        cpu.push_back(turn.cpuMsPerFrame);
        frames.push_back(turn.framesPerSecond);
    }
    std::printf("%-44s %6.2f ms of CPU a frame  %5.1f frames/s\n", what, Benchmark::median(cpu),
                Benchmark::median(frames));
}

} // namespace

int run(int argc, char **argv)
{
    Benchmark::drawOnTheDisplay();
    Benchmark::BootedDesktop desktop(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    if (!desktop.boot())
        return 1;
    PageRequests &pages = desktop.system().pages();
    pages.setSettingsPage(SettingsPage::orvoPlus);
    desktop.system().windows().open(AppID::settings);
    QQuickItem *card = nullptr;
    if (!Benchmark::runUntil([&] { return (card = desktop.shown(QStringLiteral("plusGradient"))) != nullptr; },
                             30000)) {
        std::fprintf(stderr, "the Orvo + page did not show\n");
        return 1;
    }
    Benchmark::idle(1500); // the window's entrance
    QQuickWindow &window = *desktop.window();
    const QSize size = window.size();
    const QRectF cardArea = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const QTemporaryDir pictures;
    const QString desktopPicture = pictures.filePath(QStringLiteral("desktop.png"));
    window.grabWindow().save(desktopPicture);
    const std::vector<LayerPicture> layers = layerPictures(desktop, pictures);
    if (layers.empty())
        return 1;
    const QByteArray loadBefore = Benchmark::loadAverage();

    std::vector<Turn> ours, bare, stack, floor;
    for (int round = 0; round < kRounds; ++round) {
        pages.setSettingsPage(SettingsPage::orvoPlus);
        ours.push_back(measure(window, seconds));
        pages.setSettingsPage(SettingsPage::general);
        desktop.frames.waitForQuiet(20);
        {
            QTimer redraw;
            QObject::connect(&redraw, &QTimer::timeout, &window, &QQuickWindow::update);
            redraw.start(33);
            floor.push_back(measure(window, seconds));
        }
        desktop.frames.waitForQuiet(20);
        const auto measureBare = [&](const QByteArray &qml, std::vector<Turn> &turns) {
            QmlScene scene(qml.constData());
            if (!scene.ready())
                return false;
            turns.push_back(measure(*scene.window, seconds));
            return true;
        };
        if (!measureBare(bareCard(size, cardArea, desktopPicture), bare)
            || !measureBare(bareStack(size, cardArea, desktopPicture, layers), stack))
            return 1;
        std::printf("round %d: ours %.2f ms a frame at %.1f frames/s, bare %.2f ms at %.1f, bare stack of %lld layers "
                    "%.2f ms at %.1f, still desktop redrawn %.2f ms at %.1f (load %s)\n",
                    round + 1, ours.back().cpuMsPerFrame, ours.back().framesPerSecond, bare.back().cpuMsPerFrame,
                    bare.back().framesPerSecond, static_cast<long long>(layers.size()), stack.back().cpuMsPerFrame,
                    stack.back().framesPerSecond, floor.back().cpuMsPerFrame, floor.back().framesPerSecond,
                    Benchmark::loadAverage().constData());
        std::fflush(stdout);
    }
    std::printf("window %d x %d, card %.0f x %.0f, %s, %d s per turn, %d rounds (medians), load %s before, %s after\n",
                size.width(), size.height(), cardArea.width(), cardArea.height(),
                qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ? "default scene graph" : "software scene graph",
                seconds, kRounds, loadBefore.constData(), Benchmark::loadAverage().constData());
    print("bare: the card swinging over the desktop", bare);
    print("bare: the same over the layers' pictures", stack);
    print("the still desktop redrawn 30 times a second", floor);
    print("Settings on the Orvo + page", ours);
    return 0;
}

} // namespace plus_page_motion_benchmark

ORVO_BENCHMARK(plus_page_motion)
