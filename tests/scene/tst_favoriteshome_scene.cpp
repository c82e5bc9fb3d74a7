/*
 * Drives the favourites start page in a small QML window with mouse and key events, then checks
 * the stored preferences, the tiles on screen and the requests that reach a loopback server. Data
 * runs both ways: some tests set favourites in the preferences and wait for tiles, others act on
 * the page and read the preferences back. Every test gets fresh services, runtime and scene from
 * init(), which cleanup() takes down in a fixed order. Tiles are looked up anew at each call, so
 * the QTRY macros can repeat a lookup until the page has caught up.
 */
#include "App/SystemServices.h"
#include "CChromium/ChromiumRuntime.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Browser/TouchIcons.h"

#include "LoopbackHttpServer.h"
#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>

namespace {

// The window's two properties are the tests' way in and out: "opened" keeps the last address the
// page asked to open and starts empty, and "tab" can be set from C++ to move the page to another
// session.
const char kFavoritesHomeScene[] = R"(
import QtQuick
import OrvoOS
Window {
    id: window
    width: 800
    height: 600
    visible: true
    property url opened
    property BrowserTab tab: Browser.mainModel.selectedTab
    FavoritesHome {
        objectName: "home"
        anchors.fill: parent
        tab: window.tab
        onOpen: address => window.opened = address
    }
}
)";

using SceneQuery::centreOf;

