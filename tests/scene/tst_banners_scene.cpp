/*
 * Drives a stack of notification banners in a real window with simulated mouse input, checking
 * order, layout, swiping, closing and click targets. Each test builds its own scene, posts banners
 * through the overlays model, waits for the items to come to rest, then sends input and compares
 * both the drawn items and the model. Positions are read in scene coordinates, so they show where
 * a banner is drawn after its transforms. Waiting for rest comes first, because a banner still
 * sliding in would give false geometry and a moving target for the mouse.
 */
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SceneInput.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Left edge of a banner at rest: 306 points wide and 8.5 short of the right edge of a 1280-point
// screen, which gives 965.5.
constexpr qreal kBannerLeft = 1280 - 8.5 - 306;

// The stack on a 1280 × 800 screen as the desktop places it, over a catcher that counts the
// clicks the stack lets through. The clock stands still, so banners stay until dismissed.
struct BannersScene
{
    // The caller of create() owns the object, so the window is kept in a unique_ptr. If the QML
    // fails to load or its root is not a window, the pointer stays null and the component's errors
    // are printed.
    BannersScene()
    {
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            import QtQuick.Window
            import OrvoOS
            Window {
                width: 1280
                height: 800
                visible: true
                MouseArea {
                    objectName: "below"
                    property int clicks: 0
                    anchors.fill: parent
                    onClicked: clicks++
                }
                BannerStack {
                    anchors.fill: parent
                    anchors.topMargin: 40.5
                }
            }
        )", QUrl());
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning() << component.errors();
    }

    // Every call makes a fresh UUID, so banners with the same title and text still have different
    // ids. Without a settings page in opens, the banner stands for the app alone.
    void post(const QString &title, AppID app = AppID::files, std::optional<SettingsPage> opens = {},
              const QString &message = QStringLiteral("“Report.pdf” is in Downloads."))
    {
        system.overlays().notify(Banner{QUuid::createUuid(), app, title, message, opens}, false);
    }

    // The banners' bodies, top to bottom; the count settles once every transition has ended.
    QList<QQuickItem *> bodies() const
    {
        // Sorted by scene position, so the result follows what is seen on screen and not the order
        // in which the search finds the items.
        QList<QQuickItem *> list = SceneQuery::visibleNamed(window->contentItem(), QStringLiteral("bannerBody"));
        std::sort(list.begin(), list.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({}).y() < b->mapToScene({}).y();
        });
        return list;
    }
    // Returns null when no visible item has the name, which lets a test also check that a part is
    // not showing.
    static QQuickItem *part(QQuickItem *body, const QString &name)
    {
        const QList<QQuickItem *> found = SceneQuery::visibleNamed(body, name);
        return found.isEmpty() ? nullptr : found.first();
    }
    QStringList titles() const
    {
        QStringList list;
        for (QQuickItem *body : bodies())
            list << part(body, QStringLiteral("bannerTitle"))->property("text").toString();
        return list;
    }
    // Mapping the rectangle to the scene takes in any scale on the item: a 306-point body at scale
    // 1.02 reports a width of 312.12, while its centre stays put if it scales about it.
    static QRectF frame(QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }
    // Waits for the one banner to slide in and returns its body at rest.
    QQuickItem *settledBanner() const
    {
        // Needs exactly one visible body, so only a scene with a single banner can settle here.
        // Returns null if that banner has not come within 0.01 of its resting place in time, so
        // callers check the result before using it.
        if (!QTest::qWaitFor([&] { return bodies().size() == 1 && qAbs(frame(bodies().first()).x() - kBannerLeft) < 0.01; },
                             OrvoTest::kWaitMs))
            return nullptr;
        return bodies().first();
    }

    void swipe(QPointF from, qreal dx, int stepMs, const std::function<void()> &midway)
    {
        SceneInput::drag(window.get(), from, from + QPointF(dx, 0), stepMs, stepMs, midway);
    }

    // The order of these members matters. The services take the clock's address, and system and
    // engine are references into the services. The window comes last so that it is destroyed
    // first, while the engine behind its items still exists.
    ManualClock clock;
    TestServices services{&clock};
    SystemState &system = services.root().system();
    QQmlEngine &engine = services.engine();
    std::unique_ptr<QQuickWindow> window;
};

