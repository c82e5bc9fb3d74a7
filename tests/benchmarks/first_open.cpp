// The first window of Files, Music and Explorer after a boot in a fresh home: the time from the
// open request to the first frame that draws the window with its content, the main thread's
// longest stall and its CPU meanwhile, and how much of that CPU the open request itself took.
// Three bare sides stand against it:
//  - in the scene: in the same process, after the same boot, just before the app opens, an item
//    the size of the app's first window, a rounded rectangle and a line of text, made from its
//    QML and put into the desktop's drawn scene where the window will stand, timed from the
//    request to the first frame that shows it;
//  - like for like in the scene: in a process of its own, after the same boot, plain QML (compiled
//    before the request, as the app's is) that makes as many items of each kind (Text, Rectangle,
//    Image, MouseArea, Flickable, ListView, ShaderEffect, plain Item …) as the app's first window
//    held once drawn, counted by type at run time, put where the window will stand, timed from the
//    request to the first frame that shows it; it pays Qt's own cost of making and drawing so many
//    items, without the window's bindings, models and logic; its effects draw with the shaders of
//    the window's shown effects, at their sizes, so it also pays the renderer's first compile of
//    the same shaders (the graphics libraries' shader caches start empty in each fresh home);
//  - a bare program: a bare Qt Quick program in a window of its own, from the request for a
//    window of the same size, with the same rectangle and text in it, to its first frame; it
//    also makes its graphics context, so it is not like for like with an open in a drawn scene.
// Each figure is a fresh process of this program (a first open happens once a process), ours and
// the bare sides in turn, with the machine's load printed beside each.
// Run under a display (LIBGL_ALWAYS_SOFTWARE=1 for llvmpipe):
//   xvfb-run -a bin/orvo-benchmark first_open [rounds] [files | music | explorer]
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
#include <cmath>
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

// The window of the app's key: the item that carries the key with its frame inside.
QQuickItem *windowOf(QQuickWindow &window, AppID app)
{
    const QString key = WindowKey::app(app).toString();
    for (QQuickItem *frame : SceneQuery::named(window.contentItem(), QStringLiteral("windowFrame"))) {
        if (frame->parentItem() && frame->parentItem()->property("windowKey").toString() == key)
            return frame->parentItem();
    }
    return nullptr;
}

// The app's content once it is drawn: its frame shown, its content made and laid out.
QQuickItem *shownContentOf(QQuickItem *appWindow)
{
    QQuickItem *frame = SceneQuery::firstNamed(appWindow, "windowFrame");
    if (!frame || !frame->isVisible() || frame->opacity() <= 0)
        return nullptr;
    for (QQuickItem *loader : SceneQuery::named(appWindow, QStringLiteral("windowContentLoader"))) {
        auto *content = loader->property("item").value<QQuickItem *>();
        if (content && content->isVisible() && content->width() > 0)
            return content;
    }
    return nullptr;
}

// The kinds of item a plain QML file makes, most derived first: each item counts as the first
// kind its class inherits.
const char *const kKinds[][2] = {
    {"QQuickText", "Text"},
    {"QQuickTextInput", "TextInput"},
    {"QQuickTextEdit", "TextEdit"},
    {"QQuickRectangle", "Rectangle"},
    {"QQuickImage", "Image"},
    {"QQuickMouseArea", "MouseArea"},
    {"QQuickListView", "ListView"},
    {"QQuickGridView", "GridView"},
    {"QQuickFlickable", "Flickable"},
    {"QQuickShaderEffectSource", "ShaderEffectSource"},
    {"QQuickShaderEffect", "ShaderEffect"},
    {"QQuickLoader", "Loader"},
    {"QQuickRepeater", "Repeater"},
};

QByteArray kindOf(const QQuickItem *item)
{
    for (const auto &[type, kind] : kKinds) {
        if (item->inherits(type))
            return kind;
    }
    return "Item";
}

// Every item under root, itself included, counted by kind, as "Kind:count,Kind:count".
QByteArray countKinds(QQuickItem *root)
{
    std::map<QByteArray, int> counts;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        ++counts[kindOf(item)];
        pending += item->childItems();
    }
    QByteArrayList parts;
    for (const auto &[kind, count] : counts)
        parts << kind + ':' + QByteArray::number(count);
    return parts.join(',');
}

