// Resident memory of the browser with 1, 5 and 20 tabs of the same loopback page, the background
// tabs frozen: the program's own process (which is also Chromium's browser process), the
// renderer processes, and the engine's other helpers. Each count runs in a fresh process.
// Run under a display: xvfb-run -a bin/orvo-benchmark browser_memory

#include "BenchmarkProgram.h"
#include "CChromium/ChromiumRuntime.h"
#include "Core/Clock/Clock.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace browser_memory_benchmark {

namespace {

// Measures by splitting the work between a parent and one child per tab count. The parent starts
// its own executable with "measure" and a count; the child opens that many tabs one by one from a
// loopback server, then walks /proc and sorts the processes below it into renderers and helpers.
// The child's last output line carries six numbers separated by spaces, in KiB where they are
// memory, and the parent reads them by position, so the two print formats must change together.
const QByteArray kPage = R"(<html><head><title>Page</title></head><body>
<h1>A page</h1><p>Some text, a list and a timer that keeps the page busy while it is shown.</p>
<ul><li>one</li><li>two</li><li>three</li></ul>
<script>setInterval(function() { document.body.dataset.t = Date.now(); }, 50);</script></body></html>)";

// Reads the VmRSS field of the process; a process that has gone, or has no such field, counts as 0
// and leaves the sums intact.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // "VmRSS:   2048 kB" loses its six-character label and the padding, leaving "2048 kB",
        // whose first word gives 2048.
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The parent's command line is kept because a forked renderer can't be told by its own.
struct Process
{
    qint64 pid = 0;
    QByteArray command;
    QByteArray parentCommand;
};

// Every process below pid, with its command line and its parent's.
QList<Process> descendants(qint64 pid)
{
    // Parent to children, built from one pass over /proc; processes that start later are not in
    // it.
    QHash<qint64, QList<qint64>> children;
    for (const QString &entry : QDir("/proc").entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 p = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(p));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name stands in parentheses and may itself hold spaces or parentheses, so
        // fields are counted from the last one: "123 (a b) S 45 ..." leaves "S 45 ...", and field
        // 1 is the parent, 45.
        const qint64 parent = line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
        children[parent].append(p);
    }
    const auto commandOf = [](qint64 p) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(p));
        cmdline.open(QIODevice::ReadOnly);
        // The arguments in /proc are separated by NUL bytes; spaces make them one readable line.
        return cmdline.readAll().replace('\0', ' ');
    };
    QList<Process> found;
    // Breadth first from pid, which is itself left out of the result.
    QList<qint64> todo{pid};
    while (!todo.isEmpty()) {
        const qint64 parent = todo.takeFirst();
        const QByteArray parentCommand = commandOf(parent);
        for (qint64 child : children.value(parent)) {
            found.append({child, commandOf(child), parentCommand});
            todo.append(child);
        }
    }
    return found;
}

