/*
 * Drives SystemState and the objects reached through it (preferences, windows, dock, overlays and
 * pages) and checks what a user or a second start would see. A test seeds raw keys in a
 * UserDefaults file and then asks the fixture for the store, which reads them on creation. Setters
 * travel the other way, and the key or a restarted store shows what was written. Time moves only
 * when a test moves the ManualClock, so reveals, folds and power-off can be checked to the
 * millisecond. Seeding has to come before the first call of state(), except where a test reloads
 * on purpose.
 */
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"
#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/HostDisk.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"
#include "TestServices.h"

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
struct SystemStateFixture
{
    // The default start of 9:41:10 lies in the light part of the day: isDark is false and the
    // hour's wallpaper is 5, and tests below rely on both. defaults is built from dir and clock,
    // so those two have to stay declared before it.
    explicit SystemStateFixture(const QDateTime &start = QDateTime(QDate(2026, 6, 15), QTime(9, 41, 10)))
        : clock(start), defaults(std::make_unique<UserDefaults>(dir.filePath("defaults.json"), clock))
    {
    }
    // Builds the store on the first call and returns the same one afterwards. Creation reads the
    // defaults, so keys set later stay unseen until a reload or a restart. The power actions only
    // count their calls; they capture this, so the fixture must not move while the store lives.
    SystemState &state()
    {
        if (!store) {
            store = std::make_unique<SystemState>(clock, *defaults, localization, confirm);
            store->setPowerActions([this] { ++relaunches; }, [this] { ++terminations; });
        }
        return *store;
    }
    // A second start of the program over the same defaults.
    SystemState &restarted()
    {
        // The store was built over *defaults, so it goes before that object is replaced. The flush
        // has to come before the new UserDefaults is made: make_unique runs while the old object
        // still exists, so nothing else would have put the latest values into the file by then.
        store.reset();
        defaults->flush();
        defaults = std::make_unique<UserDefaults>(dir.filePath("defaults.json"), clock);
        return state();
    }

    QTemporaryDir dir;
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults;
    Localization localization{ResourceBundle::path()};
    ConfirmCenter confirm;
    // Declared after everything it is built from, so it is destroyed before them. References
    // returned by state() end with it, also at restarted().
    std::unique_ptr<SystemState> store;
    int relaunches = 0;
    int terminations = 0;
};

// Orders are compared as raw strings, the same spelling that the defaults keys use.
QStringList raw(const QList<AppID> &apps)
{
    return AppIDs::rawValues(apps);
}
}

