// The Explorer window with its tab strip, start page, History panel and Downloads panel and button
// in place, in the running system over the real engine and a loopback server, driven with the mouse.

#include "Apps/Explorer/Window/ExplorerPanels.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/DownloadItem.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/TouchIcons.h"

#include "EngineTestMain.h"
#include "ExplorerScene.h"

#include <QDir>

namespace {

const QByteArray kJoinPageA = "<html><head><title>A</title></head><body style='background:white'>a</body></html>";
const QByteArray kJoinPageB = "<html><head><title>B</title></head><body style='background:white'>b</body></html>";

// The loopback server's pages and downloads.
LoopbackHttpServer::Answer serveJoinPages(const LoopbackHttpServer::Request &request)
{
    LoopbackHttpServer::Answer response;
    response.contentType = "text/html";
    if (request.path == "/a") {
        response.body = kJoinPageA;
    } else if (request.path == "/b") {
        response.body = kJoinPageB;
    } else if (request.path == "/notes") {
        response.contentType = "application/octet-stream";
        response.headers = {{"Content-Disposition", "attachment; filename=\"notes.txt\""}};
        response.body = "harbour notes";
    } else if (request.path == "/huge") {
        response.contentType = "application/octet-stream";
        response.headers = {{"Content-Disposition", "attachment; filename=\"huge.bin\""}};
        response.zeros = qint64(10) * 1024 * 1024 * 1024;
    } else {
        response.status = 404;
    }
    return response;
}

} // namespace

class ExplorerJoinSceneTest : public ExplorerScene
{
    Q_OBJECT

public:
    using ExplorerScene::ExplorerScene;

private:
    DownloadsManager &downloads() { return browser().downloads(); }

    // The shown item with that name whose text item reads text.
    QQuickItem *shownWithText(const char *name, const char *textName, const QString &text)
    {
        for (QQuickItem *item : SceneQuery::visibleNamed(app(), QString::fromLatin1(name))) {
            QQuickItem *label = SceneQuery::firstNamed(item, textName);
            if (label && label->property("text").toString() == text)
                return item;
        }
        return nullptr;
    }

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(settled(item));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre(item));
    }


