// The real engine library with Chromium, a handful of pages from a loopback server: the whole
// path from a tab through the engine bridge into Qt WebEngine and back.

#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserEngines.h"
#include "Model/Browser/BrowserHistory.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerFind.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/PageQuestions.h"
#include "Model/Browser/TabSnapshots.h"
#include "Model/Files/FilesModel.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "LoopbackHttpServer.h"
#include "EngineModule.h"
#include "EngineTestMain.h"
#include "ProcessUsage.h"
#include "Waits.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>
#include <unistd.h>

namespace {

const QByteArray kPageA = R"html(<html><head><title>A</title></head><body style="margin:0">
<p>needle one, needle two, needle three</p><a id="b" href="/b">to b</a></body></html>)html";
const QByteArray kPageB = "<html><head><title>B</title></head><body>b</body></html>";
const QByteArray kPopupPage = R"html(<html><head><title>Pop</title></head><body style="margin:0">
<button style="position:absolute;left:0;top:0;width:400px;height:300px" onclick="window.open('/b')">open</button>
</body></html>)html";
const QByteArray kScriptPopupPage = R"html(<html><head><title>Script</title></head><body>
<script>setTimeout(function() { window.open('/b'); }, 50);</script></body></html>)html";
// Busy for 8 ms of every 10, and shows its count in the title every tenth tick.
const QByteArray kTimerPage = R"html(<html><head><title>0</title></head><body><script>
let n = 0;
setInterval(function() { const end = performance.now() + 8; while (performance.now() < end) {}
  if (++n % 10 == 0) document.title = String(n); }, 10);
</script></body></html>)html";

// Reaches for the program's own files with a script and a fetch; the title tells what came back.
const QByteArray kResourcesPage = R"html(<html><head><title>asking</title></head><body>
<script>const results = [];
function report(what) { results.push(what); if (results.length == 2) document.title = results.sort().join(','); }
fetch('qrc:/Webdeck/PageView.qml').then(() => report('fetch read'), () => report('fetch refused'));
</script>
<script src="qrc:/Webdeck/PageView.qml" onload="report('script read')" onerror="report('script refused')"></script>
</body></html>)html";
// Asks all three script questions in turn and shows the answers in its title.
const QByteArray kQuestionsPage = R"html(<html><head><title>questions</title></head><body><script>
setTimeout(() => { alert('hello'); const c = confirm('sure?'); const p = prompt('name?', 'start');
  document.title = 'c:' + c + ' p:' + p; }, 100);
</script></body></html>)html";
// Asks to be left alone once the user has touched it, and says when that was.
const QByteArray kLeavePage = R"html(<html><head><title>leave</title></head><body style="margin:0">
<script>onbeforeunload = (e) => { e.preventDefault(); e.returnValue = ''; };
let touches = 0; onmousedown = () => { document.title = 'touched ' + ++touches; };</script>
<div style="width:800px;height:600px"></div></body></html>)html";
// Asks for every feature it can name and shows the answers in its title; full screen on a click,
// and the answer to that.
const QByteArray kFeaturesPage = R"html(<html><head><title>features</title></head><body style="margin:0">
<div style="width:800px;height:600px"></div><script>
const answers = [];
const note = (answer) => { answers.push(answer); if (answers.length === 3) document.title = answers.sort().join(' '); };
navigator.geolocation.getCurrentPosition(() => note('geo:yes'), () => note('geo:no'));
Notification.requestPermission().then((p) => note('notify:' + p));
navigator.mediaDevices.getUserMedia({audio: true, video: true}).then(() => note('media:yes'), () => note('media:no'));
document.onclick = () => { document.onclick = null;
  document.body.requestFullscreen().then(() => { document.title += ' fs:yes'; }, () => { document.title += ' fs:no'; }); };
</script></body></html>)html";
const QByteArray kUploadPage = R"html(<html><head><title>upload</title></head><body style="margin:0">
<input type="file" multiple onclick="if (this.dataset.asked) return false; this.dataset.asked = 1"
 style="position:absolute;left:0;top:0;width:400px;height:300px"
 onchange="document.title = Array.from(this.files).map((f) => f.name).join(',')"></body></html>)html";
// A download link whose answer comes late.
const QByteArray kLateLinkPage = R"html(<html><head><title>late link</title></head><body style="margin:0">
<a href="/late" download="late.txt" style="display:block;width:800px;height:600px">late</a></body></html>)html";
const QByteArray kLinkPage = R"html(<html><head><title>link</title></head><body style="margin:0">
<a href="/report" onclick="this.onclick = () => false" style="display:block;width:400px;height:300px">report</a></body></html>)html";
// Starts a download of its own soon after it has loaded.
const QByteArray kAutoDownloadPage = R"html(<html><head><title>auto</title></head><body><script>
setTimeout(() => { const a = document.createElement('a'); a.href = '/report?one'; a.download = 'one.txt';
  document.body.appendChild(a); a.click(); }, 300);
</script></body></html>)html";
// Counts in its title while an event stream stays open.
const QByteArray kStreamPage = R"html(<html><head><title>0</title></head><body><script>
let n = 0; setInterval(() => { document.title = String(++n); }, 100);
const events = new EventSource('/events');
</script></body></html>)html";
// Plays a second of silence for ever, muted, in a video element (made as a file in the page), and
// counts in its title once it plays.
const QByteArray kMutedVideoPage = R"html(<html><head><title>0</title></head><body><script>
const rate = 8000, wav = new DataView(new ArrayBuffer(44 + rate));
const text = (at, s) => [...s].forEach((c, i) => wav.setUint8(at + i, c.charCodeAt(0)));
text(0, 'RIFF'); wav.setUint32(4, 36 + rate, true); text(8, 'WAVEfmt '); wav.setUint32(16, 16, true);
wav.setUint16(20, 1, true); wav.setUint16(22, 1, true); wav.setUint32(24, rate, true);
wav.setUint32(28, rate, true); wav.setUint16(32, 1, true); wav.setUint16(34, 8, true);
text(36, 'data'); wav.setUint32(40, rate, true);
for (let i = 44; i < 44 + rate; ++i) wav.setUint8(i, 128);
const video = document.createElement('video');
video.muted = true; video.loop = true; video.autoplay = true;
video.src = URL.createObjectURL(new Blob([wav], {type: 'audio/wav'}));
document.body.appendChild(video);
let n = 0, counting = false;
video.onplaying = () => { if (!counting) { counting = true; setInterval(() => { document.title = String(++n); }, 100); } };
</script></body></html>)html";
const QByteArray kAlertLoopPage = R"html(<html><head><title>loop</title></head><body><script>
setTimeout(() => { for (let i = 1; ; ++i) alert('round ' + i); }, 100);
</script></body></html>)html";
// Holds its renderer from the start and for good, which the title names with the visit's number:
// asking every question in turn, running a script that never ends, or opening window after window.
QByteArray trapPage(const QString &kind, int visit)
{
    const QByteArray title = kind.toLatin1() + ' ' + QByteArray::number(visit);
    QByteArray script;
    if (kind == "asking")
        script = "for (let i = 0; ; ++i) window[['alert', 'confirm', 'prompt'][i % 3]]('again');";
    else if (kind == "spinning")
        script = "for (;;) {}";
    else
        script = "for (;;) window.open('/b');";
    return "<html><head><title>" + title + "</title></head><body><script>" + script + "</script></body></html>";
}

