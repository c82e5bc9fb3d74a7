// Time to first paint of a loopback page in a fresh tab, against a bare QML WebEngineView program
// loading the same page. Each run is a fresh process of this program in one of two modes, taken
// in turn: "bare" (Qt WebEngine alone) and "orvo" (the engine library loaded by the program's
// loader, a tab of a window model, the page hosted in a window). The page reports its first
// contentful paint; the time counts from the load request to that paint.
// Run under a display: xvfb-run -a bin/bench-browser-first-paint [runs]

#include "CChromium/ChromiumRuntime.h"
#include "Core/Clock/Clock.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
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

namespace {

const QByteArray kPage = R"(<html><head><title>wait</title><script>
new PerformanceObserver(function(list) {
  for (const e of list.getEntries())
    if (e.name == 'first-contentful-paint') document.title = 'fcp:' + (performance.timeOrigin + e.startTime);
}).observe({type: 'paint', buffered: true});
</script></head><body><h1>First paint</h1><p>A page of the loopback server.</p></body></html>)";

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

// Prints the milliseconds from `start` to the paint a title reports, then quits.
bool report(const QString &title, qint64 start)
{
    if (!title.startsWith(QLatin1String("fcp:")))
        return false;
    std::printf("%.1f\n", title.mid(4).toDouble() - double(start));
    std::fflush(stdout);
    QCoreApplication::exit(0);
    return true;
}

// Hears the bare view's title from its QML.
class TitleWatch : public QObject
{
    Q_OBJECT

public:
    qint64 start = 0;
    Q_INVOKABLE void titleChanged(const QString &title) { report(title, start); }
};

int bare(int argc, char **argv)
{
    QtWebEngineQuick::initialize();
    QGuiApplication app(argc, argv);
    QTcpServer server;
    serve(server);
    TitleWatch watch;
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("watch"), &watch);
    engine.loadData(R"(import QtQuick
import QtWebEngine
Window {
    width: 800; height: 600; visible: true
    property alias view: view
    WebEngineView {
        id: view
        anchors.fill: parent
        profile: WebEngineProfile { storageName: "bench"; offTheRecord: false }
        onTitleChanged: watch.titleChanged(title)
    }
})");
    QObject *view = engine.rootObjects().value(0)->property("view").value<QObject *>();
    QTimer::singleShot(500, &app, [&] {
        watch.start = QDateTime::currentMSecsSinceEpoch();
        view->setProperty("url", QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
    });
    return app.exec();
}

int orvo(int argc, char **argv)
{
    ChromiumRuntime runtime({QString(), QStringLiteral(ORVO_ENGINE_FRAMEWORKS), QByteArray()});
    QGuiApplication app(argc, argv);
    QTcpServer server;
    serve(server);
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath("defaults.json"));
    runtime.setStartParameters(dir.filePath("Chromium"), [] { return QStringList{"en"}; });
    BrowserServices services({defaults, Clock::shared(), &runtime, dir.filePath("history.json"),
                              [](std::function<void()> job) { job(); }, {}, ExplorerUpdate::Setup{}});
    QQuickWindow window;
    window.resize(800, 600);
    window.show();
    ExplorerModel &model = *services.mainModel();
    model.setWindowVisible(true);
    qint64 start = 0;
    BrowserTab *tab = nullptr;
    QTimer::singleShot(500, &app, [&] {
        tab = model.newTab(std::nullopt, nullptr, true, nullptr);
        QQuickItem *view = tab->pageView();
        view->setParentItem(window.contentItem());
        view->setSize(QSizeF(800, 600));
        QObject::connect(tab, &BrowserTab::titleChanged, &app, [&] { report(tab->title(), start); });
        start = QDateTime::currentMSecsSinceEpoch();
        tab->load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
    });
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

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "bare")
        return bare(argc, argv);
    if (mode == "orvo")
        return orvo(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    QMap<QString, QList<double>> times;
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
            child.setProcessChannelMode(QProcess::SeparateChannels);
            child.start(QCoreApplication::applicationFilePath(), {which});
            if (!child.waitForFinished(60000) || child.exitCode() != 0) {
                std::fprintf(stderr, "%s run failed: %s\n", qPrintable(which), child.readAllStandardError().constData());
                return 1;
            }
            const double ms = child.readAllStandardOutput().trimmed().split('\n').last().toDouble();
            times[which].append(ms);
            std::printf("run %d %s: %.1f ms\n", run + 1, qPrintable(which), ms);
        }
    }
    const double bareMs = median(times.value("bare"));
    const double orvoMs = median(times.value("orvo"));
    std::printf("median first paint: bare %.1f ms, OrvoOS %.1f ms, ratio %.2f\n", bareMs, orvoMs, orvoMs / bareMs);
    return 0;
}

#include "main.moc"