// The tests share no fixture, so their order does not matter. Qt Test runs the private slots, and
// a slot whose name ends in _data supplies the rows of the test it is named after.
class SystemStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartTakesTheDefaults()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        QCOMPARE(s.phase(), SystemState::Phase::booting);
        QVERIFY(s.preferences().autoAppearance());
        QVERIFY(!s.preferences().isDark());
        QCOMPARE(s.preferences().volume(), 0.8);
        QCOMPARE(s.preferences().ringtone(), Ringtone::boop);
        QVERIFY(s.preferences().notificationsEnabled());
        QVERIFY(s.preferences().tileMargins());
        QCOMPARE(s.preferences().dock()->dockIconSize(), 46.0);
        // No wallpaper was chosen, so the index comes from the hour: 5 at 9:41.
        QCOMPARE(s.preferences().wallpaperIndex(), 5);
        QCOMPARE(raw(s.preferences().dock()->dockOrder()), QStringList({"spotlight", "files", "settings", "music", "explorer", "appStore"}));
        // One more app is recorded as known than the Dock shows. A known app that is missing from
        // the order is not added at a later start.
        QCOMPARE(f.defaults->stringArrayValue("dockKnownApps")->size(), 7);
        QCOMPARE(raw(s.preferences().dock()->spotlightOrder()), QStringList({"files", "settings", "music", "explorer", "appStore", "textEdit"}));
        // Creation writes nothing back but the Dock's known apps.
        QVERIFY(!f.defaults->contains("volume"));
        QVERIFY(!f.defaults->contains("isDark"));
    }

    // The keys are judged one by one, and a number out of range is handled in two ways: an icon
    // size of 120 is clamped to 88, whereas wallpaper 17 counts as no choice at all.
    void damagedOrWrongValuesTakeTheirDefaultAndSpareTheRest()
    {
        SystemStateFixture f;
        f.defaults->set("volume", "loud");
        f.defaults->set("dockIconSize", 120);
        f.defaults->set("fixedWallpaper", 17);
        f.defaults->set("ringtone", "Klaxon");
        f.defaults->set("isDark", "yes");
        // Both false values are well formed and differ from the default true, so they prove that
        // good keys survive beside bad ones. With automatic appearance off, isDark also rests on
        // its own key rather than on the hour.
        f.defaults->set("autoAppearance", false);
        f.defaults->set("tileMargins", false);
        f.defaults->set("accountName", QVariantList{1, 2});
        // The number 3 and the unknown name are skipped, and spotlight and files are put in front,
        // which gives spotlight, files, music, explorer. No dockKnownApps is stored here, and the
        // absent settings and appStore are not added.
        f.defaults->set("dockOrder", QVariantList{3, "music", "bogus", "explorer"});
        // A plain string is not a list, so the full order of six is used instead of music alone.
        f.defaults->set("spotlightOrder", "music");
        // The object has a region but no other choice. It is dropped as a whole rather than
        // merged, so the result equals a default RegionalSettings.
        f.defaults->set("regional", QByteArray(R"({"region": "GB"})"));
        SystemState &s = f.state();
        QCOMPARE(s.preferences().regionalChoices(), RegionalSettings());
        QCOMPARE(s.preferences().volume(), 0.8);
        QCOMPARE(s.preferences().dock()->dockIconSize(), 88.0);
        QCOMPARE(s.preferences().wallpaper()->fixedWallpaper(), std::nullopt);
        QCOMPARE(s.preferences().ringtone(), Ringtone::boop);
        QVERIFY(!s.preferences().isDark());
        QVERIFY(!s.preferences().autoAppearance());
        QVERIFY(!s.preferences().tileMargins());
        QCOMPARE(s.preferences().accountName(), QString());
        QCOMPARE(raw(s.preferences().dock()->dockOrder()), QStringList({"spotlight", "files", "music", "explorer"}));
        QCOMPARE(s.preferences().dock()->spotlightOrder().size(), 6);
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
    // Reads a seeded value and then writes the same number through the setter. With an icon size
    // of 120 the getter gives 88 both times, and after the setter the key itself holds 88 in place
    // of 120.
    void volumeAndIconSizeClampOnReadAndWrite()
    {
        QFETCH(QString, key);
        QFETCH(double, stored);
        QFETCH(double, read);
        SystemStateFixture f;
        f.defaults->set(key, stored);
        SystemState &s = f.state();
        // Reads the store afresh on each call, so one lambda serves both before and after the
        // write.
        const auto value = [&] { return key == "volume" ? s.preferences().volume() : s.preferences().dock()->dockIconSize(); };
        QCOMPARE(value(), read);
        // Writing goes through the same range, and the key holds what the store holds.
        if (key == "volume")
            s.preferences().setVolume(stored);
        else
            s.preferences().dock()->setDockIconSize(stored);
        QCOMPARE(value(), read);
        // std::optional compares with ==, so the stored number has to match exactly, unlike the
        // fuzzy comparison QCOMPARE makes for plain doubles.
        QCOMPARE(f.defaults->doubleValue(key), std::optional<double>(read));
    }

    // Assigning the value already in force still writes the key, so what was only a default
    // becomes stored. The signal depends on a real change alone: true over true is silent, false
    // over true is not.
    void assigningWritesAlwaysAndNotifiesOnChange()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        QSignalSpy spy(&s.preferences(), &Preferences::tileMarginsChanged);
        s.preferences().setTileMargins(true);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.defaults->boolValue("tileMargins"), std::optional<bool>(true));
        s.preferences().setTileMargins(false);
        QCOMPARE(spy.count(), 1);
        QSignalSpy volume(&s.preferences(), &Preferences::volumeChanged);
        s.preferences().setVolume(0.8);
        QCOMPARE(volume.count(), 0);
        QVERIFY(f.defaults->contains("volume"));

        // 16 is the highest index accepted, and Ringtone::none is a choice of its own that must
        // not come back as boop, the fallback for an unreadable ringtone.
        s.preferences().wallpaper()->setFixedWallpaper(16);
        s.preferences().setRingtone(Ringtone::none);
        // The shortened order survives the restart. Creating the store recorded the known apps, so
        // settings, explorer and appStore count as removed and are not added again.
        s.preferences().dock()->setDockOrder({AppID::spotlight, AppID::files, AppID::music});
        RegionalSettings choices;
        choices.languages = {"en-GB"};
        choices.region = "GB";
        s.preferences().setRegionalChoices(choices);
        s.preferences().setUse24Hour(true);
        // From here on s and the senders of both spies are gone; only the new reference may be
        // used.
        SystemState &again = f.restarted();
        QCOMPARE(again.preferences().regionalChoices(), choices);
        QCOMPARE(again.preferences().wallpaperIndex(), 16);
        QCOMPARE(again.preferences().ringtone(), Ringtone::none);
        QVERIFY(!again.preferences().tileMargins());
        QCOMPARE(raw(again.preferences().dock()->dockOrder()), QStringList({"spotlight", "files", "music"}));
    }

    void fixedWallpaperOutsideItsRangeFollowsTheHour_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("zero") << 0 << 5;
        QTest::newRow("seventeen") << 17 << 5;
        QTest::newRow("sixteen") << 16 << 16;
    }
    // The values just outside the range, 0 and 17, are not clamped to a neighbour but treated as
    // no choice, so the hour decides: 5 at the fixture's 9:41.
    void fixedWallpaperOutsideItsRangeFollowsTheHour()
    {
        QFETCH(int, stored);
        QFETCH(int, index);
        SystemStateFixture f;
        f.defaults->set("fixedWallpaper", stored);
        QCOMPARE(f.state().preferences().wallpaperIndex(), index);
    }

    void vanishedPhotoWallpapersAreDropped()
    {
        SystemStateFixture f;
        const QString kept = f.dir.filePath("kept.jpg");
        const QString gone = f.dir.filePath("gone.jpg");
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement. An empty file is enough to be kept. The other path is never created, so
        // it is dropped from the list and as the chosen wallpaper.
        QFile(kept).open(QIODevice::WriteOnly);
        f.defaults->set("wallpaperPhotos", QStringList{gone, kept});
        f.defaults->set("photoWallpaper", gone);
        SystemState &s = f.state();
        QCOMPARE(s.preferences().wallpaper()->wallpaperPhotos(), QStringList{kept});
        QCOMPARE(s.preferences().wallpaper()->photoWallpaper(), std::nullopt);
    }

    void minuteClockFollowsEveryKindOfJump()
    {
        // The clock goes from 6:59:10 to 6:59:40 and then to 7:00:00. Only the step into a new
        // minute emits nowChanged, and the same step ends the dark hours, so the appearance turns
        // light, takes its spring and is written to isDark.
        SystemStateFixture f(QDateTime(QDate(2026, 6, 15), QTime(6, 59, 10)));
        SystemState &s = f.state();
        QVERIFY(s.preferences().isDark());
        QSignalSpy now(&s.preferences(), &Preferences::nowChanged);
        f.clock.advance(30'000);
        QCOMPARE(now.count(), 0);
        f.clock.advance(20'000);
        QCOMPARE(now.count(), 1);
        QVERIFY(!s.preferences().isDark());
        QCOMPARE(s.preferences().appearanceSpring(), (Spring{0.52, 1.0}));
        QCOMPARE(f.defaults->boolValue("isDark"), std::optional<bool>(false));

        // An hour jump that lands on the same minute number.
        f.clock.setNow(s.preferences().now().addSecs(3600));
        // From 7:00 to 8:00 the minute field stays 0, so comparing that field alone would miss the
        // jump. One more second on the clock is enough for it to be noticed.
        f.clock.advance(1000);
        QCOMPARE(now.count(), 2);
        QCOMPARE(s.preferences().now().time().hour(), 8);

        // A time-zone change: same minute field, another offset.
        const QDateTime here = f.clock.now();
        // Date and time read the same while the offset grows by 3600 seconds, so only the offset,
        // and with it the instant, tells the two apart.
        f.clock.setNow(QDateTime(here.date(), here.time(), Qt::OffsetFromUTC, here.offsetFromUtc() + 3600));
        f.clock.advance(1000);
        QCOMPARE(now.count(), 3);
    }

    // At 9:41 automatic appearance gives light, so an explicit dark can last only if it switches
    // the automatic off. Three hours later, at 12:41, it is still dark. The wallpaper follows the
    // appearance: 16 in place of 5.
    void choosingDarkEndsAutomaticAppearance()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        s.preferences().setDark(true);
        QVERIFY(!s.preferences().autoAppearance());
        QVERIFY(s.preferences().isDark());
        QCOMPARE(s.preferences().wallpaperIndex(), 16);
        f.clock.advance(3 * 3600 * 1000);
        QVERIFY(s.preferences().isDark());
    }

    // Here the keys change under a store that already exists. A reload applies the same checks as
    // a start: 200 is clamped to 88, an unknown ringtone gives boop, and a Dock of music alone
    // gets spotlight and files in front.
    void reloadTakesSyncedValues()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        // While this is on, the hour and not the stored isDark decides, and at 9:41 that would be
        // light.
        f.defaults->set("autoAppearance", false);
        f.defaults->set("isDark", true);
        f.defaults->set("volume", 0.3);
        f.defaults->set("ringtone", "Nope");
        f.defaults->set("dockIconSize", 200);
        f.defaults->set("dockOrder", QStringList{"music"});
        s.preferences().reloadPreferences();
        QVERIFY(s.preferences().isDark());
        QCOMPARE(s.preferences().volume(), 0.3);
        QCOMPARE(s.preferences().ringtone(), Ringtone::boop);
        QCOMPARE(s.preferences().dock()->dockIconSize(), 88.0);
        QCOMPARE(raw(s.preferences().dock()->dockOrder()), QStringList({"spotlight", "files", "music"}));
    }

    // Calls the loaders directly on the defaults, with no store in between. Loading the Dock order
    // is not a pure read: it also updates the record of known apps.
    void dockOrderKeepsRemovedAppsOutAndAddsNewOnes()
    {
        SystemStateFixture f;
        f.defaults->set("dockOrder", QStringList{"music", "files", "spotlight", "explorer"});
        f.defaults->set("dockKnownApps", QStringList{"spotlight", "files", "settings", "music", "explorer"});
        // Spotlight is dropped from its own list. Stored apps keep their order, and the absent
        // ones follow: music, files, then settings, explorer, appStore, textEdit.
        f.defaults->set("spotlightOrder", QStringList{"music", "spotlight", "files"});
        // appStore is new to this Dock: it joins once; settings was removed by the user.
        QCOMPARE(raw(DockPreferences::loadDockOrder(*f.defaults)),
                 QStringList({"spotlight", "files", "music", "explorer", "appStore"}));
        // The first call recorded appStore as known but left the stored dockOrder as it was, so
        // the same order now reads as if the user had removed it. A caller has to keep the first
        // result.
        QCOMPARE(raw(DockPreferences::loadDockOrder(*f.defaults)),
                 QStringList({"spotlight", "files", "music", "explorer"}));
        QCOMPARE(raw(DockPreferences::loadSpotlightOrder(*f.defaults)),
                 QStringList({"music", "files", "settings", "explorer", "appStore", "textEdit"}));
    }

    void pinningRespectsTheFixedApps()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        s.preferences().dock()->setDockOrder({AppID::spotlight, AppID::files, AppID::music});
        s.dock().setDockIconFrames({{AppID::spotlight, QRectF(100, 750, 46, 46)},
                             {AppID::files, QRectF(150, 750, 46, 46)},
                             {AppID::music, QRectF(200, 750, 46, 46)}});
        // An x of 10 lies left of the three icons, yet explorer lands third: nothing is pinned in
        // front of spotlight and files.
        s.dock().pinToDock(AppID::explorer, 10);
        QCOMPARE(raw(s.preferences().dock()->dockOrder()), QStringList({"spotlight", "files", "explorer", "music"}));
        // music is in the Dock already, so the count stays at four and no duplicate appears.
        s.dock().pinToDock(AppID::music, 10);
        QCOMPARE(s.preferences().dock()->dockOrder().size(), 4);
    }

    // restart() sets the phase to off and empties the windows at once, while the relaunch itself
    // waits. A finishBoot() arriving in that gap must not show a desktop that is about to go away.
    void lateBootCannotUndoPowerOff()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        // The clock is not advanced, so this window's reveal is still pending when restart()
        // clears the windows.
        s.windows().open(AppID::files);
        s.restart();
        QCOMPARE(s.phase(), SystemState::Phase::off);
        QVERIFY(s.windows().states().isEmpty());
        QVERIFY(s.windows().runningApps().isEmpty());
        // The boot screen's sequence finishes after the restart began.
        s.finishBoot();
        QCOMPARE(s.phase(), SystemState::Phase::off);
        // The relaunch is due at 1200 ms: no call at 1199, exactly one at 1200.
        f.clock.advance(1199);
        QCOMPARE(f.relaunches, 0);
        f.clock.advance(1);
        QCOMPARE(f.relaunches, 1);
    }

    void powerPhases()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        QSignalSpy phase(&s, &SystemState::phaseChanged);
        s.finishBoot();
        // The phase is desktop already, so the repeated call emits nothing.
        s.finishBoot();
        QCOMPARE(phase.count(), 1);
        QCOMPARE(s.phase(), SystemState::Phase::desktop);

        s.windows().open(AppID::music);
        s.overlays().toggleControlCenter();
        bool musicQuit = false;
        // Shows that shutting down quits a running app through its handler and does not merely
        // drop its window.
        s.windows().apps().setQuitHandler(AppID::music, [&] { musicQuit = true; });
        s.shutDown();
        QCOMPARE(s.phase(), SystemState::Phase::off);
        QVERIFY(musicQuit);
        QVERIFY(!s.overlays().controlCenterOpen());
        QVERIFY(s.windows().zOrder().isEmpty());
        // Shutting down stops at the off phase. Even 5000 ms later, well past the delays of both
        // restarts, neither power action has run.
        f.clock.advance(5000);
        QCOMPARE(f.relaunches + f.terminations, 0);

        // f is off by now, so the update restart gets a system of its own. Within 800 ms it calls
        // the second power action, the one that terminates, and not the first.
        SystemStateFixture g;
        g.state().restartForUpdate();
        g.clock.advance(800);
        QCOMPARE(g.terminations, 1);
        QCOMPARE(g.relaunches, 0);
    }

    // open() adds the window minimized and leaves its reveal pending; advance(0) then runs what is
    // due without moving the time. Code that needs a visible window has to let that turn pass.
    void openingRevealsOnTheNextTurn()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        // Spotlight is an overlay: opening it adds neither a running app nor a window, and opening
        // an app with a window closes it.
        s.windows().open(AppID::spotlight);
        QVERIFY(s.overlays().spotlightOpen());
        QVERIFY(s.windows().runningApps().isEmpty());
        QVERIFY(s.windows().states().isEmpty());

        s.windows().open(AppID::files);
        QVERIFY(!s.overlays().spotlightOpen());
        QVERIFY(s.windows().windowState(kFiles)->isMinimized);
        QCOMPARE(s.windows().zOrder(), QList<WindowKey>{kFiles});
        f.clock.advance(0);
        QVERIFY(!s.windows().windowState(kFiles)->isMinimized);
        QCOMPARE(s.windows().focusedApp(), std::optional<AppID>(AppID::files));

        // A second open neither duplicates nor moves the window.
        const QRectF frame = s.windows().windowState(kFiles)->frame;
        s.windows().open(AppID::music);
        f.clock.advance(0);
        // files is open already, so it is only raised. zOrder runs from back to front and now ends
        // with files.
        s.windows().open(AppID::files);
        QCOMPARE(s.windows().states().size(), 2);
        QVERIFY(exactlyEqual(s.windows().windowState(kFiles)->frame, frame));
        QCOMPARE(s.windows().zOrder(), (QList<WindowKey>{kMusic, kFiles}));
        // The second window was cascaded.
        QCOMPARE(s.windows().windowState(kMusic)->frame.x(), 128.0 + 28);

        // While the desktop is active no app has the focus, although windows are open. Focusing
        // one of them ends that state.
        s.windows().setDesktopActive(true);
        QCOMPARE(s.windows().focusedApp(), std::nullopt);
        s.windows().focus(kFiles);
        QVERIFY(!s.windows().desktopActive());
        QCOMPARE(s.windows().focusedApp(), std::optional<AppID>(AppID::files));
    }

    void aLateRevealNeverUndoesAUserAction()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        s.windows().open(AppID::files);
        // The window is still minimized from opening, so this call changes nothing visible. It has
        // to call off the pending reveal all the same, or advance(0) would bring the window back.
        s.windows().minimize(kFiles);
        f.clock.advance(0);
        QVERIFY(s.windows().windowState(kFiles)->isMinimized);
        QCOMPARE(s.windows().focusedApp(), std::nullopt);
    }

    void closingFoldsThenRemovesButKeepsTheAppRunning()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        s.windows().open(AppID::explorer);
        f.clock.advance(0);
        // Gives the close a request to clear; one left behind would outlive the window it was
        // meant for.
        s.pages().setExplorerRequest(QUrl("https://example.org/"));
        // The window folds at once and is removed after 320 ms. Closing is not quitting, so
        // explorer stays among the running apps.
        s.windows().close(kExplorer);
        QVERIFY(s.windows().windowState(kExplorer)->isMinimized);
        QVERIFY(s.dock().dockBackdropMounted());
        f.clock.advance(319);
        QVERIFY(s.windows().states().contains(kExplorer));
        f.clock.advance(1);
        QVERIFY(!s.windows().states().contains(kExplorer));
        QVERIFY(s.windows().zOrder().isEmpty());
        QVERIFY(s.windows().runningApps().contains(AppID::explorer));
        QVERIFY(s.pages().explorerRequest().isEmpty());

        // Reopening while the close is pending keeps the same window.
        s.windows().open(AppID::files);
        f.clock.advance(0);
        const QRectF frame = s.windows().windowState(kFiles)->frame;
        s.windows().close(kFiles);
        f.clock.advance(100);
        // The removal was due 320 ms after the close and this comes at 100. Running on to 600
        // shows that the pending removal no longer takes the window away.
        s.windows().open(AppID::files);
        f.clock.advance(500);
        QVERIFY(s.windows().windowState(kFiles));
        QVERIFY(!s.windows().windowState(kFiles)->isMinimized);
        QVERIFY(exactlyEqual(s.windows().windowState(kFiles)->frame, frame));
    }

    // Explorer has three windows here: its main one, one from the registered browser windows and a
    // file picker. Quitting has to reach all three.
    void quittingExplorerClosesAllItsWindows()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        s.windows().open(AppID::explorer);
        QTemporaryDir browserDir;
        UserDefaults browserDefaults(browserDir.filePath("browser.json"), f.clock);
        HostDisk disk;
        BrowserServices services({browserDefaults, f.clock, disk, nullptr, browserDir.filePath("history.json"), {}, {}, {}});
        auto *privateModel = services.newWindowModel(true);
        // Becomes null when the model is deleted, which lets the end of the test see that the
        // model went with its window.
        QPointer<ExplorerModel> watched(privateModel);
        s.windows().apps().registerWindows(AppID::explorer, services.windows());
        // x is 100 - 765 / 2 = -282.5, and y would be 10 - 20 = -10 but is held at 0.
        const WindowKey browser =
            s.windows().apps().openWindow(AppID::explorer, {.model = privateModel}, QPointF(100, 10)).value();
        // Centred under the dropped tab, 20 above it but not above 0.
        QCOMPARE(s.windows().windowState(browser)->frame, QRectF(-282.5, 0, 765, 493));
        s.windows().openFilePicker(WindowKey::filePicker(AppID::explorer), false);
        QVERIFY(s.windows().isOpen(AppID::explorer));
        int handlerRuns = 0;
        s.windows().apps().setQuitHandler(AppID::explorer, [&] { ++handlerRuns; });
        // The running entry and the browser window with its model go at once, and the rest is gone
        // after 320 ms. The handler runs once, not once per window.
        s.windows().quit(AppID::explorer);
        QVERIFY(!s.windows().runningApps().contains(AppID::explorer));
        QVERIFY(!s.windows().states().contains(browser));
        QVERIFY(services.windows().models().isEmpty());
        QCOMPARE(handlerRuns, 1);
        f.clock.advance(320);
        QVERIFY(s.windows().states().isEmpty());
        // Deferred deletions wait for an event loop, and none is running here, so they are
        // delivered by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watched);
    }

    void movingFitsTheDesktop()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        s.windows().open(AppID::files);
        // At least 120 points of the width stay on the desktop, so a window 700 wide stops at 120
        // - 700 = -580. Its top is held at 0.
        s.windows().moveWindow(kFiles, QRectF(-2000, -10, 700, 400));
        QCOMPARE(s.windows().windowState(kFiles)->frame, QRectF(-580, 0, 700, 400));
        // Moving a window that is not open is ignored and creates none.
        s.windows().moveWindow(WindowKey::app(AppID::music), QRectF(0, 0, 700, 400));
        QVERIFY(!s.windows().windowState(WindowKey::app(AppID::music)));
    }

    void swallowsOverlapIntoOne()
    {
        SystemStateFixture f;
        SystemState &s = f.state();
        s.windows().open(AppID::files);
        s.windows().open(AppID::music);
        f.clock.advance(0);
        s.windows().minimize(kFiles);
        f.clock.advance(200);
        QVERIFY(s.dock().dockSwallowing());
        // The second swallow starts at 200 ms, so its own stages fall at 580 and 800. At 600 the
        // swallowing is therefore over, while the backdrop stays until 800.
        s.windows().minimize(kMusic);
        f.clock.advance(400);
        // The first swallow's stages at 0.38 and 0.6 did nothing; the second's are still to come.
        QVERIFY(s.dock().dockBackdropMounted());
        QVERIFY(!s.dock().dockSwallowing());
        f.clock.advance(199);
        QVERIFY(s.dock().dockBackdropMounted());
        f.clock.advance(1);
        QVERIFY(!s.dock().dockBackdropMounted());

        SystemStateFixture g;
        // With no window open there is nothing to swallow, so no backdrop is mounted.
        g.state().windows().goHome();
        QVERIFY(!g.state().dock().dockBackdropMounted());
    }

    // The window is opened through the C++ reference and read back through the QML name, so both
    // have to mean the same store.
    void qmlSeesTheRootsStore()
    {
        ManualClock clock;
        TestServices services(&clock);
        SystemState &s = services.root().system();
        // The clock is not advanced, so the reveal has not run and QML must see the window as
        // minimized. It is the only window, so zOrder[0] is also the front one.
        s.windows().open(AppID::files);
        QQmlEngine &engine = services.engine();
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport OrvoOS\nQtObject {\n"
                          "  property string front: SystemState.windows.zOrder[0]\n"
                          "  property bool minimized: SystemState.windows.windowState(front).isMinimized\n"
                          "  property real width: SystemState.windows.windowState(front).frame.width\n"
                          "  property real icons: SystemState.preferences.dock.dockIconSize\n"
                          "}\n",
                          QUrl());
        // create() gives null when the text does not compile, and errorString() then tells why.
        // The object is destroyed before the component and the services that provide its engine.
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