// The source of the first image under root that has one; empty when none has.
QByteArray firstImageSource(QQuickItem *root)
{
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (const QUrl source = item->property("source").toUrl(); item->inherits("QQuickImage") && !source.isEmpty())
            return source.toEncoded();
        pending += item->childItems();
    }
    return {};
}

// The shown shader effects under root, in the order met, as "fragment|vertex|width|height" joined by
// ','; an effect's default shader is an empty part.
QByteArray shownShaders(QQuickItem *root)
{
    QByteArrayList shaders;
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->inherits("QQuickShaderEffect") && item->isVisible() && item->opacity() > 0)
            shaders << item->property("fragmentShader").toUrl().toEncoded() + '|'
                           + item->property("vertexShader").toUrl().toEncoded() + '|'
                           + QByteArray::number(std::ceil(item->width())) + '|'
                           + QByteArray::number(std::ceil(item->height()));
        pending += item->childItems();
    }
    return shaders.join(',');
}

// Plain QML with as many items of each kind as the counts say, laid in a grid over the area; its
// images show the picture at imageSource, its captures the first item and its effects the first
// capture, the first of them with the shaders and sizes given (from shownShaders).
QByteArray likeForLike(const QByteArray &counts, const QByteArray &imageSource, const QByteArray &shaders)
{
    const QByteArrayList effects = shaders.isEmpty() ? QByteArrayList() : shaders.split(',');
    QByteArray qml = "import QtQuick\nItem {\n id: root\n";
    const bool captures = counts.contains("ShaderEffectSource:");
    int at = 0;
    for (const QByteArray &part : counts.split(',')) {
        const QList<QByteArray> kindAndCount = part.split(':');
        if (kindAndCount.size() != 2)
            continue;
        const QByteArray &kind = kindAndCount[0];
        QByteArray body = "width: 40; height: 14";
        if (kind == "Text" || kind == "TextInput" || kind == "TextEdit")
            body = "text: \"Label %1\"; font.pixelSize: 13";
        else if (kind == "Rectangle")
            body += "; radius: 4; color: \"#dddddd\"";
        else if (kind == "Image")
            body += "; source: \"" + imageSource + '"';
        else if (kind == "MouseArea")
            body += "; hoverEnabled: true";
        else if (kind == "ListView" || kind == "GridView" || kind == "Repeater")
            body += "; model: 0";
        else if (kind == "ShaderEffectSource")
            body += "; sourceItem: root.children[0]";
        else if (kind == "ShaderEffect" && captures)
            body += "; property var source: capture";
        const int count = kindAndCount[1].toInt();
        for (int i = 0; i < count; ++i, ++at) {
            const QByteArray id = kind == "ShaderEffectSource" && i == 0 ? "id: capture; " : "";
            const QByteArrayList shader = kind == "ShaderEffect" ? effects.value(i).split('|') : QByteArrayList();
            QByteArray made = QByteArray(body).replace("%1", QByteArray::number(at));
            if (shader.size() == 4)
                made.replace("width: 40; height: 14", "width: " + shader[2] + "; height: " + shader[3])
                    .append("; fragmentShader: \"" + shader[0] + "\"; vertexShader: \"" + shader[1] + '"');
            qml += ' ' + kind + " { " + id + "x: " + QByteArray::number(at % 24 * 36) + "; y: "
                 + QByteArray::number(at / 24 * 16) + "; " + made + " }\n";
        }
    }
    return qml + "}\n";
}

// The in-scene bare made from qml, timed from the request to the first frame that shows it; its
// component is made before, when compiled is set.
std::optional<Opened> bareInScene(BootedDesktop &desktop, const QRectF &frame, const QByteArray &qml, bool compiled)
{
    QQuickWindow &window = *desktop.window();
    QQmlComponent component(&desktop.engine());
    if (compiled)
        component.setData(qml, QUrl());
    std::unique_ptr<QQuickItem> item;
    const auto opened = untilShown(
        window, [&] { return item && item->isVisible(); },
        [&] {
            if (!compiled)
                component.setData(qml, QUrl());
            item.reset(qobject_cast<QQuickItem *>(component.create()));
            if (!item)
                return;
            item->setParentItem(window.contentItem());
            item->setPosition(frame.topLeft());
            item->setSize(frame.size());
        });
    if (!item)
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
    return item ? opened : std::nullopt;
}

std::optional<QRectF> bootedFrame(BootedDesktop &desktop, AppID app)
{
    if (!desktop.boot(FrameCount::Quiet::nothingDrawn))
        return std::nullopt;
    desktop.frames.waitForQuiet(60, 2);
    return WindowGeometry::initialFrame(app, desktop.system().windows().workArea(), 0);
}