// A real image encoded in memory, so that the icon request gets something that decodes and the
// tile can report it as loaded.
QByteArray png()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The start page in a plain window over the real browser services (without an engine), driven
// with the mouse and keys.
class FavoritesHomeSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The favourites are emptied before the scene is built, so the page starts on its empty state.
    // The window must be active, or typed keys would not reach its fields.
    void init()
    {
        services = std::make_unique<TestServices>();
        runtime = std::make_unique<ChromiumRuntime>(ChromiumRuntime::Options{});
        services->root().startBrowser(*runtime);
        prefs().setFavorites({});
        scene = std::make_unique<QmlScene>(kFavoritesHomeScene, services->root());
        QVERIFY(scene->active());
    }
    void cleanup()
    {
        // The scene goes first because its QML uses the services. The runtime goes last because
        // startBrowser() was handed a reference to it.
        scene.reset();
        services.reset();
        runtime.reset();
    }

    // An empty list shows its card and no Edit button; a favourite added through the form with
    // the keyboard appears as a tile and the card goes.
    void addingAFavoriteThroughTheForm()
    {
        QQuickItem *empty = scene->named("favoritesEmpty");
        QTRY_VERIFY(empty->isVisible());
        QVERIFY(!scene->named("favoritesEdit")->isVisible());
        QVERIFY(!scene->named("favoritesAddTile")->isVisible());

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("favoritesAddFirst")));
        // The card goes as soon as the form opens, while the list is still empty.
        QTRY_VERIFY(!empty->isVisible());
        QQuickItem *form = scene->named("favoritesForm");
        // Waits for the form to be fully opaque before its fields are clicked.
        QTRY_COMPARE(form->opacity(), 1.0);
        QVERIFY(scene->named("favoritesAddTile")->isVisible());
        QVERIFY(!scene->named("favoritesSave")->isEnabled());

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("favoritesNameField")));
        // The spaces around the name are there to be trimmed: " Docs " must be stored as "Docs".
        scene->type(" Docs ");
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("favoritesAddressField")));
        scene->type("docs.example.com/start");
        QVERIFY(scene->named("favoritesSave")->isEnabled());
        QTest::keyClick(scene->window.get(), Qt::Key_Return);

        // Compared without waiting, so the form has to store the favourite while it handles the
        // Return key. Only the form's disappearance and the new tile may take time.
        QCOMPARE(prefs().favorites().size(), 1);
        QCOMPARE(prefs().favorites().first().name, QStringLiteral("Docs"));
        QCOMPARE(prefs().favorites().first().url, QStringLiteral("https://docs.example.com/start"));
        QTRY_COMPARE(form->isVisible(), false);
        QTRY_COMPARE(names(), QStringList{"Docs"});
        QVERIFY(scene->named("favoritesEdit")->isVisible());

        // A click on the icon opens it.
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(tileIcon(0)));
        QCOMPARE(scene->window->property("opened").toUrl(), QUrl(QStringLiteral("https://docs.example.com/start")));
    }

    // In edit mode a double click renames in place, the badge removes, and a click on the icon
    // opens nothing.
    void renamingAndRemovingInEditMode()
    {
        prefs().setFavorites({{QUuid::createUuid(), QStringLiteral("Alpha"), QStringLiteral("https://a.example")},
                              {QUuid::createUuid(), QStringLiteral("Beta"), QStringLiteral("https://b.example")}});
        QTRY_COMPARE(names(), (QStringList{"Alpha", "Beta"}));
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("favoritesEdit")));
        QTRY_VERIFY(SceneQuery::firstNamed(tile(0), "favoriteRemove")->opacity() > 0.99);

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(tileIcon(0)));
        // Nothing resets "opened", so an address opened by the click above would still be there.
        QVERIFY(scene->window->property("opened").toUrl().isEmpty());

        QTest::mouseDClick(scene->window.get(), Qt::LeftButton, {}, centreOf(SceneQuery::firstNamed(tile(0), "favoriteName")));
        QQuickItem *field = nullptr;
        // The field is looked for within the tile until the double click has brought it up; the
        // assignment inside the macro keeps the item found for the next steps.
        QTRY_VERIFY((field = SceneQuery::firstNamed(tile(0), "favoriteRenameField")) != nullptr);
        QTRY_VERIFY(SceneQuery::firstNamed(field, "orvoTextFieldInput")->hasActiveFocus());
        // Selects the old name so that typing replaces it; otherwise "Gamma" would be added to
        // "Alpha".
        QTest::keyClick(scene->window.get(), Qt::Key_A, Qt::ControlModifier);
        scene->type("Gamma");
        QTest::keyClick(scene->window.get(), Qt::Key_Return);
        QCOMPARE(prefs().favorites().first().name, QStringLiteral("Gamma"));
        QTRY_COMPARE(names(), (QStringList{"Gamma", "Beta"}));

        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {},
                          centreOf(SceneQuery::firstNamed(tile(1), "favoriteRemove")));
        QCOMPARE(prefs().favorites().size(), 1);
        QCOMPARE(prefs().favorites().first().name, QStringLiteral("Gamma"));
        QTRY_COMPARE(names(), QStringList{"Gamma"});

        // The same button that began edit mode ends it, and the badges go.
        QTest::mouseClick(scene->window.get(), Qt::LeftButton, {}, centreOf(scene->named("favoritesEdit")));
        QTRY_COMPARE(SceneQuery::firstNamed(tile(0), "favoriteRemove")->isVisible(), false);
    }

    // A name with line breaks (from sync or a hand-edited file) stays on one line of the tile.
    void aNameWithLineBreaksStaysOnOneLine()
    {
        prefs().setFavorites({{QUuid::createUuid(), QStringLiteral("First\nSecond\nThird"), QStringLiteral("https://a.example")},
                              {QUuid::createUuid(), QStringLiteral("Plain"), QStringLiteral("https://b.example")}});
        // Each line break is shown as a space.
        QTRY_COMPARE(names(), (QStringList{"First Second Third", "Plain"}));
        QQuickItem *broken = SceneQuery::firstNamed(tile(0), "favoriteName");
        QCOMPARE(broken->property("lineCount").toInt(), 1);
        QCOMPARE(broken->height(), SceneQuery::firstNamed(tile(1), "favoriteName")->height());
    }

    // Touch icons load through the network of the tab's session: a private window's page sends
    // none of the cookies the normal session's icons received. A missing icon leaves the letter.
    void touchIconsLoadInTheTabsSession()
    {
        // One entry for each request, empty when it carried no cookie. Declared before the server,
        // so it outlives the handler that appends to it.
        QList<QByteArray> cookies;
        LoopbackHttpServer server;
        server.fallback([&cookies](const LoopbackHttpServer::Request &request) {
            LoopbackHttpServer::Answer response;
            cookies.append(request.headers.value("cookie"));
            if (request.path == "/missing.example") {
                response.status = 404;
                return response;
            }
            response.contentType = "image/png";
            response.headers = {{"Set-Cookie", "tracker=normal; Path=/"}};
            response.body = png();
            return response;
        });
        services->root().browser()->touchIcons().setAddressOf([&server](const QString &key) {
            return QUrl(QString::fromLatin1(server.origin()) + QLatin1Char('/') + key);
        });
        prefs().setFavorites({{QUuid::createUuid(), QStringLiteral("Icon"), QStringLiteral("https://icon.example/page")},
                              {QUuid::createUuid(), QStringLiteral("missing"), QStringLiteral("https://missing.example")}});
        QTRY_COMPARE(names().size(), 2);
        QTRY_VERIFY(SceneQuery::firstNamed(tile(0), "touchIcon")->property("loaded").toBool());
        QTRY_COMPARE(cookies.size(), 2);
        QVERIFY(!SceneQuery::firstNamed(tile(1), "touchIcon")->property("loaded").toBool());
        // The letter is the name's first, in upper case: "missing" gives M.
        QCOMPARE(SceneQuery::firstNamed(tile(1), "faviconLetter")->property("text").toString(), QStringLiteral("M"));

        // The normal session now holds the cookie.
        scene->window->setProperty("tab", QVariant::fromValue(services->root().browser()->mainModel()->newTab()));
        // Two requests from the first tab and two more after the switch: a new tab makes the page
        // ask for both icons again.
        QTRY_COMPARE(cookies.size(), 4);
        QVERIFY(cookies.contains("tracker=normal"));

        ExplorerModel *privateWindow = services->root().browser()->newWindowModel(true);
        BrowserTab *privateTab = privateWindow->selectedTab();
        QVERIFY(privateTab && privateTab->isPrivate());
        // Cleared so that the count and the cookies below belong to the private tab's requests
        // alone.
        cookies.clear();
        scene->window->setProperty("tab", QVariant::fromValue(privateTab));
        QTRY_COMPARE(cookies.size(), 2);
        QCOMPARE(cookies, (QList<QByteArray>{QByteArray(), QByteArray()}));
        QTRY_VERIFY(SceneQuery::firstNamed(tile(0), "touchIcon")->property("loaded").toBool());
        // The page must let go of the private tab before its window model is deleted, or it would
        // be left pointing at a deleted tab.
        scene->window->setProperty("tab", QVariant());
        delete privateWindow;
    }