// Asks while it is still loading, and shows the answer in its title.
const QByteArray kAskWhileLoadingPage = R"html(<html><head><title>asking</title></head><body><script>
document.title = 'c:' + confirm('while loading?');
</script></body></html>)html";
// Starts a download of its own while it is still loading: an image it shows never comes.
const QByteArray kDownloadWhileLoadingPage = R"html(<html><head><title>early</title></head><body>
<a id="d" href="/report?early" download="early.txt">early</a><script>document.getElementById('d').click();</script>
<img src="/never"></body></html>)html";
// Starts a download of its own once the server says so; it keeps asking through a stopped load,
// which cuts its request off.
const QByteArray kDownloadOnCuePage = R"html(<html><head><title>cue</title></head><body><script>
let polls = 0;
const poll = () => { document.title = 'asking ' + ++polls; fetch('/cue').then((r) => r.text()).then((t) => {
  if (t !== 'go') { document.title = 'waiting ' + polls; setTimeout(poll, 100); return; }
  const a = document.createElement('a'); a.href = '/report?cued'; a.download = 'cued.txt';
  document.body.appendChild(a); a.click(); document.title = 'cued'; },
  (e) => { document.title = 'failed ' + polls + ' ' + e; setTimeout(poll, 100); }); };
poll();
</script></body></html>)html";
const QByteArray kIconPage = R"html(<html><head><title>icon</title><link rel="icon" href="/big-icon">
</head><body>icon</body></html>)html";

// A page that hands an address for another program over, by a link or by a script a moment after
// a click, and says in its title when it has tried.
QByteArray handOverPage(const QByteArray &target, bool byScript)
{
    const QByteArray tried = "setTimeout(() => { document.title = 'tried'; }, 300)";
    if (byScript)
        return "<html><head><title>hand over</title></head><body style=\"margin:0\"><div style=\"width:800px;height:600px\"></div>"
               "<script>document.onclick = () => { document.onclick = null; setTimeout(() => { location.href = '"
            + target + "'; " + tried + "; }, 1000); };</script></body></html>";
    return "<html><head><title>hand over</title></head><body style=\"margin:0\"><a href=\"" + target
        + "\" onclick=\"" + tried + "\" style=\"display:block;width:800px;height:600px\">away</a></body></html>";
}

// Names the profile root a process of the test's own starts the engine on again.
const char *const kNextStart = "ORVO_TEST_NEXT_START";
// What that process warns of last, as the program does of a real error.
const char *const kRealError = "A real error of the program";

// Ports a hostile environment asks the engine to open for remote debugging.
quint16 debuggingPort(int which)
{
    return quint16(20000 + (::getpid() % 20000) + which);
}

// Passes every download the engine reports on to the program, and notes what the engine said of
// each as it began: its name, whether it named a page and whether it followed a gesture.
class NotedDownloads final : public ORVOChromiumDownloadDelegate
{
public:
    struct Begun
    {
        QString name;
        bool page = false;
        bool gesture = false;
    };

    explicit NotedDownloads(ORVOChromiumDownloadDelegate *program) : m_program(program) {}

    QUrl chromiumDownload(quint32 id, const QString &suggestedName, ORVOChromiumPage *page, bool userGesture) override
    {
        begun.append({suggestedName, page != nullptr, userGesture});
        return m_program->chromiumDownload(id, suggestedName, page, userGesture);
    }
    bool chromiumDownloadProgress(quint32 id, qint64 received, qint64 total, ORVOChromiumDownloadState state) override
    {
        return m_program->chromiumDownloadProgress(id, received, total, state);
    }

    QList<Begun> begun;

private:
    ORVOChromiumDownloadDelegate *m_program;
};

// Stands in for the host's programs that open addresses the browser does not.
class HostPrograms : public QObject
{
    Q_OBJECT

public:
    static inline const QStringList schemes{"mailto", "tel", "ftp", "orvo-elsewhere"};

