// The Downloads panel and button over the real engine: downloads from a loopback server land in
// the download folder and show in the panel while they run and once they have ended.

#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"

#include "LoopbackHttpServer.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "EngineModule.h"
#include "EngineTestMain.h"
#include "TestServices.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// onClose only counts, so the panel stays on screen after it asks to be closed. That lets the test
// go on to click Stop and Clear in the same panel after Show in File.
const char kScene[] = R"(
import QtQuick
import OrvoOS
Window {
    id: window
    width: 800
    height: 600
    visible: true
    property int closes: 0
    property bool panelOpen: true
    DownloadsButton {
        objectName: "downloadsButton"
        x: 700
        y: 10
        isOpen: window.panelOpen
    }
    DownloadsPanel {
        x: 480
        y: 50
        width: implicitWidth
        height: implicitHeight
        onClose: window.closes += 1
    }
}
)";

using SceneQuery::centreOf;

} // namespace

// The tests share one server, one browser and one scene, set up in initTestCase. Qt Test runs the
// slots in the order they are declared, and anEmptyList has to stay first because it needs a list
// that nothing has been downloaded into.
class DownloadsPanelSceneTest : public QObject
{
    Q_OBJECT

public:
    explicit DownloadsPanelSceneTest(ChromiumRuntime &runtime) : m_runtime(runtime) {}

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_runtime.bridge(), "the engine library did not load");
        const QString importError = importEngineModule();
        QVERIFY2(importError.isEmpty(), qPrintable(importError));
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->fallback([](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Answer response;
            // The name tries to climb two folders up. The body is ten bytes long, which the row's
            // status text later shows.
            if (request.path == "/dotfile") {
                response.contentType = "application/octet-stream";
                response.headers = {{"Content-Disposition", "attachment; filename=\"../../.bashrc\""}};
                response.body = "echo owned";
            } else if (request.path == "/huge") {
                response.contentType = "application/octet-stream";
                response.headers = {{"Content-Disposition", "attachment; filename=\"huge.bin\""}};
                // 10 x 1024 x 1024 x 1024 = 10737418240 bytes, shown as 10.74 GB in decimal units.
                // The qint64 comes first because the product does not fit in a 32-bit int. The
                // size keeps the download running while its row is examined.
                response.zeros = qint64(10) * 1024 * 1024 * 1024;
            } else {
                response.contentType = "text/html";
                response.body = "<html><head><title>A</title></head><body>a</body></html>";
            }
            return response;
        });
        m_services = std::make_unique<TestServices>();
        // The browser has to be started before the scene is built and before browser() is used,
        // since that helper dereferences the pointer without a check.
        m_services->root().startBrowser(m_runtime);
        // Built over the existing root, so the panel shows the downloads of the very browser the
        // tests drive.
        m_scene = std::make_unique<QmlScene>(kScene, m_services->root());
        QVERIFY(m_scene->active());
        ExplorerModel &model = *browser().mainModel();
        model.setWindowVisible(true);
        m_tab = model.selectedTab();
        QQuickItem *view = m_tab->pageView();
        view->setParentItem(m_scene->window->contentItem());
        // Puts the page beneath the button and the panel, so it cannot cover them or take their
        // clicks.
        view->setZ(-1);
        view->setSize(QSizeF(400, 300));
    }

    // With nothing downloaded the list says so, Clear is off and the button has no ring.
    void anEmptyList()
    {
        QVERIFY(m_scene->named("downloadsEmpty")->isVisible());
        QVERIFY(!m_scene->named("downloadsClear")->isEnabled());
        QVERIFY(!m_scene->named("downloadsRing")->isVisible());
    }

    // A server's name that climbs out of the folder lands as one safe name in the download
    // folder, and its finished row offers Show in File; a running one shows its progress, Stop and
    // the button's ring.
    void oneFinishedAndOneRunning()
    {
        const QString folder = browser().prefs().downloadFolderPath();
        m_tab->load(page("/dotfile"));
        // The count is tested first because first() must not be called on an empty list.
        QTRY_VERIFY(downloads().count() == 1
                        && downloads().items().first()->state() == DownloadItem::State::finished);
        // Fetched now because the newest download comes first: once huge.bin starts, first() is
        // that one.
        DownloadItem *dotfile = downloads().items().first();
        // "../../.bashrc" has become "-..-.bashrc": no slash is left to lead out of the folder,
        // and no leading dot to hide the file.
        QCOMPARE(dotfile->filename(), QStringLiteral("-..-.bashrc"));
        QCOMPARE(QFileInfo(dotfile->destination().toLocalFile()).absolutePath(), folder);
        QFile saved(dotfile->destination().toLocalFile());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("echo owned"));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("../../.bashrc"))));

        m_tab->load(page("/huge"));
        // More than 1 MiB must have arrived, so the row is examined during a real transfer. The
        // limit of 30 seconds leaves room for a slow start.
        QTRY_VERIFY_WITH_TIMEOUT(downloads().count() == 2 && downloads().items().first()->receivedBytes() > 1024 * 1024,
                                 30000);
        QTRY_COMPARE(rows().size(), 2);
        // rows() sorts from top to bottom, so the newer huge.bin is row 0 and the finished file
        // row 1. Both pointers are used again after the clicks below, which relies on the rows not
        // being rebuilt.
        QQuickItem *running = rows().at(0);
        QQuickItem *finished = rows().at(1);
        QCOMPARE(named(running, "downloadName")->property("text").toString(), QStringLiteral("huge.bin"));
        QVERIFY(named(running, "downloadProgress")->isVisible());
        QVERIFY(named(running, "downloadStatus")->property("text").toString().contains(QStringLiteral(" of 10.74 GB")));
        QVERIFY(named(running, "downloadStop")->isVisible());
        QVERIFY(!named(running, "downloadReveal")->isVisible());
        QCOMPARE(named(finished, "downloadName")->property("text").toString(), QStringLiteral("-..-.bashrc"));
        QCOMPARE(named(finished, "downloadStatus")->property("text").toString(), QStringLiteral("10 bytes"));
        QVERIFY(named(finished, "downloadReveal")->isVisible());
        QVERIFY(!named(finished, "downloadStop")->isVisible());
        QVERIFY(m_scene->named("downloadsRing")->isVisible());
        QVERIFY(m_scene->named("downloadsClear")->isEnabled());

        // Show in File closes the panel and opens Files on the folder with the file selected.
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, centreOf(named(finished, "downloadReveal")));
        // One request to close was made. Hiding the panel is left to whoever handles the signal.
        QCOMPARE(m_scene->window->property("closes").toInt(), 1);
        FilesModel &files = m_services->root().files();
        QCOMPARE(files.current(), QUrl::fromLocalFile(folder));
        QCOMPARE(files.selection(), QSet<QUrl>{dotfile->destination()});
        QVERIFY(m_services->root().system().windows().isOpen(AppID::files));

        // Stop marks the running one cancelled and keeps its row until Clear.
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, centreOf(named(running, "downloadStop")));
        // The state changes within the click, while the row's text is given time to follow.
        QCOMPARE(downloads().items().first()->state(), DownloadItem::State::cancelled);
        QTRY_COMPARE(named(running, "downloadStatus")->property("text").toString(), QStringLiteral("Cancelled"));
        QVERIFY(!named(running, "downloadStop")->isVisible());
        QVERIFY(!m_scene->named("downloadsRing")->isVisible());

        // Clear empties the list of the finished and the cancelled entry alike, so the
        // DownloadItem pointer taken above is not used from here on.
        QTest::mouseClick(m_scene->window.get(), Qt::LeftButton, {}, centreOf(m_scene->named("downloadsClear")));
        QCOMPARE(downloads().count(), 0);
        QTRY_VERIFY(m_scene->named("downloadsEmpty")->isVisible());
        // What finished stays on disk; what was stopped leaves nothing.
        QTRY_COMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"-..-.bashrc"});
    }

    // The order matters: the scene uses the services' root, so it goes first, and the services are
    // kept until the runtime reports that it has shut down. The callback writes to a local
    // variable, so the function must not return before it has run.
    void cleanupTestCase()
    {
        m_scene.reset();
        bool done = false;
        m_runtime.shutdown([&] { done = true; });
        QTRY_VERIFY(done);
        m_services.reset();
    }

