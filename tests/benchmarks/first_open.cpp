// The first window of Files, Music and Explorer after a boot in a fresh home: the time from the
// open request to the first frame that shows the window with its content, the main thread's
// longest stall and its CPU meanwhile, and how much of that CPU the open request itself took
// (the window's frame is made inside it). Two bare sides stand against it:
//  - in the scene: in the same process, after the same boot, just before the app opens, an item
//    the size of the app's first window, a rounded rectangle and a line of text, made from its
//    QML and put into the desktop's drawn scene where the window will stand, timed from the
//    request to the first frame that shows it;
//  - a bare program: a bare Qt Quick program in a window of its own, from the request for a
//    window of the same size, with the same rectangle and text in it, to its first frame; it
//    also makes its graphics context, so it is not like for like with an open in a drawn scene.
// Each figure is a fresh process of this program (a first open happens once a process), ours and
// bare in turn, with the machine's load printed beside each.
// Run under a display (LIBGL_ALWAYS_SOFTWARE=1 for llvmpipe):
//   xvfb-run -a bin/orvo-benchmark first_open [rounds]
#include "BenchmarkProgram.h"
#include "BootedDesktop.h"

#include "Model/AppID.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Model/SystemState/WindowKey.h"

#include "SceneQuery.h"

#include <QCoreApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace first_open_benchmark {

using namespace Benchmark;

namespace {

struct Opened
{
    double ms = 0;
    double stallMs = 0;
    double mainCpuMs = 0;
    // The part of it spent inside the request itself.
    double requestCpuMs = 0;
};

void print(const Opened &opened, QSizeF size)
{
    std::printf("%.1f %.1f %.1f %.0f %.0f %.1f\n", opened.ms, opened.stallMs, opened.mainCpuMs, size.width(),
                size.height(), opened.requestCpuMs);
}

const char *const kBareWindow = "import QtQuick\nRectangle { color: \"white\"\n Rectangle { anchors.fill: parent; "
                                "anchors.margins: 20; radius: 10; color: \"#eee\"\n Text { anchors.centerIn: parent; "
                                "text: \"A window\" } } }";

// Times from now until the first frame after shown() holds; shown is asked after every frame.
template <typename Shown>
std::optional<Opened> untilShown(QQuickWindow &window, Shown shown, const std::function<void()> &request)
{
    StallMeter meter;
    bool seen = false;
    bool drawn = false;
    // Asked on the main thread once the frame that follows is prepared; the frame after a yes is
    // the first to show it.
    const QMetaObject::Connection asking
        = QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] { seen = seen || shown(); });
    const QMetaObject::Connection drawing
        = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { drawn = seen; });
    meter.start();
    const double cpuBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double from = cpuSeconds(CLOCK_MONOTONIC);
    QElapsedTimer timer;
    timer.start();
    request();
    const double requestCpuMs = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore) * 1000;
    window.update();
    if (!runUntil([&] { return drawn; }, 60000))
        return std::nullopt;
    Opened opened{timer.nsecsElapsed() / 1e6, 0, (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore) * 1000,
                  requestCpuMs};
    meter.stop();
    opened.stallMs = meter.longestMs();
    // The stretch to look at in a profile taken with perf record -k CLOCK_MONOTONIC.
    std::fprintf(stderr, "open from %.6f to %.6f\n", from, cpuSeconds(CLOCK_MONOTONIC));
    QObject::disconnect(asking);
    QObject::disconnect(drawing);
    return opened;
}

QQuickItem *contentOf(QQuickWindow &window, AppID app)
{
    const QString key = WindowKey::app(app).toString();
    for (QQuickItem *loader : SceneQuery::named(window.contentItem(), QStringLiteral("windowContentLoader"))) {
        if (loader->parentItem() && loader->parentItem()->property("windowKey").toString() == key)
            return loader->property("item").value<QQuickItem *>();
    }
    return nullptr;
}