    HostPrograms()
    {
        for (const QString &scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~HostPrograms() override
    {
        for (const QString &scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class WebEngineTest : public QObject
{
    Q_OBJECT

public:
    explicit WebEngineTest(ChromiumRuntime &runtime) : m_runtime(runtime) {}

private:
    ChromiumRuntime &m_runtime;
    QTemporaryDir m_dir;
    SystemClock m_clock;
    HostDisk m_disk;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<BrowserServices> m_services;
    std::unique_ptr<LoopbackHttpServer> m_server;
    QQuickWindow m_window;
    QQuickItem m_pageArea;
    QList<std::pair<QList<ORVOChromiumMenuItem>, std::function<void(qint64)>>> m_menus;
    // Whether the cue page's server says go.
    bool m_cue = false;
    // Visits of each kind of trapping page.
    QHash<QString, int> m_trapVisits;

    ExplorerModel &model() { return *m_services->mainModel(); }

    QUrl page(const QByteArray &path) const { return QUrl(QString::fromLatin1(m_server->origin() + path)); }

    QString lastRequests(int count) const
    {
        QStringList targets;
        for (const LoopbackHttpServer::Request &r : m_server->log())
            targets.append(QString::fromLatin1(r.target));
        return targets.mid(std::max<qsizetype>(0, targets.size() - count)).join(QLatin1Char(' '));
    }

    int requestsFor(const QByteArray &path) const
    {
        int count = 0;
        for (const LoopbackHttpServer::Request &r : m_server->log())
            count += r.target == path ? 1 : 0;
        return count;
    }

    // Shows the tab's page in the page area, in place of the one shown before, as the Explorer
    // window does.
    void show(BrowserTab *tab)
    {
        for (QQuickItem *child : m_pageArea.childItems())
            child->setParentItem(nullptr);
        QQuickItem *view = tab->pageView();
        view->setParentItem(&m_pageArea);
        view->setPosition(QPointF(0, 0));
        view->setSize(QSizeF(800, 600));
        model().select(tab);
    }

    BrowserTab *openTab(const QByteArray &path)
    {
        BrowserTab *tab = model().newTab(std::nullopt, nullptr, true, nullptr);
        show(tab);
        tab->load(page(path));
        return tab;
    }

    static bool finished(BrowserTab *tab) { return !tab->isLoading() && !tab->showsFavorites(); }

    // The text of the question the tab shows, empty while it shows none.
    static QString asked(BrowserTab *tab)
    {
        return tab->dialog()->hasRequest() ? tab->dialog()->message() : QString();
    }

    // Clicks the page until it has taken the click: a page just loaded drops input until its
    // renderer catches up. Each click has a second to be taken before the next, so a slow page
    // is not sent a burst of them.
    void clickPageUntil(const std::function<bool()> &taken, Qt::MouseButton button = Qt::LeftButton,
                        QPoint at = {100, 100})
    {
        const QDeadlineTimer deadline(OrvoTest::kWaitMs);
        bool done = taken();
        while (!done && !deadline.hasExpired()) {
            QTest::mouseClick(&m_window, button, {}, at);
            done = QTest::qWaitFor(taken, 1000);
        }
        QVERIFY(done);
    }

    // The page's web view, inside the engine's item inside the page's item.
    static QQuickItem *webView(BrowserTab *tab)
    {
        QQuickItem *item = tab->pageView();
        for (int level = 0; item && level < 2; ++level) {
            const QList<QQuickItem *> children = item->childItems();
            item = children.isEmpty() ? nullptr : children.first();
        }
        return item;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_runtime.bridge(), "no engine installation");
        const QString importError = importEngineModule();
        QVERIFY2(importError.isEmpty(), qPrintable(importError));
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->fallback([this](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Answer response;
            response.contentType = "text/html";
            const QByteArray path = request.target.split('?').first();
            if (path == "/a")
                response.body = kPageA;
            else if (path == "/b")
                response.body = kPageB;
            else if (path == "/popup")
                response.body = kPopupPage;
            else if (path == "/script-popup")
                response.body = kScriptPopupPage;
            else if (path == "/resources")
                response.body = kResourcesPage;
            else if (path == "/timer")
                response.body = kTimerPage;
            else if (path == "/cookie-set") {
                response.headers << std::pair<QByteArray, QByteArray>("Set-Cookie", "visit=private; Path=/");
                response.body = "<html><head><title>set</title></head></html>";
            } else if (path == "/cookie-check") {
                const bool has = request.headers.value("cookie").contains("visit=");
                response.body = "<html><head><title>" + QByteArray(has ? "cookie" : "none") + "</title></head></html>";
            } else if (path == "/report") {
                response.contentType = "application/octet-stream";
                response.headers = {{"Content-Disposition", "attachment; filename=\"../report.txt\""}};
                response.body = "report body";
            } else if (path == "/questions") {
                response.body = kQuestionsPage;
            } else if (path == "/leave") {
                response.body = kLeavePage;
            } else if (path == "/features") {
                response.body = kFeaturesPage;
            } else if (path == "/upload") {
                response.body = kUploadPage;
            } else if (path == "/link") {
                response.body = kLinkPage;
            } else if (path == "/late-link") {
                response.body = kLateLinkPage;
            } else if (path == "/auto") {
                response.body = kAutoDownloadPage;
            } else if (path == "/stream") {
                response.body = kStreamPage;
            } else if (path == "/muted-video") {
                response.body = kMutedVideoPage;
            } else if (path == "/alert-loop") {
                response.body = kAlertLoopPage;
            } else if (path == "/trap") {
                const QString kind = request.queryValue("kind");
                response.body = trapPage(kind, ++m_trapVisits[kind]);
            } else if (path == "/ask-while-loading") {
                response.body = kAskWhileLoadingPage;
            } else if (path == "/download-while-loading") {
                response.body = kDownloadWhileLoadingPage;
            } else if (path == "/download-on-cue") {
                response.body = kDownloadOnCuePage;
            } else if (path == "/cue") {
                response.contentType = "text/plain";
                response.body = m_cue ? "go" : "wait";
            } else if (path == "/never") {
                response.hold = true;
            } else if (path == "/empty") {
                response.status = 204;
            } else if (path == "/hand-over") {
                response.body = handOverPage(request.queryValue("to").toUtf8(), request.queryValue("by") == "script");
            } else if (path == "/icon") {
                response.body = kIconPage;
            } else if (path == "/big-icon") {
                response.contentType = "image/png";
                response.zeros = qint64(64) * 1024 * 1024;
            } else if (path == "/session-cookie") {
                response.headers << std::pair<QByteArray, QByteArray>("Set-Cookie", "orvoSessionVisit=kept; Path=/");
                response.body = "<html><head><title>session</title></head></html>";
            } else if (path == "/events") {
                response.contentType = "text/event-stream";
                response.body = "data: open\n\n";
                response.noLength = true;
                response.keepOpen = true;
            } else if (path == "/login") {
                response.status = 401;
                response.headers << std::pair<QByteArray, QByteArray>("WWW-Authenticate", "Basic realm=\"loopback\"");
                response.body = "<html><head><title>denied</title></head></html>";
            } else if (path == "/long") {
                response.contentType = "application/octet-stream";
                response.headers = {{"Content-Disposition", "attachment; filename=\"" + QByteArray(250, 'n') + ".txt\""}};
                response.body = "long body";
            } else if (path == "/huge") {
                response.contentType = "application/octet-stream";
                response.headers = {{"Content-Disposition", "attachment; filename=\"huge.bin\""}};
                response.zeros = qint64(10) * 1024 * 1024 * 1024;
            } else {
                response.status = 404;
                response.body = "<html><head><title>missing</title></head></html>";
            }
            return response;
        });
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath("defaults.json"), m_clock);
        m_runtime.setStartParameters(m_dir.filePath("Chromium"), [] { return QStringList{"en-GB", "en"}; });
        m_services = std::make_unique<BrowserServices>(BrowserServices::Setup{
            *m_defaults, m_clock, m_disk, &m_runtime, m_dir.filePath("ExplorerHistory.json"),
            [](std::function<void()> job) { job(); },
            [this](const QList<ORVOChromiumMenuItem> &items, QPointF, std::function<void(qint64)> pick,
                   std::function<void()>) { m_menus.append({items, std::move(pick)}); },
            ExplorerUpdate::Setup{}, AppPaths::sandboxRoot().toLocalFile(), AppPaths::downloads().toLocalFile()});
        model().setWindowVisible(true);
        m_window.resize(800, 600);
        m_pageArea.setParentItem(m_window.contentItem());
        m_pageArea.setSize(QSizeF(800, 600));
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window, OrvoTest::kWaitMs));
    }

    // What earlier runs left in the profile root, met by the engine's start at the first page.
    void theStartClearsOnlyWhatIsStaleAndNeverThroughALink()
    {
        const auto write = [](const QString &path, const QByteArray &bytes) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        const QString root = m_dir.filePath("Chromium");
        const QString old = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        const QString aside = ".removed-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        QVERIFY(QDir().mkpath(root + '/' + old));
        QVERIFY(write(root + '/' + old + "/Cookies", "session"));
        // The name of the profile in use did not survive.
        QVERIFY(write(root + "/CurrentProfile", ""));
        // A link named like a profile's remains, to a folder of someone else's.
        QVERIFY(QDir().mkpath(m_dir.filePath("elsewhere")));
        QVERIFY(write(m_dir.filePath("elsewhere/keep.txt"), "mine"));
        QVERIFY(QFile::link(m_dir.filePath("elsewhere"), root + '/' + aside));

        BrowserTab *tab = openTab("/a");
        QTRY_VERIFY_WITH_TIMEOUT(finished(tab), 30000);
        QTRY_VERIFY(!QFileInfo(root + '/' + aside).isSymLink());
        QVERIFY(QFile::exists(m_dir.filePath("elsewhere/keep.txt")));
        const QString current = QString::fromUtf8([&] {
            QFile f(root + "/CurrentProfile");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        QVERIFY(!QUuid(current).isNull());
        QVERIFY(current != old);
        QFile kept(root + "/Kept-" + old + "/Cookies");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("session"));
    }

    void loadsNavigatesAndGoesBackAndForward()
    {
        BrowserTab *tab = openTab("/a");
        QVERIFY(tab->showsFavorites());
        QTRY_VERIFY_WITH_TIMEOUT(finished(tab), 30000);
        QVERIFY(m_runtime.started());
        QCOMPARE(tab->title(), QStringLiteral("A"));
        QCOMPARE(tab->address(), page("/a").toString());
        tab->load(page("/b"));
        // A visit is recorded when its page finishes; going back before that would abort it, as
        // it does for a user who leaves a page still loading.
        QTRY_VERIFY(tab->title() == QStringLiteral("B") && finished(tab));
        QTRY_VERIFY(tab->canGoBack());
        tab->back();
        QTRY_COMPARE(tab->title(), QStringLiteral("A"));
        QTRY_VERIFY(tab->canGoForward());
        tab->forward();
        QTRY_COMPARE(tab->title(), QStringLiteral("B"));
        QTRY_VERIFY(!tab->isLoading());
        // Both pages were visited. (Titles are the history's own test; when a title lands relative
        // to the visit depends on how busy the engine is.)
        const auto visited = [this] {
            QStringList seen;
            for (const HistoryEntry &entry : m_services->history().entries())
                seen.append(entry.url);
            return seen;
        };
        QTRY_VERIFY2(visited().contains(page("/a").toString(QUrl::FullyEncoded))
                && visited().contains(page("/b").toString(QUrl::FullyEncoded)),
            qPrintable(visited().join(u' ')));
        // A server's error page still finished.
        tab->load(page("/nothing-here"));
        QTRY_COMPARE(tab->title(), QStringLiteral("missing"));
        QVERIFY(!tab->hasFailed());
    }

    void findsTextAndTakesASnapshot()
    {
        BrowserTab *tab = openTab("/a");
        QTRY_VERIFY(finished(tab));
        model().find()->setText("needle");
        model().find()->search(false);
        QTRY_COMPARE(model().find()->found(), std::optional<bool>(true));
        model().find()->setText("haystack");
        model().find()->search(false);
        QTRY_COMPARE(model().find()->found(), std::optional<bool>(false));
        tab->snapshots().take();
        QTRY_VERIFY(!tab->snapshots().current().isNull());
        QCOMPARE(tab->snapshots().current().size(), QSize(800, 600));

        // Every picture taken is let go once stored: 40 more at about 2 MB each leave no trace.
        QSignalSpy stored(&tab->snapshots(), &TabSnapshots::changed);
        const qint64 before = OrvoTest::residentKiB();
        for (int i = 1; i <= 40; ++i) {
            tab->snapshots().take();
            QTRY_COMPARE(stored.count(), i);
        }
        QCoreApplication::processEvents();
#ifdef __SANITIZE_ADDRESS__
        // The address sanitizer holds freed memory back for a while, so the process keeps it.
        Q_UNUSED(before);
#else
        const qint64 grown = OrvoTest::residentKiB() - before;
        QVERIFY2(grown < 25 * 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
#endif
    }

    void popUpsNeedAGestureWhileBlocked()
    {
        BrowserTab *scripted = openTab("/script-popup");
        QTRY_VERIFY(finished(scripted));
        const int tabs = model().tabCount();
        // The script's window.open ran without a gesture: refused.
        QTRY_COMPARE(requestsFor("/script-popup"), 1);
        OrvoTest::expectNothingFor(300);
        QCOMPARE(model().tabCount(), tabs);

        BrowserTab *opener = openTab("/popup");
        QTRY_VERIFY(finished(opener));
        clickPageUntil([&] { return model().tabCount() >= tabs + 2; });
        BrowserTab *popup = model().selectedTab();
        QVERIFY(popup != opener);
        show(popup);
        QTRY_COMPARE(popup->title(), QStringLiteral("B"));
    }

    void aContextMenuRunsTheChosenCommandOnce()
    {
        BrowserTab *tab = openTab("/b");
        QTRY_VERIFY(finished(tab));
        const int loadsBefore = requestsFor("/b");
        m_menus.clear();
        clickPageUntil([&] { return !m_menus.isEmpty(); }, Qt::RightButton, {300, 300});
        const auto [items, pick] = m_menus.first();
        const auto reload = std::find_if(items.begin(), items.end(),
                                         [](const ORVOChromiumMenuItem &i) { return i.title == "Reload"; });
        QVERIFY(reload != items.end());
        pick(reload->tag);
        QTRY_COMPARE(requestsFor("/b"), loadsBefore + 1);
        QTRY_VERIFY(!tab->isLoading());
        // A second answer to the same menu does nothing.
        pick(reload->tag);
        OrvoTest::expectNothingFor(300);
        QCOMPARE(requestsFor("/b"), loadsBefore + 1);
    }

    void downloadsFinishAndACancelledOneLeavesNoFile()
    {
        DownloadsManager &downloads = m_services->downloads();
        const QString folder = m_services->prefs().downloadFolderPath();
        BrowserTab *tab = openTab("/a");
        QTRY_VERIFY(finished(tab));
        tab->load(page("/report"));
        QTRY_VERIFY(downloads.count() == 1 && downloads.items().first()->state() == DownloadItem::State::finished);
        DownloadItem *report = downloads.items().first();
        // An address whose answer is a download leaves the tab on its page, loading nothing.
        QTRY_VERIFY(!tab->isLoading());
        QCOMPARE(tab->title(), QStringLiteral("A"));
        QCOMPARE(report->filename(), QStringLiteral("-report.txt"));
        QFile file(report->destination().toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("report body"));
        QCOMPARE(QFileInfo(file).absolutePath(), folder);

        tab->load(page("/huge"));
        QTRY_VERIFY_WITH_TIMEOUT(downloads.count() == 2 && downloads.items().first()->receivedBytes() > 8 * 1024 * 1024, 30000);
        DownloadItem *huge = downloads.items().first();
        QCOMPARE(huge->totalBytes(), qint64(10) * 1024 * 1024 * 1024);
        // Nothing bears the name before the file is complete.
        QVERIFY(!QFileInfo::exists(huge->destination().toLocalFile()));
        downloads.cancel(huge);
        QCOMPARE(huge->state(), DownloadItem::State::cancelled);
        // The engine stops at its next report and removes what it wrote.
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"-report.txt"});
    }

    // A name as long as a file name may be still makes a file: the engine's own temporary name
    // never has to fit beside it.
    void aDownloadWithTheLongestNameFinishes()
    {
        DownloadsManager &downloads = m_services->downloads();
        BrowserTab *tab = openTab("/a");
        QTRY_VERIFY(finished(tab));
        const int before = downloads.count();
        tab->load(page("/long"));
        QTRY_VERIFY(downloads.count() == before + 1
                        && downloads.items().first()->state() != DownloadItem::State::downloading);
        DownloadItem *item = downloads.items().first();
        QCOMPARE(item->state(), DownloadItem::State::finished);
        QCOMPARE(item->filename(), QString(250, 'n') + ".txt");
        QFile file(item->destination().toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("long body"));
    }

    // The connection of a download drops after its page has gone: the engine comes back for the
    // same download to resume it, with no page to name, and the download goes on from there.
    void aDownloadOutlivesItsPageAndItsConnection_data()
    {
        QTest::addColumn<bool>("closeTab");
        QTest::newRow("tab closed") << true;
        QTest::newRow("tab moved on") << false;
    }

    void aDownloadOutlivesItsPageAndItsConnection()
    {
        QFETCH(bool, closeTab);
        const QString path = closeTab ? "/resumed-closed" : "/resumed-left";
        const QByteArray whole = QByteArray("first part, ") + QByteArray(100, 'r');
        LoopbackHttpServer::Answer started{200, whole.left(11)};
        started.contentType = "application/octet-stream";
        started.headers = {{"Content-Disposition", "attachment; filename=\"resumed.txt\""}};
        started.missingBytes = whole.size() - 11;
        started.keepOpen = true;
        LoopbackHttpServer::Answer again = started;
        again.body = whole;
        again.missingBytes = 0;
        again.keepOpen = false;
        m_server->script(path, {started, again});

        DownloadsManager &downloads = m_services->downloads();
        BrowserTab *tab = openTab("/a");
        QTRY_VERIFY(finished(tab));
        const int before = downloads.count();
        tab->load(page(path.toLatin1()));
        QTRY_VERIFY(downloads.count() == before + 1 && downloads.items().first()->receivedBytes() == 11);
        DownloadItem *item = downloads.items().first();
        if (closeTab) {
            const QPointer<QQuickItem> view = webView(tab);
            model().close(tab);
            QTRY_VERIFY(!view);
        } else {
            tab->load(page("/b"));
            QTRY_COMPARE(tab->title(), QStringLiteral("B"));
        }
        m_server->cut(path);
        QTRY_COMPARE_WITH_TIMEOUT(item->state(), DownloadItem::State::finished, 30000);
        QFile file(item->destination().toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), whole);
    }

