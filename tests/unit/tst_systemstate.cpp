#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/FolderPickerCenter.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {
const WindowKey kFiles = WindowKey::app(AppID::files);
const WindowKey kMusic = WindowKey::app(AppID::music);
const WindowKey kExplorer = WindowKey::app(AppID::explorer);

// A store over its own defaults file and a clock the test moves.
struct Fixture
{
    explicit Fixture(const QDateTime &start = QDateTime(QDate(2026, 6, 15), QTime(9, 41, 10)))
        : clock(start), defaults(std::make_unique<UserDefaults>(dir.filePath("defaults.json")))
    {
    }
    SystemState &state()
    {
        if (!store) {
            store = std::make_unique<SystemState>(*defaults);
            store->setPowerActions([this] { ++relaunches; }, [this] { ++terminations; });
        }
        return *store;
    }
    // A second start of the program over the same defaults.
    SystemState &restarted()
    {
        store.reset();
        defaults->flush();
        defaults = std::make_unique<UserDefaults>(dir.filePath("defaults.json"));
        return state();
    }

    QTemporaryDir dir;
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<SystemState> store;
    int relaunches = 0;
    int terminations = 0;
};

QStringList raw(const QList<AppID> &apps)
{
    return AppIDs::rawValues(apps);
}
}

class SystemStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartTakesTheDefaults()
    {
        Fixture f;
        SystemState &s = f.state();
        QCOMPARE(s.phase(), SystemState::Phase::booting);
        QVERIFY(s.autoAppearance());
        QVERIFY(!s.isDark());
        QCOMPARE(s.volume(), 0.8);
        QCOMPARE(s.ringtone(), Ringtone::boop);
        QVERIFY(s.notificationsEnabled());
        QVERIFY(s.tileMargins());
        QCOMPARE(s.dockIconSize(), 46.0);
        QCOMPARE(s.wallpaperIndex(), 5);
        QCOMPARE(raw(s.dockOrder()), QStringList({"spotlight", "files", "settings", "music", "explorer", "appStore"}));
        QCOMPARE(f.defaults->stringArrayValue("dockKnownApps")->size(), 7);
        QCOMPARE(raw(s.spotlightOrder()), QStringList({"files", "settings", "music", "explorer", "appStore", "textEdit"}));
        QCOMPARE(SystemState::current(), &s);
        // Creation writes nothing back but the Dock's known apps.
        QVERIFY(!f.defaults->contains("volume"));
        QVERIFY(!f.defaults->contains("isDark"));
    }

    void damagedOrWrongValuesTakeTheirDefaultAndSpareTheRest()
    {
        Fixture f;
        f.defaults->set("volume", "loud");
        f.defaults->set("dockIconSize", 120);
        f.defaults->set("fixedWallpaper", 17);
        f.defaults->set("ringtone", "Klaxon");
        f.defaults->set("isDark", "yes");
        f.defaults->set("autoAppearance", false);
        f.defaults->set("tileMargins", false);
        f.defaults->set("accountName", QVariantList{1, 2});
        f.defaults->set("dockOrder", QVariantList{3, "music", "bogus", "explorer"});
        f.defaults->set("spotlightOrder", "music");
        f.defaults->set("regional", QByteArray(R"({"region": "GB"})"));
        SystemState &s = f.state();
        QCOMPARE(s.regionalChoices(), RegionalSettings());
        QCOMPARE(s.volume(), 0.8);
        QCOMPARE(s.dockIconSize(), 88.0);
        QCOMPARE(s.fixedWallpaper(), std::nullopt);
        QCOMPARE(s.ringtone(), Ringtone::boop);
        QVERIFY(!s.isDark());
        QVERIFY(!s.autoAppearance());
        QVERIFY(!s.tileMargins());
        QCOMPARE(s.accountName(), QString());
        QCOMPARE(raw(s.dockOrder()), QStringList({"spotlight", "files", "music", "explorer"}));
        QCOMPARE(s.spotlightOrder().size(), 6);
        // The damaged values are left for the user's next choice, not erased.
        QCOMPARE(f.defaults->stringValue("volume"), std::optional<QString>("loud"));
    }

    void volumeAndIconSizeClampOnReadAndWrite_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("read");
        QTest::newRow("volume above") << "volume" << 3.0 << 1.0;
        QTest::newRow("volume below") << "volume" << -0.5 << 0.0;
        QTest::newRow("volume in range") << "volume" << 0.35 << 0.35;
        QTest::newRow("icons below") << "dockIconSize" << 10.0 << 32.0;
        QTest::newRow("icons above") << "dockIconSize" << 120.0 << 88.0;
        QTest::newRow("icons fractional") << "dockIconSize" << 46.5 << 46.5;
    }
    void volumeAndIconSizeClampOnReadAndWrite()
    {
        QFETCH(QString, key);
        QFETCH(double, stored);
        QFETCH(double, read);
        Fixture f;
        f.defaults->set(key, stored);
        SystemState &s = f.state();
        const auto value = [&] { return key == "volume" ? s.volume() : s.dockIconSize(); };
        QCOMPARE(value(), read);
        // Writing goes through the same range, and the key holds what the store holds.
        if (key == "volume")
            s.setVolume(stored);
        else
            s.setDockIconSize(stored);
        QCOMPARE(value(), read);
        QCOMPARE(f.defaults->doubleValue(key), std::optional<double>(read));
    }

    void assigningWritesAlwaysAndNotifiesOnChange()
    {
        Fixture f;
        SystemState &s = f.state();
        QSignalSpy spy(&s, &SystemState::tileMarginsChanged);
        s.setTileMargins(true);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.defaults->boolValue("tileMargins"), std::optional<bool>(true));
        s.setTileMargins(false);
        QCOMPARE(spy.count(), 1);
        QSignalSpy volume(&s, &SystemState::volumeChanged);
        s.setVolume(0.8);
        QCOMPARE(volume.count(), 0);
        QVERIFY(f.defaults->contains("volume"));

        s.setFixedWallpaper(16);
        s.setRingtone(Ringtone::none);
        s.setDockOrder({AppID::spotlight, AppID::files, AppID::music});
        RegionalSettings choices;
        choices.languages = {"en-GB"};
        choices.region = "GB";
        s.setRegionalChoices(choices);
        s.setUse24Hour(true);
        QCOMPARE(SystemState::formats().use24Hour, std::optional<bool>(true));
        SystemState &again = f.restarted();
        QCOMPARE(again.regionalChoices(), choices);
        QCOMPARE(again.wallpaperIndex(), 16);
        QCOMPARE(again.ringtone(), Ringtone::none);
        QVERIFY(!again.tileMargins());
        QCOMPARE(raw(again.dockOrder()), QStringList({"spotlight", "files", "music"}));
    }

    void fixedWallpaperOutsideItsRangeFollowsTheHour_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("zero") << 0 << 5;
        QTest::newRow("seventeen") << 17 << 5;
        QTest::newRow("sixteen") << 16 << 16;
    }
    void fixedWallpaperOutsideItsRangeFollowsTheHour()
    {
        QFETCH(int, stored);
        QFETCH(int, index);
        Fixture f;
        f.defaults->set("fixedWallpaper", stored);
        QCOMPARE(f.state().wallpaperIndex(), index);
    }

    void vanishedPhotoWallpapersAreDropped()
    {
        Fixture f;
        const QString kept = f.dir.filePath("kept.jpg");
        const QString gone = f.dir.filePath("gone.jpg");
        QFile(kept).open(QIODevice::WriteOnly);
        f.defaults->set("wallpaperPhotos", QStringList{gone, kept});
        f.defaults->set("photoWallpaper", gone);
        SystemState &s = f.state();
        QCOMPARE(s.wallpaperPhotos(), QStringList{kept});
        QCOMPARE(s.photoWallpaper(), std::nullopt);
    }

    void minuteClockFollowsEveryKindOfJump()
    {
        Fixture f(QDateTime(QDate(2026, 6, 15), QTime(6, 59, 10)));
        SystemState &s = f.state();
        QVERIFY(s.isDark());
        QSignalSpy now(&s, &SystemState::nowChanged);
        f.clock.advance(30'000);
        QCOMPARE(now.count(), 0);
        f.clock.advance(20'000);
        QCOMPARE(now.count(), 1);
        QVERIFY(!s.isDark());
        QCOMPARE(s.appearanceSpring(), (Spring{0.52, 1.0}));
        QCOMPARE(f.defaults->boolValue("isDark"), std::optional<bool>(false));

        // An hour jump that lands on the same minute number.
        f.clock.setNow(s.now().addSecs(3600));
        f.clock.advance(1000);
        QCOMPARE(now.count(), 2);
        QCOMPARE(s.now().time().hour(), 8);

        // A time-zone change: same minute field, another offset.
        const QDateTime here = Clock::shared().now();
        f.clock.setNow(QDateTime(here.date(), here.time(), Qt::OffsetFromUTC, here.offsetFromUtc() + 3600));
        f.clock.advance(1000);
        QCOMPARE(now.count(), 3);
    }

    void choosingDarkEndsAutomaticAppearance()
    {
        Fixture f;
        SystemState &s = f.state();
        s.setDark(true);
        QVERIFY(!s.autoAppearance());
        QVERIFY(s.isDark());
        QCOMPARE(s.wallpaperIndex(), 16);
        f.clock.advance(3 * 3600 * 1000);
        QVERIFY(s.isDark());
    }

    void reloadTakesSyncedValues()
    {
        Fixture f;
        SystemState &s = f.state();
        f.defaults->set("autoAppearance", false);
        f.defaults->set("isDark", true);
        f.defaults->set("volume", 0.3);
        f.defaults->set("ringtone", "Nope");
        f.defaults->set("dockIconSize", 200);
        f.defaults->set("dockOrder", QStringList{"music"});
        s.reloadPreferences();
        QVERIFY(s.isDark());
        QCOMPARE(s.volume(), 0.3);
        QCOMPARE(s.ringtone(), Ringtone::boop);
        QCOMPARE(s.dockIconSize(), 88.0);
        QCOMPARE(raw(s.dockOrder()), QStringList({"spotlight", "files", "music"}));
    }

    void dockOrderKeepsRemovedAppsOutAndAddsNewOnes()
    {
        Fixture f;
        f.defaults->set("dockOrder", QStringList{"music", "files", "spotlight", "explorer"});
        f.defaults->set("dockKnownApps", QStringList{"spotlight", "files", "settings", "music", "explorer"});
        f.defaults->set("spotlightOrder", QStringList{"music", "spotlight", "files"});
        // appStore is new to this Dock: it joins once; settings was removed by the user.
        QCOMPARE(raw(SystemState::loadDockOrder(*f.defaults)),
                 QStringList({"spotlight", "files", "music", "explorer", "appStore"}));
        QCOMPARE(raw(SystemState::loadDockOrder(*f.defaults)),
                 QStringList({"spotlight", "files", "music", "explorer"}));
        QCOMPARE(raw(SystemState::loadSpotlightOrder(*f.defaults)),
                 QStringList({"music", "files", "settings", "explorer", "appStore", "textEdit"}));
    }

    void pinningRespectsTheFixedApps()
    {
        Fixture f;
        SystemState &s = f.state();
        s.setDockOrder({AppID::spotlight, AppID::files, AppID::music});
        s.setDockIconFrames({{AppID::spotlight, QRectF(100, 750, 46, 46)},
                             {AppID::files, QRectF(150, 750, 46, 46)},
                             {AppID::music, QRectF(200, 750, 46, 46)}});
        s.pinToDock(AppID::explorer, 10);
        QCOMPARE(raw(s.dockOrder()), QStringList({"spotlight", "files", "explorer", "music"}));
        s.pinToDock(AppID::music, 10);
        QCOMPARE(s.dockOrder().size(), 4);
    }

    void lateBootCannotUndoPowerOff()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::files);
        s.restart();
        QCOMPARE(s.phase(), SystemState::Phase::off);
        QVERIFY(s.windows().isEmpty());
        QVERIFY(s.runningApps().isEmpty());
        // The boot screen's sequence finishes after the restart began.
        s.finishBoot();
        QCOMPARE(s.phase(), SystemState::Phase::off);
        f.clock.advance(1199);
        QCOMPARE(f.relaunches, 0);
        f.clock.advance(1);
        QCOMPARE(f.relaunches, 1);
    }

    void powerPhases()
    {
        Fixture f;
        SystemState &s = f.state();
        QSignalSpy phase(&s, &SystemState::phaseChanged);
        s.finishBoot();
        s.finishBoot();
        QCOMPARE(phase.count(), 1);
        QCOMPARE(s.phase(), SystemState::Phase::desktop);

        s.open(AppID::music);
        s.toggleControlCenter();
        bool musicQuit = false;
        s.setQuitHandler(AppID::music, [&] { musicQuit = true; });
        s.shutDown();
        QCOMPARE(s.phase(), SystemState::Phase::off);
        QVERIFY(musicQuit);
        QVERIFY(!s.controlCenterOpen());
        QVERIFY(s.zOrder().isEmpty());
        f.clock.advance(5000);
        QCOMPARE(f.relaunches + f.terminations, 0);

        Fixture g;
        g.state().restartForUpdate();
        g.clock.advance(800);
        QCOMPARE(g.terminations, 1);
        QCOMPARE(g.relaunches, 0);
    }

    void openingRevealsOnTheNextTurn()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::spotlight);
        QVERIFY(s.spotlightOpen());
        QVERIFY(s.runningApps().isEmpty());
        QVERIFY(s.windows().isEmpty());

        s.open(AppID::files);
        QVERIFY(!s.spotlightOpen());
        QVERIFY(s.windowState(kFiles)->isMinimized);
        QCOMPARE(s.zOrder(), QList<WindowKey>{kFiles});
        f.clock.advance(0);
        QVERIFY(!s.windowState(kFiles)->isMinimized);
        QCOMPARE(s.focusedApp(), std::optional<AppID>(AppID::files));

        // A second open neither duplicates nor moves the window.
        const QRectF frame = s.windowState(kFiles)->frame;
        s.open(AppID::music);
        f.clock.advance(0);
        s.open(AppID::files);
        QCOMPARE(s.windows().size(), 2);
        QVERIFY(exactlyEqual(s.windowState(kFiles)->frame, frame));
        QCOMPARE(s.zOrder(), (QList<WindowKey>{kMusic, kFiles}));
        // The second window was cascaded.
        QCOMPARE(s.windowState(kMusic)->frame.x(), 128.0 + 28);

        s.setDesktopActive(true);
        QCOMPARE(s.focusedApp(), std::nullopt);
        s.focus(kFiles);
        QVERIFY(!s.desktopActive());
        QCOMPARE(s.focusedApp(), std::optional<AppID>(AppID::files));
    }

    void aLateRevealNeverUndoesAUserAction()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::files);
        s.minimize(kFiles);
        f.clock.advance(0);
        QVERIFY(s.windowState(kFiles)->isMinimized);
        QCOMPARE(s.focusedApp(), std::nullopt);
    }

    void closingFoldsThenRemovesButKeepsTheAppRunning()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::explorer);
        f.clock.advance(0);
        s.setExplorerRequest(QUrl("https://example.org/"));
        s.close(kExplorer);
        QVERIFY(s.windowState(kExplorer)->isMinimized);
        QVERIFY(s.dockBackdropMounted());
        f.clock.advance(319);
        QVERIFY(s.windows().contains(kExplorer));
        f.clock.advance(1);
        QVERIFY(!s.windows().contains(kExplorer));
        QVERIFY(s.zOrder().isEmpty());
        QVERIFY(s.runningApps().contains(AppID::explorer));
        QVERIFY(s.explorerRequest().isEmpty());

        // Reopening while the close is pending keeps the same window.
        s.open(AppID::files);
        f.clock.advance(0);
        const QRectF frame = s.windowState(kFiles)->frame;
        s.close(kFiles);
        f.clock.advance(100);
        s.open(AppID::files);
        f.clock.advance(500);
        QVERIFY(s.windowState(kFiles));
        QVERIFY(!s.windowState(kFiles)->isMinimized);
        QVERIFY(exactlyEqual(s.windowState(kFiles)->frame, frame));
    }

    void quittingExplorerClosesAllItsWindows()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::explorer);
        QTemporaryDir browserDir;
        UserDefaults browserDefaults(browserDir.filePath("browser.json"));
        BrowserServices services({browserDefaults, f.clock, nullptr, browserDir.filePath("history.json"), {}, {}, {}});
        auto *privateModel = services.newWindowModel(true);
        QPointer<ExplorerModel> watched(privateModel);
        const WindowKey browser = s.openBrowserWindow(privateModel, QPointF(100, 10));
        // Centred under the dropped tab, 20 above it but not above 0.
        QCOMPARE(s.windowState(browser)->frame, QRectF(-282.5, 0, 765, 493));
        s.openFilePicker(WindowKey::filePicker(AppID::explorer), false);
        QVERIFY(s.isOpen(AppID::explorer));
        int handlerRuns = 0;
        s.setQuitHandler(AppID::explorer, [&] { ++handlerRuns; });
        s.quit(AppID::explorer);
        QVERIFY(!s.runningApps().contains(AppID::explorer));
        QVERIFY(!s.windows().contains(browser));
        QVERIFY(s.browserModels().isEmpty());
        QCOMPARE(handlerRuns, 1);
        f.clock.advance(320);
        QVERIFY(s.windows().isEmpty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }

    void closingThePendingPickerCancelsItsRequestOnce()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::files);
        f.clock.advance(0);
        int cancels = 0;
        int completions = 0;
        FolderPickerCenter::shared().setSystem(&s);
        FolderPickerRequest request;
        request.mode = FolderPickerMode::save(QStringLiteral("Untitled.txt"));
        request.done = [&](const QList<QUrl> &) { ++completions; };
        request.cancelled = [&] { ++cancels; };
        FolderPickerCenter::shared().present(std::move(request));
        const WindowKey picker = WindowKey::filePicker(AppID::files);
        QCOMPARE(FolderPickerCenter::shared().windowKey(), std::optional<WindowKey>(picker));
        QCOMPARE(s.windowState(picker)->pickerSize, std::optional<QSizeF>(QSizeF(646, 414)));
        QCOMPARE(s.zOrder().last(), picker);
        s.close(picker);
        QCOMPARE(cancels, 1);
        QCOMPARE(completions, 0);
        QVERIFY(!s.windows().contains(picker));
        QCOMPARE(FolderPickerCenter::shared().windowKey(), std::nullopt);
    }

    void movingFitsTheDesktop()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::files);
        s.moveWindow(kFiles, QRectF(-2000, -10, 700, 400));
        QCOMPARE(s.windowState(kFiles)->frame, QRectF(-580, 0, 700, 400));
        s.moveWindow(WindowKey::app(AppID::music), QRectF(0, 0, 700, 400));
        QVERIFY(!s.windowState(WindowKey::app(AppID::music)));
    }

    void swallowsOverlapIntoOne()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::files);
        s.open(AppID::music);
        f.clock.advance(0);
        s.minimize(kFiles);
        f.clock.advance(200);
        QVERIFY(s.dockSwallowing());
        s.minimize(kMusic);
        f.clock.advance(400);
        // The first swallow's stages at 0.38 and 0.6 did nothing; the second's are still to come.
        QVERIFY(s.dockBackdropMounted());
        QVERIFY(!s.dockSwallowing());
        f.clock.advance(199);
        QVERIFY(s.dockBackdropMounted());
        f.clock.advance(1);
        QVERIFY(!s.dockBackdropMounted());

        Fixture g;
        g.state().goHome();
        QVERIFY(!g.state().dockBackdropMounted());
    }

    void qmlSeesTheProcessStore()
    {
        Fixture f;
        SystemState &s = f.state();
        s.open(AppID::files);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport OrvoOS\nQtObject {\n"
                          "  property string front: SystemState.zOrder[0]\n"
                          "  property bool minimized: SystemState.windowState(front).isMinimized\n"
                          "  property real width: SystemState.windowState(front).frame.width\n"
                          "  property real icons: SystemState.dockIconSize\n"
                          "}\n",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("front").toString(), "app:files");
        QCOMPARE(object->property("minimized").toBool(), true);
        QCOMPARE(object->property("width").toDouble(), 731.0);
        QCOMPARE(object->property("icons").toDouble(), 46.0);
    }
};

ORVO_TEST_MAIN(SystemStateTest)
#include "tst_systemstate.moc"