private:
    BrowserPrefs &prefs() { return services->root().browser()->prefs(); }
    // The grid is polished first, so that pending layout is done before its tiles are collected.
    QList<QQuickItem *> tiles()
    {
        QQuickItem *grid = scene->named("favoritesGrid");
        SceneQuery::polish(grid);
        QList<QQuickItem *> shown = SceneQuery::visibleNamed(grid, QStringLiteral("favoriteTile"));
        // In grid order, not in the order the view made them.
        std::sort(shown.begin(), shown.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        return shown;
    }
    // Null when there are fewer tiles than the index asks for.
    QQuickItem *tile(int index) { return tiles().value(index); }
    QQuickItem *tileIcon(int index) { return SceneQuery::firstNamed(tile(index), "favoriteIcon"); }
    // Tiles that are not fully opaque are left out, so waiting on this list also waits for new
    // tiles to finish appearing, and a removed tile stops counting once it begins to fade.
    QStringList names()
    {
        QStringList result;
        for (QQuickItem *tile : tiles()) {
            if (tile->opacity() < 1)
                continue;
            if (QQuickItem *name = SceneQuery::firstNamed(tile, "favoriteName"))
                result.append(name->property("text").toString());
        }
        return result;
    }

    // Left to the destructor, these would go in reverse order, the runtime before the services
    // started with it; cleanup() resets them by hand to keep the runtime until last.
    std::unique_ptr<TestServices> services;
    std::unique_ptr<ChromiumRuntime> runtime;
    std::unique_ptr<QmlScene> scene;
};

ORVO_TEST_MAIN(FavoritesHomeSceneTest)
#include "tst_favoriteshome_scene.moc"