    // The answer to a download link comes only after its tab has closed: the download has no page
    // to name or to ask in, and is refused, leaving no row and no file.
    void aDownloadThatBeginsAfterItsTabClosedHasNoPage()
    {
        LoopbackHttpServer::Answer late{200, "late body"};
        late.contentType = "application/octet-stream";
        late.headers = {{"Content-Disposition", "attachment; filename=\"late.txt\""}};
        late.hold = true;
        m_server->answer("/late", late);
        DownloadsManager &downloads = m_services->downloads();
        const QString folder = m_services->prefs().downloadFolderPath();
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        const int count = downloads.count();
        BrowserTab *tab = openTab("/late-link");
        QTRY_VERIFY(finished(tab));
        ORVOChromiumDownloadDelegate *program = m_runtime.engine()->downloadDelegate();
        NotedDownloads noted(program);
        m_runtime.setDownloadDelegate(&noted);
        const auto restore = qScopeGuard([&] { m_runtime.setDownloadDelegate(program); });
        clickPageUntil([&] { return requestsFor("/late") > 0; });
        const QPointer<QQuickItem> view = webView(tab);
        model().close(tab);
        QTRY_VERIFY(!view);
        m_server->release("/late");
        QTRY_COMPARE(noted.begun.size(), 1);
        QCOMPARE(noted.begun.first().name, QStringLiteral("late.txt"));
        QVERIFY(!noted.begun.first().page);
        QCOMPARE(downloads.count(), count);
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), files);
    }

    // A download whose connection is reset, or drops and gets nowhere when the engine resumes it,
    // fails instead of staying in the list for ever, and leaves no file behind.
    void aDownloadThatStopsFails_data()
    {
        QTest::addColumn<bool>("reset");
        QTest::newRow("reset") << true;
        QTest::newRow("dropped") << false;
    }

    void aDownloadThatStopsFails()
    {
        QFETCH(bool, reset);
        const QString path = reset ? "/stops-reset" : "/stops-dropped";
        LoopbackHttpServer::Answer started{200, QByteArray(64 * 1024, 's')};
        started.contentType = "application/octet-stream";
        started.headers = {{"Content-Disposition", "attachment; filename=\"stops.bin\""}};
        started.missingBytes = 200 * 1024 * 1024;
        started.keepOpen = true;
        m_server->answer(path, started);
        DownloadsManager &downloads = m_services->downloads();
        const QString folder = m_services->prefs().downloadFolderPath();
        BrowserTab *tab = openTab("/a");
        QTRY_VERIFY(finished(tab));
        const int before = downloads.count();
        tab->load(page(path.toLatin1()));
        QTRY_VERIFY(downloads.count() == before + 1 && downloads.items().first()->receivedBytes() == 64 * 1024);
        DownloadItem *item = downloads.items().first();
        if (reset)
            m_server->reset(path);
        else
            m_server->cut(path);
        QTRY_COMPARE_WITH_TIMEOUT(item->state(), DownloadItem::State::failed, 90000);
        QCOMPARE(item->failureMessage(), QStringLiteral("Download failed"));
        const auto partials = [&] {
            const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            return std::count_if(names.cbegin(), names.cend(), &DownloadsManager::isPartialName);
        };
        QTRY_COMPARE(partials(), 0);
    }

    // A download the user clicked goes on by itself; one the page starts on its own waits for the
    // user's answer in its tab.
    void aDownloadWithoutAGestureIsAsked()
    {
        DownloadsManager &downloads = m_services->downloads();
        BrowserTab *tab = openTab("/link");
        QTRY_VERIFY(finished(tab));
        int count = downloads.count();
        clickPageUntil([&] { return downloads.count() > count; });
        QTRY_VERIFY(downloads.count() == count + 1
                        && downloads.items().first()->state() == DownloadItem::State::finished);
        QVERIFY(!tab->dialog()->hasRequest());

        count = downloads.count();
        BrowserTab *automatic = openTab("/auto");
        QTRY_VERIFY(automatic->dialog()->hasRequest());
        QCOMPARE(automatic->dialog()->title(), QStringLiteral("Download “one.txt”?"));
        QCOMPARE(downloads.count(), count);
        automatic->dialog()->answer(true);
        QTRY_VERIFY(downloads.count() == count + 1
                        && downloads.items().first()->state() == DownloadItem::State::finished);
        QCOMPARE(downloads.items().first()->filename(), QStringLiteral("one.txt"));
        QVERIFY(!automatic->dialog()->hasRequest());
        QCOMPARE(downloads.count(), count + 1);
    }

    // An address the user asked for lets its own download through, not one the new page starts
    // while it loads.
    void aNewPagesOwnDownloadIsAsked()
    {
        DownloadsManager &downloads = m_services->downloads();
        const int count = downloads.count();
        BrowserTab *tab = openTab("/download-while-loading");
        QTRY_VERIFY(tab->dialog()->hasRequest());
        QCOMPARE(tab->dialog()->title(), QStringLiteral("Download “early.txt”?"));
        QCOMPARE(downloads.count(), count);
        tab->dialog()->answer(false);
        model().close(tab);
    }

    // Stopping a load, or a load that ends with no page (an empty answer), leaves the page that
    // stays without a gesture: a download it starts later is asked.
    void aLoadThatEndsWithoutAPageLeavesNoGesture_data()
    {
        QTest::addColumn<bool>("stopped");
        QTest::newRow("stopped") << true;
        QTest::newRow("empty answer") << false;
    }

    void aLoadThatEndsWithoutAPageLeavesNoGesture()
    {
        QFETCH(bool, stopped);
        m_cue = false;
        DownloadsManager &downloads = m_services->downloads();
        const int count = downloads.count();
        BrowserTab *tab = openTab("/download-on-cue");
        QTRY_VERIFY(finished(tab));
        if (stopped) {
            // Stopped once its request is with the server (earlier tests asked for it too).
            const int asked = requestsFor("/never");
            tab->load(page("/never"));
            QTRY_VERIFY(requestsFor("/never") > asked);
            tab->stop();
        } else {
            tab->load(page("/empty"));
        }
        QTRY_VERIFY(!tab->isLoading());
        m_cue = true;
        // Says, when it fails, whether the page still asks for its cue and whether it took it.
        QTRY_VERIFY2(tab->dialog()->hasRequest(),
                     qPrintable(QStringLiteral("title \"%1\", %2 cue requests, %3 downloads, loading %4; last requests %5")
                                    .arg(tab->title()).arg(requestsFor("/cue")).arg(downloads.count())
                                    .arg(tab->isLoading()).arg(lastRequests(8))));
        QCOMPARE(tab->dialog()->title(), QStringLiteral("Download “cued.txt”?"));
        QCOMPARE(downloads.count(), count);
        tab->dialog()->answer(false);
        model().close(tab);
    }

    void aPagesQuestionsAreAskedInItsTab()
    {
        BrowserTab *tab = openTab("/questions");
        QTRY_COMPARE(asked(tab), QStringLiteral("hello"));
        QCOMPARE(tab->dialog()->title(), page("/").host() + ':' + QString::number(page("/").port()) + " says");
        QVERIFY(!tab->dialog()->cancellable());
        tab->dialog()->answer(true);
        QTRY_COMPARE(asked(tab), QStringLiteral("sure?"));
        tab->dialog()->answer(true);
        QTRY_COMPARE(asked(tab), QStringLiteral("name?"));
        QCOMPARE(tab->dialog()->card().value("field").toString(), QStringLiteral("start"));
        tab->dialog()->answer(true, QStringLiteral("typed"));
        QTRY_COMPARE(tab->title(), QStringLiteral("c:true p:typed"));

        tab->reload();
        QTRY_COMPARE(asked(tab), QStringLiteral("hello"));
        tab->dialog()->answer(true);
        QTRY_COMPARE(asked(tab), QStringLiteral("sure?"));
        tab->dialog()->answer(false);
        QTRY_COMPARE(asked(tab), QStringLiteral("name?"));
        tab->dialog()->answer(false);
        QTRY_COMPARE(tab->title(), QStringLiteral("c:false p:null"));
    }

    // The new page of an address the user asked for may ask as it loads.
    void aNewPageAsksWhileItLoads()
    {
        BrowserTab *tab = openTab("/ask-while-loading");
        QTRY_COMPARE(asked(tab), QStringLiteral("while loading?"));
        tab->dialog()->answer(true);
        QTRY_COMPARE(tab->title(), QStringLiteral("c:true"));
        model().close(tab);
    }

    // A page that asks again and again, runs a script that never ends or opens window after window
    // gives way to the user's navigation: a reload, going back and another address of its own site
    // all load. One asks only after its first question was answered; the others hold their
    // renderer from the start.
    void aPageThatHoldsItsRendererGivesWay_data()
    {
        QTest::addColumn<QString>("trap");
        QTest::addColumn<QString>("move");
        for (const QString move : {"reload", "back", "same site"}) {
            for (const QString trap : {"answered", "asking", "spinning", "opening"})
                QTest::addRow("%s, %s", qPrintable(trap), qPrintable(move)) << trap << move;
        }
    }

    void aPageThatHoldsItsRendererGivesWay()
    {
        QFETCH(QString, trap);
        QFETCH(QString, move);
        BrowserTab *tab = openTab("/b");
        QTRY_VERIFY(finished(tab));
        const QByteArray path = trap == "answered" ? QByteArray("/alert-loop") : "/trap?kind=" + trap.toLatin1();
        // Whether the page holds its renderer now, on its visit.
        const auto trapped = [&](int visit) {
            if (trap == "answered")
                return asked(tab) == QStringLiteral("round 1");
            const bool titled = tab->title() == trap + ' ' + QString::number(visit);
            return trap == "asking" ? titled && asked(tab) == QStringLiteral("again") : titled;
        };
        const auto visits = [&] { return trap == "answered" ? requestsFor(path) : m_trapVisits.value(trap); };
        // Says, when it fails, where the page is.
        const auto where = [&] {
            return QStringLiteral("title \"%1\", asked \"%2\", %3 visits, loading %4").arg(tab->title(), asked(tab))
                .arg(requestsFor(path)).arg(tab->isLoading());
        };
        const int before = requestsFor(path);
        tab->load(page(path));
        QTRY_VERIFY2_WITH_TIMEOUT(requestsFor(path) > before && trapped(visits()), qPrintable(where()), 30000);
        if (trap == "answered") {
            tab->dialog()->answer(true);
            QTRY_COMPARE(asked(tab), QStringLiteral("round 2"));
        }
        if (move == "reload") {
            // The page that held its renderer may have had the reload's answer already.
            const int visit = visits();
            tab->reload();
            QTRY_VERIFY2_WITH_TIMEOUT(visits() > visit && trapped(visits()), qPrintable(where()), 30000);
        } else {
            if (move == "back")
                tab->back();
            else
                tab->load(page("/b?typed"));
            QTRY_VERIFY_WITH_TIMEOUT(finished(tab) && tab->title() == QStringLiteral("B"), 30000);
            QVERIFY(!tab->dialog()->hasRequest());
        }
        QVERIFY(!tab->hasFailed());
        model().close(tab);
    }

    // Staying on a page that asks before it is left ends the loading; leaving goes on.
    void aPageThatAsksBeforeItIsLeft()
    {
        BrowserTab *tab = openTab("/leave");
        QTRY_VERIFY(finished(tab));
        // The engine asks only for a page the user has touched.
        clickPageUntil([tab] { return tab->title().startsWith(QStringLiteral("touched")); });
        tab->load(page("/b"));
        QTRY_VERIFY(tab->dialog()->hasRequest());
        QCOMPARE(tab->dialog()->title(), QStringLiteral("Leave this page?"));
        tab->dialog()->answer(false);
        QTRY_VERIFY(!tab->isLoading());
        const QString touched = tab->title();
        QVERIFY(touched.startsWith(QStringLiteral("touched")));
        QTRY_COMPARE(tab->address(), page("/leave").toString());
        // It asks again only once touched again.
        clickPageUntil([&] { return tab->title() != touched; });
        tab->load(page("/b"));
        QTRY_VERIFY(tab->dialog()->hasRequest());
        tab->dialog()->answer(true);
        QTRY_COMPARE(tab->title(), QStringLiteral("B"));
        QTRY_VERIFY(!tab->isLoading());
    }

    // Every feature a page asks for is denied, and a login is cancelled: the page goes on.
    void featuresAndLoginsAreRefused()
    {
        BrowserTab *tab = openTab("/features");
        QTRY_COMPARE(tab->title(), QStringLiteral("geo:no media:no notify:denied"));
        clickPageUntil([tab] { return tab->title().contains(QStringLiteral(" fs:")); });
        QCOMPARE(tab->title(), QStringLiteral("geo:no media:no notify:denied fs:no"));

        tab->load(page("/login"));
        QTRY_VERIFY(finished(tab) && tab->title() == QStringLiteral("denied"));
        QVERIFY(!tab->hasFailed());
    }

    // Addresses for other programs never reach the host, from a link or from a script a moment
    // after a click: the page stays, loading nothing.
    void addressesForOtherProgramsStayInTheEngine_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("byScript");
        QTest::newRow("mail link") << QByteArray("mailto:someone@example.org") << false;
        QTest::newRow("telephone link") << QByteArray("tel:+15550100") << false;
        QTest::newRow("file transfer link") << QByteArray("ftp://files.example.org/a") << false;
        QTest::newRow("unknown scheme link") << QByteArray("orvo-elsewhere:open") << false;
        QTest::newRow("script after a click") << QByteArray("tel:+15550101") << true;
    }

    void addressesForOtherProgramsStayInTheEngine()
    {
        QFETCH(QByteArray, target);
        QFETCH(bool, byScript);
        HostPrograms host;
        const QByteArray path = "/hand-over?by=" + QByteArray(byScript ? "script" : "link") + "&to="
            + QUrl::toPercentEncoding(QString::fromLatin1(target));
        BrowserTab *tab = openTab(path);
        QTRY_VERIFY(finished(tab));
        clickPageUntil([tab] { return tab->title() == QStringLiteral("tried"); });
        QTRY_VERIFY(!tab->isLoading());
        OrvoTest::expectNothingFor(300);
        QCOMPARE(host.opened, QList<QUrl>());
        QCOMPARE(tab->address(), page(path).toString());
        QVERIFY(!tab->hasFailed());
        model().close(tab);
    }

    // The system shows no page icons, so none is fetched, however large.
    void aPagesIconIsNeverFetched()
    {
        BrowserTab *tab = openTab("/icon");
        QTRY_VERIFY(finished(tab));
        tab->load(page("/b"));
        QTRY_VERIFY(finished(tab) && tab->title() == QStringLiteral("B"));
        OrvoTest::expectNothingFor(300);
        QCOMPARE(requestsFor("/big-icon"), 0);
        model().close(tab);
    }

    void aFileChooserOpensTheFilePanel()
    {
        std::optional<FileChoice> shown;
        model().setFilePanelHost({[&](FileChoice choice) { shown = std::move(choice); }, {}});
        BrowserTab *tab = openTab("/upload");
        QTRY_VERIFY(finished(tab));
        clickPageUntil([&] { return shown.has_value(); });
        model().setFilePanelHost({});
        QCOMPARE(shown->mode, FileChoice::Mode::files);
        const QString chosen = m_dir.filePath("upload.txt");
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("upload body");
        file.close();
        shown->answer({chosen});
        QTRY_COMPARE(tab->title(), QStringLiteral("upload.txt"));
    }

    // A page that asks and asks again goes with its tab, question and all.
    void aClosedTabTakesItsQuestionAlong()
    {
        BrowserTab *tab = openTab("/alert-loop");
        QTRY_COMPARE(asked(tab), QStringLiteral("round 1"));
        tab->dialog()->answer(true);
        QTRY_COMPARE(asked(tab), QStringLiteral("round 2"));
        const QPointer<QQuickItem> view = webView(tab);
        const QPointer<BrowserTab> closing = tab;
        model().close(tab);
        QTRY_VERIFY(!closing && !view);
    }

    // A page at work (an event stream open, a muted video playing) is not frozen while hidden; one
    // hidden with it that has nothing open is.
    void aPageAtWorkStaysAwakeWhileHidden_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("event stream") << QByteArray("/stream");
        QTest::newRow("muted video") << QByteArray("/muted-video");
    }

    void aPageAtWorkStaysAwakeWhileHidden()
    {
        QFETCH(QByteArray, path);
        // A hidden page's view is parked elsewhere: each is taken while its page shows.
        BrowserTab *idle = openTab("/timer");
        QTRY_VERIFY(finished(idle));
        const QPointer<QQuickItem> idleView = webView(idle);
        BrowserTab *working = openTab(path);
        QTRY_VERIFY(finished(working) && working->title().toInt() >= 5);
        const QPointer<QQuickItem> workingView = webView(working);
        show(model().newTab(std::nullopt, nullptr, true, nullptr));
        const auto frozen = [](QQuickItem *view) {
            // The view's lifecycle states: 0 active, 1 frozen, 2 discarded.
            return view && view->property("lifecycleState").toInt() == 1;
        };
        QTRY_VERIFY(frozen(idleView));
        QVERIFY(workingView && !frozen(workingView));
        // Still counting well after the other page froze.
        const int hiddenCount = working->title().toInt();
        QTRY_VERIFY(working->title().toInt() >= hiddenCount + 5);
    }

    void aBackgroundPageIsFrozenAndThawsWhenShown()
    {
        BrowserTab *timer = openTab("/timer");
        QTRY_VERIFY(finished(timer));
        QTRY_VERIFY(timer->title().toInt() >= 20);
        QQuickItem *view = webView(timer);
        QVERIFY(view);
        const qint64 pid = view->property("renderProcessPid").toLongLong();
        QVERIFY(pid > 0);
        const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
        qint64 before = OrvoTest::processTicks(pid);
        QTRY_VERIFY2(OrvoTest::processTicks(pid) - before >= ticksPerSecond / 10,
                     qPrintable(QStringLiteral("running: %1 ticks").arg(OrvoTest::processTicks(pid) - before)));

        // Another tab in front: once the hidden page is frozen, its renderer spends nothing on it.
        BrowserTab *front = model().newTab(std::nullopt, nullptr, true, nullptr);
        show(front);
        // The view's lifecycle states: 0 active, 1 frozen, 2 discarded.
        QTRY_COMPARE(view->property("lifecycleState").toInt(), 1);
        // The renderer ends what it was doing as the page froze: the first still second of three
        // counts.
        qint64 frozen = 0;
        QString frozenTitle;
        for (int second = 0; second < 3; ++second) {
            before = OrvoTest::processTicks(pid);
            frozenTitle = timer->title();
            OrvoTest::expectNothingFor(1000);
            frozen = OrvoTest::processTicks(pid) - before;
            if (frozen <= ticksPerSecond / 50 && timer->title() == frozenTitle)
                break;
        }
        QVERIFY2(frozen <= ticksPerSecond / 50, qPrintable(QStringLiteral("frozen: %1 ticks").arg(frozen)));
        QCOMPARE(timer->title(), frozenTitle);

        show(timer);
        QTRY_VERIFY(timer->title() != frozenTitle);
    }

    void aPrivateSessionsCookiesStayInIt()
    {
        auto *privateWindow = new ExplorerModel(m_services->context(), nullptr, true, m_services.get());
        BrowserTab *privateTab = privateWindow->selectedTab();
        show(privateTab);
        privateTab->load(page("/cookie-set"));
        QTRY_VERIFY(finished(privateTab) && privateTab->title() == "set");
        privateTab->load(page("/cookie-check"));
        QTRY_COMPARE(privateTab->title(), QStringLiteral("cookie"));

        BrowserTab *normal = openTab("/cookie-check");
        QTRY_COMPARE(normal->title(), QStringLiteral("none"));
        delete privateWindow;
    }

    // A private window's first address, asked for before its page can exist (the tab lies in no
    // window yet, so neither its page nor its session's profile has been made), is kept and loads
    // once the page is shown.
    void aPrivateWindowsFirstAddressWaitsForItsPage()
    {
        auto *privateWindow = new ExplorerModel(m_services->context(), nullptr, true, m_services.get());
        BrowserTab *privateTab = privateWindow->selectedTab();
        privateTab->load(page("/b?first"));
        QVERIFY(privateTab->isLoading());
        QCoreApplication::processEvents();
        QCOMPARE(requestsFor("/b?first"), 0);
        show(privateTab);
        QTRY_VERIFY(finished(privateTab) && privateTab->title() == "B");
        QCOMPARE(requestsFor("/b?first"), 1);
        delete privateWindow;
    }

    void clearingWebsiteDataMovesToAFreshProfile()
    {
        BrowserTab *tab = openTab("/cookie-set");
        QTRY_VERIFY(finished(tab) && tab->title() == "set");
        tab->load(page("/cookie-check"));
        QTRY_COMPARE(tab->title(), QStringLiteral("cookie"));
        const QString root = m_dir.filePath("Chromium");
        const QString oldProfile = QString::fromUtf8([&] {
            QFile f(root + "/CurrentProfile");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        QSignalSpy cleared(m_services.get(), &BrowserServices::websiteDataCleared);
        // A page whose first address is still opening keeps it through the rotation.
        BrowserTab *opening = openTab("/b");
        m_services->clearWebsiteData();
        QTRY_COMPARE_WITH_TIMEOUT(cleared.count(), 1, 30000);
        QCOMPARE(cleared.first().first().toBool(), true);
        // Nothing of the old profile is left: no file, and no folder once its removal landed.
        QDirIterator left(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (left.hasNext()) {
            const QString path = left.next();
            QVERIFY2(!path.contains(oldProfile), qPrintable(path));
        }
        QTRY_COMPARE(opening->title(), QStringLiteral("B"));
        // The other page came back in the new profile, without the cookie.
        show(tab);
        QTRY_VERIFY(requestsFor("/cookie-check") >= 2 && finished(tab));
        tab->reload();
        QTRY_COMPARE(tab->title(), QStringLiteral("none"));

        // A new profile name that cannot be written clears nothing, and says so.
        const QByteArray active = [&] {
            QFile f(root + "/CurrentProfile");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        QVERIFY(QFile::remove(root + "/CurrentProfile"));
        QVERIFY(QDir().mkdir(root + "/CurrentProfile"));
        m_services->clearWebsiteData();
        QTRY_COMPARE(cleared.count(), 2);
        QCOMPARE(cleared.last().first().toBool(), false);
        QCOMPARE(tab->title(), QStringLiteral("none"));
        // The name comes back for the next start.
        QVERIFY(QDir().rmdir(root + "/CurrentProfile"));
        QFile name(root + "/CurrentProfile");
        QVERIFY(name.open(QIODevice::WriteOnly) && name.write(active) == active.size());
    }

    // The program's own files never reach a page: neither loaded into the tab directly nor pulled
    // in by a page.
    void theProgramsOwnFilesNeverReachAPage()
    {
        BrowserTab *tab = openTab("/resources");
        QTRY_VERIFY_WITH_TIMEOUT(finished(tab), 30000);
        QTRY_COMPARE(tab->title(), QStringLiteral("fetch refused,script refused"));
        tab->engine().load(QUrl(QStringLiteral("qrc:/Webdeck/PageView.qml")));
        QTRY_VERIFY(tab->hasFailed());
        model().close(tab);
    }

    void switchesFromOutsideNeverReachTheEngine()
    {
        // The environment asked for debugging ports before the engine started.
        for (const quint16 port : {debuggingPort(0), debuggingPort(1)}) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            QVERIFY(!socket.waitForConnected(2000));
        }
    }

    // The normal profile keeps a session's cookies for the next start: the engine, started again
    // in a process of its own on the same profiles, sends the cookie along. Last, as it ends the
    // engine.
    void sessionCookiesOutliveTheEngine()
    {
        BrowserTab *tab = openTab("/session-cookie");
        QTRY_VERIFY(finished(tab) && tab->title() == QStringLiteral("session"));
        bool done = false;
        m_runtime.shutdown([&] { done = true; });
        QTRY_VERIFY(done);
        QProcess next;
        next.setProgram(QCoreApplication::applicationFilePath());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kNextStart, m_dir.filePath("Chromium"));
        next.setProcessEnvironment(environment);
        next.start();
        QVERIFY(next.waitForFinished(120000));
        QVERIFY2(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0, next.readAllStandardError().right(3000).constData());
        QCOMPARE(QString::fromUtf8(next.readAllStandardOutput()).trimmed(), QStringLiteral("orvoSessionVisit=kept"));
    }

    // The engine's start and a page whose https address fails as such pages do leave the
    // terminal quiet; a real error still reaches it.
    void theTerminalGetsOnlyRealErrors()
    {
        QProcess next;
        next.setProgram(QCoreApplication::applicationFilePath());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kNextStart, m_dir.filePath("Quiet"));
        // The engine's note of a sandbox left off is due, whoever runs the test.
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        environment.remove("QT_LOGGING_RULES");
        next.setProcessEnvironment(environment);
        next.start();
        QVERIFY(next.waitForFinished(120000));
        const QString terminal = QString::fromUtf8(next.readAllStandardError());
        QVERIFY2(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0, qPrintable(terminal.right(3000)));
        QVERIFY2(terminal.contains(QLatin1String(kRealError)), qPrintable(terminal));
        for (const char *chatter : {"qt.webenginecontext", "Sandboxing disabled", ":ERROR:", "handshake failed", "orvo.engine",
                                  "You should not use it as a QML type"})
            QVERIFY2(!terminal.contains(QLatin1String(chatter)), qPrintable(terminal));
    }

    void cleanupTestCase()
    {
        bool done = false;
        m_runtime.shutdown([&] { done = true; });
        QTRY_VERIFY(done);
        m_services.reset();
    }
};