int measure(int argc, char **argv, int tabs)
{
    // Declared before the services that hold a pointer to it, so it is destroyed after them; the
    // same holds for the defaults, clock and disk below.
    ChromiumRuntime runtime({QString(), Benchmark::engineFrameworks(), QByteArray()});
    QGuiApplication app(argc, argv);
    QTcpServer server;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server] {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: "
                              + QByteArray::number(kPage.size()) + "\r\n\r\n" + kPage);
                // Closes only after the pending reply has been written.
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    // No port is given, so the system picks a free one; the page address below asks the server for
    // it.
    server.listen(QHostAddress::LocalHost);
    QTemporaryDir dir;
    SystemClock clock;
    UserDefaults defaults(dir.filePath("defaults.json"), clock);
    HostDisk disk;
    runtime.setStartParameters(dir.filePath("Chromium"), [] { return QStringList{"en"}; });
    // Jobs handed to this function run at once, in the caller.
    BrowserServices services({defaults, clock, disk, &runtime, dir.filePath("history.json"),
                              [](std::function<void()> job) { job(); }, {}, ExplorerUpdate::Setup{}});
    QQuickWindow window;
    window.resize(1000, 700);
    QQuickItem pageArea;
    pageArea.setParentItem(window.contentItem());
    pageArea.setSize(QSizeF(1000, 700));
    window.show();
    ExplorerModel &model = *services.mainModel();
    model.setWindowVisible(true);
    const qint64 self = QCoreApplication::applicationPid();
    // Taken before any page is loaded, so the growth figure also holds what the first load brings
    // into this process, not only the cost of further tabs.
    const qint64 baseline = residentKiB(self);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));

    // Tabs open one after another; each is shown while it loads, as a person would open them,
    // and goes to the background when the next one comes.
    QList<BrowserTab *> opened;
    // Takes the previous page out of the area before putting the new one in, so only one page view
    // is in the window at a time.
    const auto show = [&](BrowserTab *tab) {
        for (QQuickItem *child : pageArea.childItems())
            child->setParentItem(nullptr);
        tab->pageView()->setParentItem(&pageArea);
        tab->pageView()->setSize(QSizeF(1000, 700));
        model.select(tab);
    };
    // Each step opens one tab and its finished load schedules the next step; once the count is
    // reached, the step ends the event loop instead.
    std::function<void()> next = [&] {
        if (opened.size() == tabs) {
            // Background tabs freeze 1.2 s after they leave; give them 3 s.
            QTimer::singleShot(3000, &app, [&] { QCoreApplication::exit(0); });
            return;
        }
        // The tab the model already has selected serves as the first, so a count of 5 adds four
        // new ones.
        BrowserTab *tab = opened.isEmpty() ? model.selectedTab() : model.newTab(std::nullopt, nullptr, true, nullptr);
        opened.append(tab);
        show(tab);
        // Connected before the load begins, so its end can't be missed. The signal also comes when
        // loading starts, hence the check.
        QObject::connect(tab, &BrowserTab::isLoadingChanged, &app, [&, tab] {
            if (!tab->isLoading() && !tab->showsFavorites())
                QTimer::singleShot(200, &app, next);
        });
        tab->load(url);
    };
    QTimer::singleShot(300, &app, next);
    app.exec();

    // Resident memory includes shared pages, so a page shared by several processes is counted in
    // each of them.
    qint64 renderers = 0;
    int rendererCount = 0;
    qint64 helpers = 0;
    for (const Process &process : descendants(self)) {
        // Renderers are forked by the zygote and keep its command line.
        if (process.command.contains("--type=renderer") || process.parentCommand.contains("--type=zygote")) {
            renderers += residentKiB(process.pid);
            ++rendererCount;
        } else {
            helpers += residentKiB(process.pid);
        }
    }
    const qint64 main = residentKiB(self);
    std::printf("%d %lld %lld %lld %d %lld\n", tabs, main, main - baseline, renderers, rendererCount, helpers);
    std::fflush(stdout);
    // The callback may come before shutdown returns, when no event loop runs for exit to end; the
    // flag then keeps the program from entering a loop that nothing would stop.
    bool done = false;
    runtime.shutdown([&] {
        done = true;
        QCoreApplication::exit(0);
    });
    if (!done)
        app.exec();
    return 0;
}

} // namespace

int run(int argc, char **argv)
{
    // Decided before the application object is made, since measure makes its own and a process may
    // have only one.
    if (argc > 2 && QByteArray(argv[1]) == "measure")
        return measure(argc, argv, QByteArray(argv[2]).toInt());

    QCoreApplication app(argc, argv);
    std::printf("%6s %12s %14s %14s %10s %12s\n", "tabs", "main MiB", "main growth", "renderers MiB", "renderers",
                "helpers MiB");
    QMap<int, double> mainMiB;
    for (const int tabs : {1, 5, 20}) {
        // A new home for each count; the child is declared after it and so is gone before the
        // directory is removed.
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_CACHE_HOME", home.path() + "/cache");
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"measure", QString::number(tabs)});
        // Three minutes at most; a child that fails to start, runs over or exits with an error
        // ends the whole benchmark.
        if (!child.waitForFinished(180000) || child.exitCode() != 0) {
            std::fprintf(stderr, "%d tabs failed: %s\n", tabs, child.readAllStandardError().constData());
            return 1;
        }
        // Only the last line counts, so anything printed before it does no harm.
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        mainMiB[tabs] = f.value(1).toDouble() / 1024;
        std::printf("%6d %12.1f %14.1f %14.1f %10d %12.1f\n", tabs, f.value(1).toDouble() / 1024,
                    f.value(2).toDouble() / 1024, f.value(3).toDouble() / 1024, f.value(4).toInt(),
                    f.value(5).toDouble() / 1024);
    }
    // Going from 1 to 20 tabs adds 19: 300 MiB growing to 490 MiB gives 10 MiB per tab.
    std::printf("main program growth per tab from 1 to 20 tabs: %.1f MiB\n", (mainMiB[20] - mainMiB[1]) / 19.0);
    return 0;
}

} // namespace browser_memory_benchmark

ORVO_BENCHMARK(browser_memory)
