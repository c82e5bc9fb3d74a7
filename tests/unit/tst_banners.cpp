/*
 * Checks how the overlays of a SystemState show, limit, time out and dismiss banners, and how
 * search, control center and widgets exclude one another. The state runs on a ManualClock, so a
 * banner expires when the test advances the clock and not in real time. The fixture replaces the
 * alert player with one that records its calls, so sound is checked by file, volume and length.
 * Two tests read the same data the way QML does, through properties and through a small compiled
 * component.
 */
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {
// One call to the alert player, kept so that a test can count the calls and compare their
// arguments.
struct Played
{
    QString file;
    double volume;
    double maxSeconds;
};

// Members are built in the order of their declaration, so the clock and the parts must stay above
// the state that is built from them, and defaults must follow parts, which it refers into.
struct BannersFixture
{
    BannersFixture()
    {
        // The constructor body runs once all members exist, so the lambda may use played although
        // it is declared last. It holds this, so the fixture must stay where it was built.
        state.overlays().setAlertPlayer([this](const QString &file, double volume, double maxSeconds) {
            played.append({file, volume, maxSeconds});
        });
    }
    // Gives the banner a fresh id and returns it, so that the caller can dismiss exactly this one
    // later.
    Banner post(const QString &title, bool sound = true)
    {
        const Banner banner{QUuid::createUuid(), AppID::music, title, QStringLiteral("message"), std::nullopt};
        state.overlays().notify(banner, sound);
        return banner;
    }
    // Keeps the order of the store, oldest first, so a comparison checks the order as well as the
    // content.
    QStringList titles() const
    {
        QStringList list;
        for (const Banner &banner : state.overlays().banners())
            list.append(banner.title);
        return list;
    }

    QTemporaryDir dir;
    ManualClock clock;
    SystemParts parts{clock};
    UserDefaults &defaults = parts.defaults;
    SystemState state{clock, parts.defaults, parts.localization, parts.confirm};
    QList<Played> played;
};

enum class Overlay { spotlight, controlCenter, widgets };
}

// Lets Overlay travel through the data table. The macro specialises a Qt template, so it has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Overlay)

class BannersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void togglingOpensOneOverlayAndClosesTheOthers_data()
    {
        QTest::addColumn<Overlay>("open");
        QTest::addColumn<Overlay>("toggle");
        QTest::addColumn<Spring>("spring");
        // The expected spring belongs to the overlay that opens, not to the one it closes.
        QTest::newRow("search over control center") << Overlay::controlCenter << Overlay::spotlight << Spring{0.27, 0.8};
        QTest::newRow("control center over widgets") << Overlay::widgets << Overlay::controlCenter << Spring{0.25, 0.82};
        QTest::newRow("widgets over search") << Overlay::spotlight << Overlay::widgets << Spring{0.46, 0.74};
        // Toggling the open overlay closes it with another spring: 0.3 and 0.9, against 0.46 and
        // 0.74 when widgets open.
        QTest::newRow("widgets closing") << Overlay::widgets << Overlay::widgets << Spring{0.3, 0.9};
    }
    void togglingOpensOneOverlayAndClosesTheOthers()
    {
        QFETCH(Overlay, open);
        QFETCH(Overlay, toggle);
        QFETCH(Spring, spring);
        BannersFixture f;
        const auto flip = [&](Overlay overlay) {
            switch (overlay) {
            case Overlay::spotlight: f.state.overlays().toggleSpotlight(); break;
            case Overlay::controlCenter: f.state.overlays().toggleControlCenter(); break;
            case Overlay::widgets: f.state.overlays().toggleWidgets(); break;
            }
        };
        flip(open);
        flip(toggle);
        QCOMPARE(f.state.overlays().overlaySpring(), spring);
        // If both flips hit the same overlay, all three must end closed; otherwise only the
        // toggled one may be open.
        const bool same = open == toggle;
        QCOMPARE(f.state.overlays().spotlightOpen(), !same && toggle == Overlay::spotlight);
        QCOMPARE(f.state.overlays().controlCenterOpen(), !same && toggle == Overlay::controlCenter);
        QCOMPARE(f.state.overlays().widgetsOpen(), !same && toggle == Overlay::widgets);
    }

    void dismissingNothingStartsNoAnimation()
    {
        BannersFixture f;
        QSignalSpy springs(&f.state.overlays(), &Overlays::overlaySpringChanged);
        f.state.overlays().dismissOverlays();
        QCOMPARE(springs.count(), 0);
        f.state.overlays().toggleControlCenter();
        f.state.overlays().dismissOverlays();
        QVERIFY(!f.state.overlays().controlCenterOpen());
        // Dismissing has its own spring. Only the second number tells it from opening the control
        // center, which sets 0.25 and 0.82.
        QCOMPARE(f.state.overlays().overlaySpring(), (Spring{0.25, 0.85}));
    }

    void theNewestFourStayAndEachGoesAfterFiveSeconds()
    {
        BannersFixture f;
        // The posts fall at 0, 100, 200, 300, 400 and 500 ms, and the clock stands at 600 after
        // the loop. The fifth and sixth posts push out "1" and "2".
        for (int i = 1; i <= 6; ++i) {
            f.post(QString::number(i));
            f.clock.advance(100);
        }
        QCOMPARE(f.titles(), QStringList({"3", "4", "5", "6"}));
        QCOMPARE(f.state.overlays().bannerSpring(), (Spring{0.33, 0.78}));

        // The timers of the first two find nothing; the third's removes only the third.
        QSignalSpy changes(&f.state.overlays(), &Overlays::bannersChanged);
        // Moves the clock from 600 to 5200, five seconds after "3" was posted at 200. "4" came at
        // 300, so it still has 100 ms left.
        f.clock.advance(5000 - 600 + 200);
        QCOMPARE(f.titles(), QStringList({"4", "5", "6"}));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(f.state.overlays().bannerSpring(), (Spring{0.29, 0.9}));
        // At 6200 even "6", due at 5500, has gone.
        f.clock.advance(1000);
        QVERIFY(f.state.overlays().banners().isEmpty());
    }

    void dismissingRemovesByIdOnly()
    {
        BannersFixture f;
        const Banner first = f.post("first");
        f.post("second");
        QSignalSpy changes(&f.state.overlays(), &Overlays::bannersChanged);
        // An id that no banner has must neither change the list nor announce a change.
        f.state.overlays().dismissBanner(QUuid::createUuid());
        QCOMPARE(changes.count(), 0);
        // Passes the id as text, as QML would, where the call above passes a QUuid.
        f.state.overlays().dismissBanner(first.id.toString());
        QCOMPARE(f.titles(), QStringList({"second"}));
        // Its own timer later finds it gone and leaves the other alone until its time.
        f.clock.advance(4999);
        QCOMPARE(f.titles(), QStringList({"second"}));
    }

    void theAlertPlaysAtTheVolumeOfThePostingMoment()
    {
        BannersFixture f;
        f.state.preferences().setVolume(0.3);
        f.state.preferences().setRingtone(Ringtone::sonumi);
        f.post("loud");
        // Raised only after the post, so the recorded 0.3 shows that the volume was taken when the
        // banner was posted.
        f.state.preferences().setVolume(0.9);
        QCOMPARE(f.played.size(), 1);
        QCOMPARE(f.played[0].file, QString("alert-sonumi.aiff"));
        QCOMPARE(f.played[0].volume, 0.3);
        QCOMPARE(f.played[0].maxSeconds, 4.0);

        // This post asks for no sound, and the next one asks for it with no ringtone chosen. Both
        // still add a banner, hence three banners but one played alert.
        f.post("quiet", false);
        f.state.preferences().setRingtone(Ringtone::none);
        f.post("none");
        QCOMPARE(f.played.size(), 1);
        QCOMPARE(f.state.overlays().bannerCount(), 3);
    }

    void notificationsOffShowAndPlayNothing()
    {
        BannersFixture f;
        f.state.preferences().setNotificationsEnabled(false);
        // A banner that is not shown must not leave an expiry timer behind either, so the clock's
        // pending count has to stay the same.
        const int pending = f.clock.pendingCount();
        f.post("hidden");
        QVERIFY(f.state.overlays().banners().isEmpty());
        QVERIFY(f.played.isEmpty());
        QCOMPARE(f.clock.pendingCount(), pending);
    }

    void qmlSeesTheBanners()
    {
        BannersFixture f;
        f.state.overlays().notify("settings", "Update", "Ready", "softwareUpdate", false);
        // The app name is unknown, so this call adds nothing and the list holds only the first
        // banner.
        f.state.overlays().notify("bogus", "Lost", "", "", false);
        const QVariantList banners = f.state.overlays().property("banners").toList();
        QCOMPARE(banners.size(), 1);
        const QVariantMap banner = banners.first().toMap();
        QCOMPARE(banner.value("app").toString(), QString("settings"));
        QCOMPARE(banner.value("opens").toString(), QString("softwareUpdate"));
        f.state.overlays().dismissBanner(banner.value("id").toString());
        QVERIFY(f.state.overlays().banners().isEmpty());
    }

    // The QML faces of the store's new parts and of the confirm dialog's centre.
    void qmlReadsPagesBannersAndQuestions()
    {
        ManualClock clock;
        TestServices services(&clock);
        SystemState &state = services.root().system();
        state.overlays().notify(Banner{QUuid::createUuid(), AppID::music, QStringLiteral("hello"), QString(), std::nullopt}, false);
        state.windows().open(AppID::music);
        // Moves no time, but lets work that is already due run before the zoom is toggled.
        clock.advance(0);
        state.windows().tiling().toggleZoom(WindowKey::app(AppID::music));
        ConfirmRequest question;
        question.title = "Sure?";
        services.root().confirm().setRequest(question);
        QQmlComponent component(&services.engine());
        // The bindings are evaluated while create() builds the object, so the banner, the zoom and
        // the question are set up before it.
        component.setData("import QtQml\nimport OrvoOS\nQtObject {\n"
                          "  property string page: SystemState.pages.settingsPage\n"
                          "  property string banner: SystemState.overlays.banners[0].title\n"
                          "  property bool fullScreen: SystemState.windows.inFullScreen\n"
                          "  property real spring: SystemState.windows.tiling.frameSpring.response\n"
                          "  property string question: ConfirmCenter.title\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        // A QML error leaves no object to read from; the component's own message then becomes the
        // failure text.
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("page").toString(), QString("general"));
        QCOMPARE(object->property("banner").toString(), QString("hello"));
        QVERIFY(object->property("fullScreen").toBool());
        QCOMPARE(object->property("spring").toDouble(), 0.33);
        QCOMPARE(object->property("question").toString(), QString("Sure?"));
    }

    void powerOffClearsBannersAndOverlays()
    {
        BannersFixture f;
        // Empty actions let shutDown() be called without doing anything to the machine that runs
        // the test.
        f.state.setPowerActions([] {}, [] {});
        f.post("one");
        f.state.overlays().toggleWidgets();
        f.state.shutDown();
        QVERIFY(f.state.overlays().banners().isEmpty());
        QVERIFY(!f.state.overlays().widgetsOpen());
        // Passes the time at which the banner would have expired, to show that the late timer does
        // no harm and brings nothing back.
        f.clock.advance(5000);
        QVERIFY(f.state.overlays().banners().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included here,
// after the class.
ORVO_TEST_MAIN(BannersTest)
#include "tst_banners.moc"
