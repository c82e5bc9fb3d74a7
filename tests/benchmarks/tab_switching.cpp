// The tab strip of a window with many tabs: opening a tab, switching to another and closing one,
// each timed from the model change until the window has drawn the frame that shows it, against the
// render budget's 60 frames a second. Pages are the engine's blank stand-ins (no engine loaded),
// so the figures are the strip's and the model's own. Reported: median and worst of each step.
// Run under a display: xvfb-run -a bin/orvo-benchmark tab_switching [tabs]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include "App/QmlModule.h"
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace tab_switching_benchmark {

namespace {

const QByteArray kStrip = R"(
import QtQuick
import OrvoOS

TabStrip {
    width: 1280
    leadingInset: 88
}
)";

// Runs the step and waits for the frame that follows it; the time in milliseconds.
double timedFrame(QQuickWindow &window, const std::function<void()> &step)
{
    bool drawn = false;
    const auto connection = QObject::connect(&window, &QQuickWindow::frameSwapped, [&drawn] { drawn = true; });
    QElapsedTimer timer;
    timer.start();
    step();
    window.requestUpdate();
    Benchmark::runUntil([&drawn] { return drawn; }, 2000);
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(connection);
    return ms;
}

void report(const char *name, const std::vector<double> &values)
{
    std::printf("%-8s median %.2f ms, worst %.2f ms over %zu\n", name, Benchmark::median(values),
                *std::max_element(values.begin(), values.end()), values.size());
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int tabs = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 200;

    ChromiumRuntime noEngine(ChromiumRuntime::Options{});
    SystemServices root;
    root.startBrowser(noEngine);
    QQmlEngine engine;
    addOrvoImportPath(engine);
    root.attach(engine);

    ExplorerModel *model = root.browser()->newWindowModel(false);
    const QString key = root.system().windows().apps().openWindow(AppID::explorer, {.model = model}).value().toString();

    QQuickWindow window;
    window.resize(1280, 120);
    window.show();
    QQmlComponent component(&engine);
    component.setData(kStrip, QUrl());
    auto *strip = qobject_cast<QQuickItem *>(component.create());
    if (!strip) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    strip->setParentItem(window.contentItem());
    strip->setProperty("model", QVariant::fromValue(model));
    strip->setProperty("windowKey", key);
    Benchmark::runUntil([] { return false; }, 300);

    std::vector<double> opening;
    for (int i = 1; i < tabs; ++i)
        opening.push_back(timedFrame(window, [model] { model->newTab(); }));

    std::vector<double> switching;
    QRandomGenerator random(7);
    for (int i = 0; i < 200; ++i) {
        BrowserTab *tab = model->tabs().at(int(random.bounded(model->tabCount())));
        switching.push_back(timedFrame(window, [model, tab] { model->select(tab); }));
    }

    std::vector<double> closing;
    while (model->tabCount() > 1)
        closing.push_back(timedFrame(window, [model] { model->close(model->tabs().at(model->tabCount() / 2)); }));

    std::printf("%d tabs, frame budget %.2f ms (60 fps)\n", tabs, 1000.0 / 60);
    report("open", opening);
    report("switch", switching);
    report("close", closing);
    delete strip;
    return 0;
}

} // namespace tab_switching_benchmark

ORVO_BENCHMARK(tab_switching)