private Q_SLOTS:
    void initTestCase()
    {
        startExplorer(serveJoinPages, [this] {
            // Favourites' icons ask the loopback server, which has none.
            browser().touchIcons().setAddressOf([this](const QString &key) { return page("/icons/" + key.toLatin1()); });
        });
    }

    // A click on a favourite's tile loads it in the window's tab; the live page replaces the start
    // page.
    void aFavouriteOpensInTheWindow()
    {
        browser().prefs().setFavorites({
            {QUuid::createUuid(), QStringLiteral("Loopback B"), page("/b").toString()},
            {QUuid::createUuid(), QStringLiteral("Loopback A"), page("/a").toString()},
        });
        tab()->showFavorites();
        QTRY_VERIFY(inWindow("explorerFavoritesHome")->isVisible());
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = shownWithText("favoriteTile", "favoriteName", QStringLiteral("Loopback A"))));
        click(SceneQuery::firstNamed(tile, "favoriteIcon"));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(tab()) && tab()->title() == QStringLiteral("A"), 30000);
        QCOMPARE(tab()->address(), page("/a").toString());
        QTRY_VERIFY(!inWindow("explorerFavoritesHome")->isVisible());
        QVERIFY(inWindow("explorerWebViewHost")->isVisible());
    }

    // A visited page chosen in the History panel loads in the current tab, and the panel closes.
    void theHistoryPanelOpensAVisitedPage()
    {
        load(tab(), "/a");
        load(tab(), "/b");
        view()->panels()->toggleHistory();
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = shownWithText("historyRow", "historyRowTitle", QStringLiteral("A"))));
        click(row);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(tab()) && tab()->title() == QStringLiteral("A"), 30000);
        QVERIFY(!view()->panels()->showHistory());
        // Closed, the panel is gone once it has faded: the next one starts afresh.
        QTRY_VERIFY(!inWindow("historyPanel"));
        QVERIFY(view()->pageAcceptsInput());
    }

    // A download opens the panel by itself and lands in the download folder; a click outside the
    // panel closes it. With that preference off, the toolbar's button appears while a download
    // runs and opens the panel, and goes once nothing runs and the panel is closed.
    void downloadsShowInTheirPanelAndButton()
    {
        const QString folder = browser().prefs().downloadFolderPath();
        browser().prefs().setShowDownloadsOnStart(true);
        load(tab(), "/a");
        tab()->load(page("/notes"));
        QTRY_VERIFY(downloads().count() == 1
                        && downloads().items().constFirst()->state() == DownloadItem::State::finished);
        QTRY_VERIFY(view()->panels()->showDownloads());
        QTRY_VERIFY(settled(inWindow("downloadsPanel")));
        QFile saved(QDir(folder).filePath(QStringLiteral("notes.txt")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("harbour notes"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, inWindow("explorerWebViewHost")->mapToScene({40, 200}).toPoint());
        QTRY_VERIFY(!view()->panels()->showDownloads());
        QTRY_VERIFY(!inWindow("explorerDownloadsButton")->isVisible());

        browser().prefs().setShowDownloadsOnStart(false);
        tab()->load(page("/huge"));
        QTRY_VERIFY(downloads().runningCount() == 1);
        QVERIFY(!view()->panels()->showDownloads());
        click(inWindow("explorerDownloadsButton"));
        QTRY_VERIFY(view()->panels()->showDownloads());
        QQuickItem *running = nullptr;
        QTRY_VERIFY((running = shownWithText("downloadRow", "downloadName", QStringLiteral("huge.bin"))));
        click(SceneQuery::firstNamed(running, "downloadStop"));
        QTRY_COMPARE(downloads().runningCount(), 0);
        // Open with nothing running, the button stays until it closes the panel.
        QVERIFY(inWindow("explorerDownloadsButton")->isVisible());
        click(inWindow("explorerDownloadsButton"));
        QTRY_VERIFY(!view()->panels()->showDownloads());
        QTRY_VERIFY(!inWindow("explorerDownloadsButton")->isVisible());
        downloads().clearFinished();
    }

    // A chip dragged well below the strip shows the ghost and shuts the page off from the pointer;
    // let go there, its tab opens in a window of its own.
    void aTabDraggedOutTearsOffIntoANewWindow()
    {
        closeAllButOneTab();
        load(tab(), "/a");
        BrowserTab *second = model().newTab(page("/b"), nullptr, true, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(second), 30000);
        QQuickItem *chip = inWindow(qPrintable(QStringLiteral("tabChip-") + second->idText()));
        QTRY_VERIFY(settled(chip));

        const QPointF start = centre(chip);
        const QPointF away = start + QPointF(60, 160);
        QTest::mousePress(m_window, Qt::LeftButton, {}, start.toPoint());
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(m_window, (start + (away - start) * i / 8).toPoint());
        // The strip takes one move a frame and leaves those that come sooner: the pointer held
        // where it stopped stirs there (a move to where it already is is none) until the strip
        // has taken it.
        bool taken = system().pages().draggedTab().has_value();
        for (int i = 0; i < 40 && !taken; ++i) {
            QTest::mouseMove(m_window, (away + QPointF(i % 2 * 3, 0)).toPoint());
            taken = QTest::qWaitFor([&] { return system().pages().draggedTab().has_value(); }, 50);
        }
        QVERIFY(taken);
        QVERIFY(system().pages().tabDragging());
        QVERIFY(!view()->pageAcceptsInput());
        QVERIFY(inWindow("explorerPageDragShield")->isVisible());
        QQuickItem *ghost = SceneQuery::named(m_window->contentItem(), QStringLiteral("draggedTabGhost")).value(0);
        QVERIFY(ghost);
        QTRY_VERIFY(ghost->isVisible());
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, away.toPoint());

        QTRY_VERIFY(!system().pages().tabDragging());
        QCOMPARE(model().tabs(), QList<BrowserTab *>{model().tabs().constFirst()});
        QCOMPARE(browser().windows().models().size(), 1);
        const QUuid id = browser().windows().models().keys().constFirst();
        QCOMPARE(browser().windows().models().value(id)->tabs(), QList<BrowserTab *>{second});
        QTRY_VERIFY(app(WindowKey::browser(id)));
        QQuickItem *shield = inWindow("explorerPageDragShield");
        QVERIFY(shield);
        QVERIFY(!shield->isVisible());
        system().windows().close(WindowKey::browser(id).toString());
        QTRY_VERIFY(browser().windows().models().isEmpty());
    }

    void cleanupTestCase() { stopExplorer(); }
};

ORVO_ENGINE_TEST_MAIN(ExplorerJoinSceneTest)

#include "tst_explorerjoin_scene.moc"