// Prints the in-scene bare's figures, the app's, then the kinds of item its window holds.
int ours(int argc, char **argv, AppID app)
{
    BootedDesktop desktop(argc, argv);
    const auto frame = bootedFrame(desktop, app);
    if (!frame)
        return 1;
    const auto bare = bareInScene(desktop, *frame, kBareWindow, false);
    if (!bare)
        return 1;
    desktop.frames.waitForQuiet(60, 2);

    QQuickWindow &window = *desktop.window();
    QQuickItem *appWindow = nullptr;
    QQuickItem *content = nullptr;
    const auto opened = untilShown(
        window,
        [&] {
            appWindow = appWindow ? appWindow : windowOf(window, app);
            content = appWindow ? shownContentOf(appWindow) : nullptr;
            return content != nullptr;
        },
        [&] { desktop.system().windows().open(app); });
    if (!opened)
        return 1;
    print(*bare, frame->size());
    print(*opened, content->size());
    std::printf("kinds %s %s %s\n", countKinds(appWindow).constData(), firstImageSource(appWindow).constData(),
                shownShaders(appWindow).constData());
    return 0;
}

// Prints the like-for-like in-scene bare's figures for the app's place and these counts.
int like(int argc, char **argv, AppID app, const QByteArray &counts, const QByteArray &imageSource,
         const QByteArray &shaders)
{
    BootedDesktop desktop(argc, argv);
    const auto frame = bootedFrame(desktop, app);
    if (!frame)
        return 1;
    const auto opened = bareInScene(desktop, *frame, likeForLike(counts, imageSource, shaders), true);
    if (!opened)
        return 1;
    print(*opened, frame->size());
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

// Arguments: the rounds (3), each opening every app once and the bare sides after each, and
// optionally the one app to open ("files", "music" or "explorer").
int run(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const std::map<QByteArray, AppID> apps = {{"files", AppID::files}, {"music", AppID::music},
                                              {"explorer", AppID::explorer}};
    if (apps.contains(mode))
        return ours(argc, argv, apps.at(mode));
    if (mode == "like" && argc > 3 && apps.contains(argv[2]))
        return like(argc, argv, apps.at(argv[2]), argv[3], argc > 4 ? argv[4] : "", argc > 5 ? argv[5] : "");
    if (mode == "bare" && argc > 3)
        return bare(argc, argv, QSizeF(QByteArray(argv[2]).toDouble(), QByteArray(argv[3]).toDouble()));

    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::map<QByteArray, std::vector<double>> times, stalls, cpu;
    for (int round = 1; round <= rounds; ++round) {
        for (const auto &[name, id] : apps) {
            if (argc > 2 && name != argv[2])
                continue;
            QSizeF size;
            QByteArray kinds;
            for (const QByteArray &which : {name, QByteArray("like"), QByteArray("bare")}) {
                QProcess child;
                child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                QStringList arguments = {QString::fromLatin1(which)};
                if (which == "like")
                    arguments << QString::fromLatin1(name) << QString::fromLatin1(kinds).split(u' ');
                if (which == "bare")
                    arguments << QString::number(size.width()) << QString::number(size.height());
                const QByteArray load = loadAverage();
                child.start(QCoreApplication::applicationFilePath(), arguments);
                if (!child.waitForFinished(180000) || child.exitCode() != 0) {
                    std::fprintf(stderr, "%s: the run failed\n", which.constData());
                    return 1;
                }
                QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
                if (!lines.isEmpty() && lines.constLast().startsWith("kinds ")) {
                    kinds = lines.takeLast().mid(6);
                    std::printf("round %d %s window holds %s\n", round, name.constData(), kinds.constData());
                }
                const QList<QByteArray> labels = which == "bare"   ? QList<QByteArray>{"bare program for " + name}
                                               : which == "like" ? QList<QByteArray>{"like-for-like for " + name}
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
    for (const auto &[name, id] : apps) {
        if (!cpu.contains(name))
            continue;
        const double ours = median(cpu[name]);
        std::printf("%s main thread CPU against the in-scene bare %.1fx, against the like-for-like %.1fx\n",
                    name.constData(), ours / median(cpu["in-scene bare for " + name]),
                    ours / median(cpu["like-for-like for " + name]));
    }
    return 0;
}

} // namespace first_open_benchmark

ORVO_BENCHMARK(first_open)
