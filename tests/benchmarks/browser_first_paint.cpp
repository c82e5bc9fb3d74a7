// Time to first paint of a loopback page in a fresh tab, against a bare QML WebEngineView program
// loading the same page. Each run is a fresh process of this program in one of two modes, taken
// in turn: "bare" (Qt WebEngine alone) and "orvo" (the engine library opened by the program's
// loader, a tab of a window model, its page hosted in a window). The page reports its first
// contentful paint. Two figures per run: cold, from the launch of the process to the first paint
// of its first page (the engine starts on the way), and warm, from asking for a second page in a
// fresh tab (a second view) to its first paint.
// Run under a display: xvfb-run -a bin/orvo-benchmark browser_first_paint [runs]

#include "BenchmarkProgram.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Clock/Clock.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <algorithm>
#include <cstdio>

namespace browser_first_paint_benchmark {

namespace {

const QByteArray kPage = R"html(<html><head><title>wait</title><script>
new PerformanceObserver(function(list) {
  for (const e of list.getEntries())
    if (e.name == 'first-contentful-paint') document.title = 'fcp:' + (performance.timeOrigin + e.startTime);
}).observe({type: 'paint', buffered: true});
</script></head><body><h1>First paint</h1><p>A page of the loopback server.</p></body></html>)html";

// Serves the page to every request.
void serve(QTcpServer &server)
{
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(kPage.size()) + "\r\n\r\n" + kPage);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    server.listen(QHostAddress::LocalHost);
}

// The paint a title reports, in milliseconds since the epoch; 0 for any other title.
double paintTime(const QString &title)
{
    return title.startsWith(QLatin1String("fcp:")) ? title.mid(4).toDouble() : 0;
}

// Collects the two paints and prints "cold warm" in milliseconds, then quits.
struct Report
{
    qint64 launched = 0;
    qint64 secondAsked = 0;
    double cold = 0;
    std::function<void()> askSecond;

    void painted(double at)
    {
        if (at <= 0)
            return;
        if (cold == 0) {
            cold = at - double(launched);
            // Ask for the second page once the first one has settled.
            QTimer::singleShot(1000, [this] {
                secondAsked = QDateTime::currentMSecsSinceEpoch();
                askSecond();
            });
            return;
        }
        std::printf("%.1f %.1f\n", cold, at - double(secondAsked));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
};

// Hears the bare views' titles from their QML.
class TitleWatch : public QObject
{
    Q_OBJECT

public:
    Report *report = nullptr;
    Q_INVOKABLE void titleChanged(const QString &title) { report->painted(paintTime(title)); }
};

int bare(int argc, char **argv, Report &report)
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QTcpServer server;
    serve(server);
    TitleWatch watch;
    watch.report = &report;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("watch"), &watch);
    engine.rootContext()->setContextProperty(QStringLiteral("pageUrl"), url);
    engine.loadData(R"(import QtQuick
import QtWebEngine
Window {
    id: window
    width: 800; height: 600; visible: true
    WebEngineProfile { id: profile; storageName: "bench"; offTheRecord: false }
    WebEngineView {
        anchors.fill: parent
        profile: profile
        url: pageUrl
        onTitleChanged: watch.titleChanged(title)
    }
    Component {
        id: second
        WebEngineView { anchors.fill: parent; profile: profile; onTitleChanged: watch.titleChanged(title) }
    }
    function openSecond() { second.createObject(window.contentItem, {url: pageUrl}) }
})");
    QObject *window = engine.rootObjects().value(0);
    report.askSecond = [window] { QMetaObject::invokeMethod(window, "openSecond"); };
    return app.exec();
}

int orvo(int argc, char **argv, Report &report)
{
    ChromiumRuntime runtime({QString(), Benchmark::engineFrameworks(), QByteArray()});
    QGuiApplication app(argc, argv);
    QTcpServer server;
    serve(server);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
    QTemporaryDir dir;
    SystemClock clock;
    UserDefaults defaults(dir.filePath("defaults.json"), clock);
    HostDisk disk;
    runtime.setStartParameters(dir.filePath("Chromium"), [] { return QStringList{"en"}; });
    BrowserServices services({defaults, clock, disk, &runtime, dir.filePath("history.json"),
                              [](std::function<void()> job) { job(); }, {}, ExplorerUpdate::Setup{}});
    QQuickWindow window;
    window.resize(800, 600);
    QQuickItem pageArea;
    pageArea.setParentItem(window.contentItem());
    pageArea.setSize(QSizeF(800, 600));
    window.show();
    ExplorerModel &model = *services.mainModel();
    model.setWindowVisible(true);
    // A fresh tab shown in the page area loads the page, as the Explorer window would.
    const auto openTab = [&] {
        BrowserTab *tab = model.newTab(std::nullopt, nullptr, true, nullptr);
        for (QQuickItem *child : pageArea.childItems())
            child->setParentItem(nullptr);
        tab->pageView()->setParentItem(&pageArea);
        tab->pageView()->setSize(QSizeF(800, 600));
        QObject::connect(tab, &BrowserTab::titleChanged, &app, [&report, tab] { report.painted(paintTime(tab->title())); });
        tab->load(url);
    };
    report.askSecond = openTab;
    openTab();
    const int result = app.exec();
    // The engine ends its pages before the process goes, as at quit.
    bool done = false;
    runtime.shutdown([&] {
        done = true;
        QCoreApplication::exit(0);
    });
    if (!done)
        app.exec();
    return result;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

} // namespace

int run(int argc, char **argv)
{
    const QByteArray mode = argc > 2 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "bare" || mode == "orvo") {
        Report report;
        report.launched = QByteArray(argv[2]).toLongLong();
        return mode == "bare" ? bare(argc, argv, report) : orvo(argc, argv, report);
    }

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QMap<QString, QList<double>> cold;
    QMap<QString, QList<double>> warm;
    for (int run = 0; run < runs; ++run) {
        for (const QString &which : {QStringLiteral("bare"), QStringLiteral("orvo")}) {
            QTemporaryDir home;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", home.path());
            env.insert("XDG_DATA_HOME", home.path() + "/data");
            env.insert("XDG_CONFIG_HOME", home.path() + "/config");
            env.insert("XDG_CACHE_HOME", home.path() + "/cache");
            QProcess child;
            child.setProcessEnvironment(env);
            const qint64 launched = QDateTime::currentMSecsSinceEpoch();
            child.start(QCoreApplication::applicationFilePath(), {which, QString::number(launched)});
            if (!child.waitForFinished(90000) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s run failed: %s\n", qPrintable(which), child.readAllStandardError().constData());
                return 1;
            }
            const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
            cold[which].append(figures.value(0).toDouble());
            warm[which].append(figures.value(1).toDouble());
            std::printf("run %d %s: cold %.1f ms, warm %.1f ms\n", run + 1, qPrintable(which), cold[which].last(),
                        warm[which].last());
        }
    }
    for (const auto &[name, figures] : {std::pair{"cold", cold}, std::pair{"warm", warm}}) {
        const double bareMs = median(figures.value("bare"));
        const double orvoMs = median(figures.value("orvo"));
        std::printf("median first paint, %s: bare %.1f ms, OrvoOS %.1f ms, ratio %.2f\n", name, bareMs, orvoMs,
                    orvoMs / bareMs);
    }
    return 0;
}

} // namespace browser_first_paint_benchmark

ORVO_BENCHMARK(browser_first_paint)

#include "browser_first_paint.moc"