int ours(int argc, char **argv, AppID app)
{
    BootedDesktop desktop(argc, argv);
    if (!desktop.boot(FrameCount::Quiet::nothingDrawn))
        return 1;
    desktop.frames.waitForQuiet(60, 2);
    QQuickWindow &window = *desktop.window();

    const QRectF frame = WindowGeometry::initialFrame(app, desktop.system().windows().workArea(), 0);
    QQmlComponent bareComponent(&desktop.engine());
    std::unique_ptr<QQuickItem> bareItem;
    const auto bare = untilShown(
        window, [&] { return bareItem && bareItem->isVisible(); },
        [&] {
            bareComponent.setData(kBareWindow, QUrl());
            bareItem.reset(qobject_cast<QQuickItem *>(bareComponent.create()));
            if (!bareItem)
                return;
            bareItem->setParentItem(window.contentItem());
            bareItem->setPosition(frame.topLeft());
            bareItem->setSize(frame.size());
        });
    if (!bare)
        return 1;
    bareItem.reset();
    desktop.frames.waitForQuiet(60, 2);

    QQuickItem *content = nullptr;
    const auto opened = untilShown(
        window,
        [&] {
            content = contentOf(window, app);
            return content && content->isVisible() && content->width() > 0;
        },
        [&] { desktop.system().windows().open(app); });
    if (!opened)
        return 1;
    print(*bare, frame.size());
    print(*opened, content->size());
    return 0;
}

int bare(int argc, char **argv, QSizeF size)
{
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(QByteArray(kBareWindow).replace("Rectangle { color", "Window { color"), QUrl());
    StallMeter meter;
    meter.start();
    const double cpuBefore = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<QObject> made(component.createWithInitialProperties(
        {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}}));
    auto *window = qobject_cast<QQuickWindow *>(made.get());
    if (!window)
        return 1;
    bool drawn = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; });
    window->show();
    if (!runUntil([&] { return drawn; }, 60000))
        return 1;
    Opened opened{timer.nsecsElapsed() / 1e6, 0, (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBefore) * 1000};
    meter.stop();
    opened.stallMs = meter.longestMs();
    print(opened, size);
    return 0;
}

} // namespace

// Arguments: the rounds (3), each opening every app once and the bare window after each.
int run(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const std::map<QByteArray, AppID> apps = {{"files", AppID::files}, {"music", AppID::music},
                                              {"explorer", AppID::explorer}};
    if (apps.contains(mode))
        return ours(argc, argv, apps.at(mode));
    if (mode == "bare" && argc > 3)
        return bare(argc, argv, QSizeF(QByteArray(argv[2]).toDouble(), QByteArray(argv[3]).toDouble()));

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::map<QByteArray, std::vector<double>> times, stalls, cpu;
    for (int round = 1; round <= rounds; ++round) {
        for (const auto &[name, id] : apps) {
            QSizeF size;
            for (const QByteArray &which : {name, QByteArray("bare")}) {
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                QStringList arguments = {QString::fromLatin1(which)};
                if (which == "bare")
                    arguments << QString::number(size.width()) << QString::number(size.height());
                const QByteArray load = loadAverage();
                child.start(QCoreApplication::applicationFilePath(), arguments);
                if (!child.waitForFinished(180000) || child.exitCode() != 0) {
                    std::fprintf(stderr, "%s: the run failed\n", which.constData());
                    return 1;
                }
                const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
                const QList<QByteArray> labels = which == "bare" ? QList<QByteArray>{"bare program for " + name}
                                                                 : QList<QByteArray>{"in-scene bare for " + name, name};
                if (lines.size() < labels.size())
                    return 1;
                for (qsizetype i = 0; i < labels.size(); ++i) {
                    const QList<QByteArray> figures = lines[lines.size() - labels.size() + i].split(' ');
                    if (figures.size() < 5)
                        return 1;
                    size = QSizeF(figures[3].toDouble(), figures[4].toDouble());
                    const QByteArray &label = labels[i];
                    times[label].push_back(figures[0].toDouble());
                    stalls[label].push_back(figures[1].toDouble());
                    cpu[label].push_back(figures[2].toDouble());
                    std::printf("round %d %-26s %4.0f x %-4.0f first frame %6.1f ms, longest stall %6.1f ms, main "
                                "thread CPU %6.1f ms, %5.1f ms of it inside the request (load %s)\n",
                                round, label.constData(), size.width(), size.height(), figures[0].toDouble(),
                                figures[1].toDouble(), figures[2].toDouble(), figures.value(5).toDouble(),
                                load.constData());
                }
                std::fflush(stdout);
            }
        }
    }
    for (const auto &[label, values] : times)
        std::printf("median %-26s first frame %6.1f ms (most %6.1f), longest stall %6.1f ms, main thread CPU %6.1f "
                    "ms\n",
                    label.constData(), median(values), *std::max_element(values.begin(), values.end()),
                    median(stalls[label]), median(cpu[label]));
    return 0;
}

} // namespace first_open_benchmark

ORVO_BENCHMARK(first_open)
