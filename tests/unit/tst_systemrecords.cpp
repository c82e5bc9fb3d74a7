/*
 * Pins down the small value types of the system state and the arithmetic that places windows and
 * dock icons. Everything is called directly with literal input and no window is opened. The checks
 * on names and keys go from raw string to value and back, because one spelling has to survive the
 * round trip. The geometry checks use mostly a 1280 × 774 desktop, and their expected rectangles
 * spell out the margins and limits. The last test covers the environment and arguments prepared
 * for a relaunch.
 */
#include "Model/AppID.h"
#include "Model/SystemState/Pages.h"
#include "Model/SystemState/Ringtone.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Model/SystemState/WindowKey.h"
#include "Model/SystemState/WindowState.h"
#include "Platform/Relaunch/Relaunch.h"

#include "TestMain.h"

#include <QSet>

class SystemRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appIDRawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("app");
        QTest::newRow("appStore") << "appStore" << int(AppID::appStore);
        QTest::newRow("textEdit") << "textEdit" << int(AppID::textEdit);
        // Matching is case-sensitive: "files" is the valid spelling. The value −1 stands for no
        // match in this table, as the enum itself has no such entry here.
        QTest::newRow("wrong case") << "Files" << -1;
        QTest::newRow("unknown") << "finder" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void appIDRawValues()
    {
        QFETCH(QString, raw);
        QFETCH(int, app);
        const auto parsed = AppIDs::fromRawValue(raw);
        QCOMPARE(parsed ? int(*parsed) : -1, app);
        // The way back is checked only after a match, since an empty optional must not be
        // dereferenced.
        if (parsed)
            QCOMPARE(AppIDs::rawValue(*parsed), raw);
    }

    void appListsKeepDeclarationOrder()
    {
        // The compare depends on order, so moving an enum entry or a list item shows up here. The
        // two lists also differ in content: spotlight is only in the dock list and textEdit only
        // in the window list.
        QCOMPARE(AppIDs::rawValues(AppIDs::windowApps()),
                 QStringList({"files", "settings", "music", "explorer", "appStore", "textEdit"}));
        QCOMPARE(AppIDs::rawValues(AppIDs::dockApps()),
                 QStringList({"spotlight", "files", "settings", "music", "explorer", "appStore"}));
    }

    void windowKeysRoundTripAndCompare()
    {
        const QUuid a = QUuid::createUuid();
        const QUuid b = QUuid::createUuid();
        const QList<WindowKey> keys{WindowKey::app(AppID::files), WindowKey::browser(a), WindowKey::browser(b),
                                    WindowKey::explorerSettings(), WindowKey::filePicker(AppID::files)};
        // Collects the keys to prove that no two are equal: a key that matched an earlier one
        // would leave the set smaller than the list.
        QSet<WindowKey> distinct;
        for (const WindowKey &key : keys) {
            const auto parsed = WindowKey::fromString(key.toString());
            // QVERIFY returns from the test on failure, so the dereference in the next line is
            // reached only with a value.
            QVERIFY(parsed);
            QCOMPARE(*parsed, key);
            // Equal keys must have equal hashes, or a parsed key would miss its entry in a QSet or
            // QHash.
            QCOMPARE(qHash(*parsed), qHash(key));
            distinct.insert(key);
        }
        // Browser windows with different ids, and an app window and its picker, are different windows.
        QCOMPARE(distinct.size(), keys.size());
        QCOMPARE(WindowKey::app(AppID::files).toString(), "app:files");
        QCOMPARE(WindowKey::filePicker(AppID::textEdit).toString(), "filePicker:textEdit");
        QCOMPARE(WindowKey::browser(a).toString(), "browser:" + a.toString(QUuid::WithoutBraces));
        // The app a key belongs to.
        QCOMPARE(WindowKey::explorerSettings().owner(), AppID::explorer);
        QCOMPARE(WindowKey::browser(a).owner(), AppID::explorer);
        QCOMPARE(WindowKey::filePicker(AppID::music).owner(), AppID::music);
        QVERIFY(WindowKey::app(AppID::explorer) != WindowKey::explorerSettings());
        // Covers wrong case, a missing name, an id that is not a UUID, an unknown app, an app name
        // without its prefix, and the empty string. Each has to be refused, not mapped to some
        // default window.
        for (const char *bad : {"app:Files", "app:", "browser:nope", "filePicker:x", "explorer", ""})
            QVERIFY2(!WindowKey::fromString(QString::fromUtf8(bad)), bad);
    }

    void windowStatesCompareExactlyAndByPresence()
    {
        WindowState a;
        a.frame = QRectF(10, 20, 700, 400);
        WindowState b = a;
        QCOMPARE(a, b);
        // A stored null rectangle is not the same as no stored rectangle: restoreFrame counts as
        // present here, so the states must differ.
        b.restoreFrame = QRectF();
        QVERIFY(a != b);
        b = a;
        // QRectF's own == would call these equal.
        b.frame.moveLeft(10.0000000001);
        // A shift of 0.0000000001 has to count as a change, so the states cannot rely on Qt's
        // fuzzy comparison.
        QVERIFY(a != b);
        b = a;
        b.pickerSize = QSizeF(646, 374);
        QVERIFY(a != b);
    }

    void ringtonesAndPages()
    {
        // The silent choice has no file, and the list of alerts leaves it out as well.
        QCOMPARE(Ringtones::file(Ringtone::none), std::nullopt);
        QCOMPARE(Ringtones::file(Ringtone::sonumi), std::optional<QString>("alert-sonumi.aiff"));
        QCOMPARE(Ringtones::alerts().size(), 14);
        QVERIFY(!Ringtones::alerts().contains(Ringtone::none));
        // Ringtone raw values start with a capital, unlike the page names below, which start in
        // lower case. For that reason "Updates" finds no store page.
        QCOMPARE(Ringtones::fromRawValue("Submerge"), std::optional<Ringtone>(Ringtone::submerge));
        QCOMPARE(Ringtones::fromRawValue("boop"), std::nullopt);

        QCOMPARE(Pages::settingsPage("languageRegion"), std::optional<SettingsPage>(SettingsPage::languageRegion));
        QCOMPARE(Pages::rawValue(SettingsPage::orvoPlus), "orvoPlus");
        QCOMPARE(Pages::parent(SettingsPage::ringtone), std::optional<SettingsPage>(SettingsPage::sound));
        // No parent means a page at the top level, while ringtone lies under sound.
        QCOMPARE(Pages::parent(SettingsPage::general), std::nullopt);
        QCOMPARE(Pages::musicPage("nowPlaying"), std::optional<MusicPage>(MusicPage::nowPlaying));
        QCOMPARE(Pages::storePage("Updates"), std::nullopt);
    }

    void initialFrames_data()
    {
        QTest::addColumn<int>("app");
        QTest::addColumn<QSizeF>("desktop");
        QTest::addColumn<int>("windowCount");
        QTest::addColumn<QRectF>("frame");
        const QSizeF desktop(1280, 774);
        // Work area 1280 × 692: Music's height is capped at 692 − 30.
        QTest::newRow("music") << int(AppID::music) << desktop << 0 << QRectF(128, 12, 1024, 662);
        // The first window is centred across: (1280 − 731) / 2 = 274.5. Each window already open
        // moves the next one 28 right and 28 down.
        QTest::newRow("one window cascades") << int(AppID::files) << desktop << 1
                                             << QRectF(274.5 + 28, 106.5 + 28, 731, 459);
        // The cascade has six steps, so with 6 windows open the offset is 0 again and the frame
        // equals that of a first window.
        QTest::newRow("seventh window starts over") << int(AppID::files) << desktop << 6
                                                    << QRectF(274.5, 106.5, 731, 459);
        // Settings' minimum (700 × 500) outweighs its preferred size.
        QTest::newRow("minimum first") << int(AppID::settings) << desktop << 0 << QRectF(290, 86, 700, 500);
        // Work area never lower than 200: the height is then 170.
        QTest::newRow("tiny desktop") << int(AppID::files) << QSizeF(600, 100) << 0 << QRectF(20, 12, 560, 170);
    }
    void initialFrames()
    {
        QFETCH(int, app);
        QFETCH(QSizeF, desktop);
        QFETCH(int, windowCount);
        QFETCH(QRectF, frame);
        const QRectF area = WindowGeometry::workArea(desktop, 46);
        // Compared exactly because QCOMPARE on QRectF is fuzzy and would let tiny differences
        // pass.
        QVERIFY(exactlyEqual(WindowGeometry::initialFrame(AppID(app), area, windowCount), frame));
    }

    void clampKeepsWindowsReachable_data()
    {
        QTest::addColumn<QRectF>("requested");
        QTest::addColumn<QRectF>("fitted");
        // A strip 120 wide stays on screen at either side: −580 + 700 = 120 here, and 1280 − 1160
        // = 120 in the next row.
        QTest::newRow("far left") << QRectF(-2000, 100, 700, 400) << QRectF(-580, 100, 700, 400);
        QTest::newRow("far right") << QRectF(5000, 100, 700, 400) << QRectF(1160, 100, 700, 400);
        QTest::newRow("above the menu bar") << QRectF(10, -50, 700, 400) << QRectF(10, 0, 700, 400);
        // The top edge can go no lower than 774 − 60 = 714, so a strip of the window's top stays
        // within reach.
        QTest::newRow("below the desktop") << QRectF(10, 2000, 700, 400) << QRectF(10, 714, 700, 400);
        // Size has limits too: at least 560 × 380 for this call, and at most the desktop itself,
        // as the next row shows.
        QTest::newRow("too small") << QRectF(10, 10, 100, 100) << QRectF(10, 10, 560, 380);
        QTest::newRow("too large") << QRectF(0, 0, 3000, 3000) << QRectF(0, 0, 1280, 774);
    }
    void clampKeepsWindowsReachable()
    {
        QFETCH(QRectF, requested);
        QFETCH(QRectF, fitted);
        QCOMPARE(WindowGeometry::clamp(requested, QSizeF(1280, 774)), fitted);
    }

    void pickerFramesStayInsideTheDesktop()
    {
        // The size is cut first, 414 to 300, and the position then follows from it: x becomes 1280
        // − 646 = 634 and y becomes 0. A picker has to fit completely, unlike a window, which may
        // hang over the edge.
        QCOMPARE(WindowGeometry::pickerFrame(QSizeF(646, 414), QPointF(900, -5), QSizeF(1280, 300)),
                 QRectF(634, 0, 646, 300));
        QCOMPARE(WindowGeometry::pickerFrame(QSizeF(646, 374), QPointF(-40, 50), QSizeF(1280, 774)),
                 QRectF(0, 50, 646, 374));
    }

    void dockGeometry()
    {
        // Without a reported icon a 50 × 50 place at the middle of the dock stands in: 1280 / 2 −
        // 25 = 615, and 774 − 70 = 704.
        QCOMPARE(WindowGeometry::dockIconRect(std::nullopt, QSizeF(1280, 774)), QRectF(615, 704, 50, 50));
        // A reported icon keeps its size and x but is lifted from 760 to 727.5, so that it ends at
        // 773.5, within the desktop.
        QCOMPARE(WindowGeometry::dockIconRect(QRectF(100, 760, 46, 46), QSizeF(1280, 774)),
                 QRectF(100, 727.5, 46, 46));
        QCOMPARE(WindowGeometry::dockArea({}), std::nullopt);
        const QHash<AppID, QRectF> frames{{AppID::spotlight, QRectF(100, 750, 46, 46)},
                                          {AppID::files, QRectF(150, 750, 46, 46)},
                                          {AppID::music, QRectF(200, 750, 46, 46)}};
        // The icons together span 100 to 246 across and 750 to 796 down. The area adds 24 at each
        // side and 22 above and below, giving 194 × 90.
        QCOMPARE(WindowGeometry::dockArea(frames), std::optional<QRectF>(QRectF(76, 728, 194, 90)));

        const QList<AppID> order{AppID::spotlight, AppID::files, AppID::music, AppID::settings};
        // Left of every movable icon: right after the two fixed apps.
        QCOMPARE(WindowGeometry::pinIndex(order, frames, 0), 2);
        // Music spans 200 to 246, so 223 is exactly its centre, and a drop there already counts as
        // behind it. Settings has no frame and does not move the result.
        QCOMPARE(WindowGeometry::pinIndex(order, frames, 223), 3);
        // No movable icon reported: the end.
        QCOMPARE(WindowGeometry::pinIndex(order, {}, 223), 4);
    }

    void relaunchDropsScriptedRunVariables()
    {
        QProcessEnvironment env;
        env.insert("ORVO_SCRIPT", "tour");
        env.insert("ORVO_SNAPSHOT_DIR", "/tmp/shots");
        env.insert("ORVO_MUTE", "1");
        const QProcessEnvironment next = Relaunch::environment(env);
        QVERIFY(!next.contains("ORVO_SCRIPT"));
        QVERIFY(!next.contains("ORVO_SNAPSHOT_DIR"));
        QCOMPARE(next.value("ORVO_MUTE"), "1");
        // A path with quotes or spaces never becomes part of the script text.
        const QStringList args = Relaunch::waiterArguments("/opt/my \"odd\" dir/OrvoOS", 4242);
        // The count is checked first because the lines below index into the list.
        QCOMPARE(args.size(), 5);
        // Item 1 is the script text. The path and the process number travel as separate arguments
        // behind it, so no quoting is needed.
        QVERIFY(!args[1].contains("odd"));
        QCOMPARE(args[2], "/opt/my \"odd\" dir/OrvoOS");
        QCOMPARE(args[3], "4242");
    }
};

// The macro takes the class name, and the moc output for that class follows it, as Q_OBJECT is
// used in a .cpp here.
ORVO_TEST_MAIN(SystemRecordsTest)
#include "tst_systemrecords.moc"