using SceneQuery::centreOf;

} // namespace

class BannersSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theNewestFourShowOldestAtTheTop()
    {
        BannersScene scene;
        QVERIFY(scene.window);
        for (const char *title : {"1", "2", "3", "4", "5"})
            scene.post(title);
        QTRY_COMPARE(scene.titles(), QStringList({"2", "3", "4", "5"}));
        // The titles can be right while the banners are still sliding, so the geometry below waits
        // for the first one to reach its resting place.
        QTRY_COMPARE(BannersScene::frame(scene.bodies().first()).x(), kBannerLeft);
        const QList<QQuickItem *> bodies = scene.bodies();
        // The first banner starts at the stack's own top edge, which the scene sets 40.5 points
        // down.
        QCOMPARE(BannersScene::frame(bodies[0]).top(), 40.5);
        QCOMPARE(BannersScene::frame(bodies[0]).width(), 306.0);
        QCOMPARE(BannersScene::frame(bodies[1]).top(), BannersScene::frame(bodies[0]).bottom() + 7);
        // 10 points of padding around a 32.5-point icon at least.
        QVERIFY(BannersScene::frame(bodies[0]).height() >= 52.5);
    }

    void aLongTitleGivesWayToTheAgeAndTheMessageStopsAtTwoLines()
    {
        BannersScene scene;
        scene.post(QString("A title that is far too long to fit beside its age label"), AppID::files, {},
                   QString("A message long enough to need more than two lines of text in a banner, "
                           "so that it wraps once, then once more, and then has to be cut short at the end."));
        QQuickItem *body = scene.settledBanner();
        QVERIFY(body);
        QQuickItem *title = BannersScene::part(body, "bannerTitle");
        QQuickItem *age = BannersScene::part(body, "bannerAge");
        QQuickItem *message = BannersScene::part(body, "bannerMessage");
        QVERIFY(title->property("truncated").toBool());
        // The age label keeps its full natural width, so all of the shortening falls on the title.
        QCOMPARE(age->width(), age->implicitWidth());
        QVERIFY(BannersScene::frame(title).right() + 8 <= BannersScene::frame(age).left() + 0.01);
        QCOMPARE(BannersScene::frame(age).right(), BannersScene::frame(body).right() - 10);
        // The line count alone would also hold for a text that just fits on two lines; only
        // together with the truncated flag does it show that the rest was cut off.
        QCOMPARE(message->property("lineCount").toInt(), 2);
        QVERIFY(message->property("truncated").toBool());
    }

    void swipeThresholds_data()
    {
        QTest::addColumn<qreal>("dx");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<qreal>("offsetMidway");
        QTest::addColumn<bool>("dismissed");
        // The rows at 41 and 39 points bracket the distance that dismisses at a slow pace. The
        // flicked row repeats 39 points with shorter steps, so speed alone makes the difference.
        // To the right the banner follows the pointer, 20 points midway through 41; to the left it
        // resists, moving only 9 in a swipe of 120.
        QTest::newRow("41 points right") << 41.0 << 60 << 20.0 << true;
        QTest::newRow("39 points right, slowly") << 39.0 << 60 << 19.0 << false;
        QTest::newRow("39 points right, flicked") << 39.0 << 5 << 19.0 << true;
        QTest::newRow("120 points left") << -120.0 << 5 << -9.0 << false;
    }
    void swipeThresholds()
    {
        QFETCH(qreal, dx);
        QFETCH(int, stepMs);
        QFETCH(qreal, offsetMidway);
        QFETCH(bool, dismissed);
        BannersScene scene;
        scene.post("Download Finished");
        QQuickItem *body = scene.settledBanner();
        QVERIFY(body);
        const QPointF grab = BannersScene::frame(body).center();
        // No row expects an offset within 1 of zero, so the check below also fails if the callback
        // never runs.
        qreal midway = 0;
        // Measured at the centre, which the hover scale leaves in place.
        scene.swipe(grab, dx, stepMs, [&] { midway = BannersScene::frame(body).center().x() - grab.x(); });
        QVERIFY2(qAbs(midway - offsetMidway) <= 1, qPrintable(QString::number(midway)));

        // Read without a wait: the model must have dropped or kept the banner by the time the drag
        // returns.
        QCOMPARE(scene.system.overlays().bannerCount(), dismissed ? 0 : 1);
        // A swipe is never a click: nothing opened.
        QVERIFY(scene.system.windows().states().isEmpty());
        // A banner that was kept slides back to where it was grabbed, which takes time, hence the
        // wait.
        if (!dismissed)
            QTRY_COMPARE(BannersScene::frame(body).center().x(), grab.x());
    }

    void theCloseButtonShowsOnHoverAndOpensNothing()
    {
        BannersScene scene;
        scene.post("Download Finished");
        QQuickItem *body = scene.settledBanner();
        QVERIFY(body);
        QVERIFY(!BannersScene::part(body, "bannerClose"));
        // The banner may still be fading in when the pointer arrives, and hover is only looked at
        // again when the pointer moves: nudge it until the banner has grown and shows the button.
        int nudge = 0;
        QVERIFY(QTest::qWaitFor([&] {
            QTest::mouseMove(scene.window.get(), centreOf(body) + QPoint(++nudge % 2, 0));
            QQuickItem *close = BannersScene::part(body, "bannerClose");
            return close && close->opacity() == 1.0 && body->scale() == 1.02;
        }, OrvoTest::kWaitMs));
        // Looked up again once the banner has grown, since the scale moves the button and the
        // click must land on its final place.
        QQuickItem *close = BannersScene::part(body, "bannerClose");
        const QUrl shown = scene.services.root().files().current();

        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, centreOf(close));
        QCOMPARE(scene.system.overlays().bannerCount(), 0);
        QVERIFY(scene.system.windows().states().isEmpty());
        QCOMPARE(scene.services.root().files().current(), shown);
    }

    void clickingOpensWhatTheBannerIsAbout_data()
    {
        QTest::addColumn<AppID>("app");
        QTest::addColumn<std::optional<SettingsPage>>("opens");
        QTest::addColumn<AppID>("opened");
        QTest::newRow("a download shows Downloads in Files") << AppID::files << std::optional<SettingsPage>() << AppID::files;
        QTest::newRow("a settings page opens Settings, not the app")
            << AppID::music << std::optional(SettingsPage::notifications) << AppID::settings;
    }
    void clickingOpensWhatTheBannerIsAbout()
    {
        QFETCH(AppID, app);
        QFETCH(std::optional<SettingsPage>, opens);
        QFETCH(AppID, opened);
        BannersScene scene;
        // Starting in Documents makes both outcomes visible: the download row must move Files to
        // Downloads, and the settings row must leave it where it was.
        scene.services.root().files().goTo(AppPaths::documents());
        scene.post("Download Finished", app, opens);
        QQuickItem *body = scene.settledBanner();
        QVERIFY(body);
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, centreOf(body));
        scene.clock.advance(0);

        QCOMPARE(scene.system.overlays().bannerCount(), 0);
        // Compares the whole set, so in the settings row Music, the app that posted the banner,
        // must not be running.
        QCOMPARE(scene.system.windows().runningApps(), QSet<AppID>({opened}));
        QVERIFY(scene.system.windows().states().contains(WindowKey::app(opened)));
        if (opens)
            QCOMPARE(scene.system.pages().settingsPage(), *opens);
        QCOMPARE(scene.services.root().files().current(), opens ? AppPaths::documents() : AppPaths::downloads());
        // The banner takes the click for itself; the catcher beneath must not count it too.
        QCOMPARE(scene.window->findChild<QObject *>("below")->property("clicks").toInt(), 0);
    }

    void clicksBesideTheBannersReachWhatLiesBelow()
    {
        BannersScene scene;
        scene.post("Download Finished");
        QQuickItem *body = scene.settledBanner();
        QVERIFY(body);
        // Both clicks fall inside the stack's area but outside the banner: the first 30 points
        // below its bottom edge, the second level with it but far to its left, as the banner
        // starts at 965.5. The stack must not swallow either.
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, BannersScene::frame(body).bottomRight().toPoint() + QPoint(-20, 30));
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, QPoint(600, 60));
        QCOMPARE(scene.window->findChild<QObject *>("below")->property("clicks").toInt(), 2);
        QCOMPARE(scene.system.overlays().bannerCount(), 1);
    }
};

ORVO_TEST_MAIN(BannersSceneTest)
#include "tst_banners_scene.moc"