// The program's next start, as far as cookies and the terminal go: the engine starts on the
// profile root a test left, and prints the cookies a page of the loopback host was sent; then an
// https address whose server does not speak it fails, and the process warns of a real error.
int startAgain(int argc, char **argv, const QString &profileRoot)
{
    ChromiumRuntime runtime({QString(), QStringLiteral(ORVO_ENGINE_FRAMEWORKS), QByteArray()});
    QGuiApplication app(argc, argv);
    LoopbackHttpServer server;
    server.fallback([](const LoopbackHttpServer::Request &request) {
        LoopbackHttpServer::Answer answer{200, "<html><head><title>sent:" + request.headers.value("cookie") + "</title></head></html>"};
        answer.contentType = "text/html";
        return answer;
    });
    runtime.setStartParameters(profileRoot, [] { return QStringList{"en"}; });
    const std::unique_ptr<ORVOChromiumPage> page(runtime.bridge()->makePageForPrivateSession(QString()));
    QQuickWindow window;
    window.resize(400, 300);
    page->view()->setParentItem(window.contentItem());
    page->view()->setSize(QSizeF(400, 300));
    window.show();
    if (!runtime.start())
        return 1;
    page->loadURL(server.url("/cookies"));
    const bool loaded = QTest::qWaitFor([&] { return page->title().startsWith(QStringLiteral("sent:")); }, 60000);
    std::fputs(qPrintable(page->title().mid(5) + u'\n'), stdout);
    QTcpServer plain;
    plain.listen(QHostAddress::LocalHost);
    bool refused = false;
    QObject::connect(&plain, &QTcpServer::newConnection, &plain, [&] {
        while (QTcpSocket *socket = plain.nextPendingConnection()) {
            socket->write("HTTP/1.1 400 Not TLS\r\n\r\n");
            socket->disconnectFromHost();
            refused = true;
        }
    });
    page->loadURL(QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(plain.serverPort())));
    const bool failed = QTest::qWaitFor([&] { return refused && !page->isLoading(); }, 60000);
    qWarning("%s", kRealError);
    bool ended = false;
    runtime.shutdown([&] { ended = true; });
    return QTest::qWaitFor([&] { return ended; }, OrvoTest::kWaitMs) && loaded && failed ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (const QString root = qEnvironmentVariable(kNextStart); !root.isEmpty())
        return startAgain(argc, argv, root);
    // As root the engine starts only without its sandbox, which the program decides itself.
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray::number(debuggingPort(0)));
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--remote-debugging-port=" + QByteArray::number(debuggingPort(1)));
    return OrvoTest::runWithEngine<WebEngineTest>(argc, argv);
}

#include "tst_webengine.moc"