private:
    BrowserServices &browser() { return *m_services->root().browser(); }
    DownloadsManager &downloads() { return browser().downloads(); }
    // The path needs its leading slash, as it is appended directly to the server's origin.
    QUrl page(const QByteArray &path) const { return QUrl(QString::fromLatin1(m_server->origin() + path)); }
    static QQuickItem *named(QQuickItem *row, const char *name) { return SceneQuery::firstNamed(row, name); }
    QList<QQuickItem *> rows()
    {
        QQuickItem *list = m_scene->named("downloadsList");
        // Polishing lays the list out now, so that the visible rows and their positions are
        // current when they are read.
        SceneQuery::polish(list);
        QList<QQuickItem *> shown = SceneQuery::visibleNamed(list, QStringLiteral("downloadRow"));
        // The order of items in the visual tree need not match the order on screen, so the rows
        // are sorted by their y in the scene.
        std::sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return shown;
    }

    // Held by reference, so the runtime must outlive the test object; cleanupTestCase shuts it
    // down but does not destroy it.
    ChromiumRuntime &m_runtime;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<QmlScene> m_scene;
    // Not owned: it points at the model's selected tab and is valid only while the browser and
    // that tab exist.
    BrowserTab *m_tab = nullptr;
};

ORVO_ENGINE_TEST_MAIN(DownloadsPanelSceneTest)

#include "tst_downloadspanel_scene.moc"
