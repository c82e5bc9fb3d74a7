/*
 * Drives tiling, snapping and full screen through a whole SystemState and compares the resulting
 * frames and flags. A test opens windows through the fixture, acts on them or on the tiling
 * object, and reads window states back as copies, so an earlier copy can be held against a later
 * one. The order of opening matters, since it sets the stacking from which tiling takes its
 * neighbours. Tests that set no desktop expect the numbers of the laptop rows: 1280 x 774, a Dock
 * size of 46 and margins.
 */
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {
const WindowKey kFiles = WindowKey::app(AppID::files);
const WindowKey kMusic = WindowKey::app(AppID::music);
const WindowKey kSettings = WindowKey::app(AppID::settings);
const WindowKey kExplorer = WindowKey::app(AppID::explorer);
const WindowKey kTextEdit = WindowKey::app(AppID::textEdit);

// Members are built in the order written, and that order is needed: parts takes the clock, and
// state takes both the clock and members of parts.
struct TilingFixture
{
    // Empty functions are installed as power actions, so a test cannot affect the machine through
    // them.
    TilingFixture() { state.setPowerActions([] {}, [] {}); }

    // Opens the apps in order and lets their windows unfold.
    void open(const QList<WindowKey> &keys)
    {
        for (const WindowKey &key : keys)
            state.windows().open(key.owner());
        // Advancing by zero leaves the time where it is, so tests start from settled windows
        // without using up any delay.
        clock.advance(0);
    }
    // Returns a copy, which later changes to the window do not touch. The key must belong to an
    // existing window, since the result of the lookup is dereferenced.
    WindowState window(const WindowKey &key) const { return *state.windows().windowState(key); }

    QTemporaryDir dir;
    ManualClock clock;
    SystemParts parts{clock};
    UserDefaults &defaults = parts.defaults;
    SystemState state{clock, parts.defaults, parts.localization, parts.confirm};
};

// Comparing the numbers one by one lets a failure name the one that is off. A failed QCOMPARE
// returns from this helper alone, so the calling test goes on with its next line.
void compareRect(const QRectF &actual, const QRectF &expected)
{
    QCOMPARE(actual.x(), expected.x());
    QCOMPARE(actual.y(), expected.y());
    QCOMPARE(actual.width(), expected.width());
    QCOMPARE(actual.height(), expected.height());
}
}

// Declares the layout to Qt's meta-type system, through which test columns hold their values. The
// macro specialises a Qt template and so has to stand at global scope.
Q_DECLARE_METATYPE(TileLayout)

class TilingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the frames the tile formulas give over desktops, Dock sizes, margins and the minimum
    // sizes of the apps, which push a tile past its half of the work area.
    void tileFrames_data()
    {
        QTest::addColumn<QSizeF>("desktop");
        QTest::addColumn<double>("dock");
        QTest::addColumn<bool>("margins");
        QTest::addColumn<WindowKey>("key");
        QTest::addColumn<TileLayout>("layout");
        QTest::addColumn<QRectF>("frame");

        // The work area is as wide as the desktop and loses the Dock size and another 36 in
        // height: 774 - 46 - 36 = 692.
        const QSizeF laptop(1280, 774);
        // 1280 x 692 work area; with margins the tiles share (6, 6, 1268 x 680), halves 631 x 337.
        QTest::newRow("fill, margins") << laptop << 46.0 << true << kFiles << TileLayout::fill << QRectF(6, 6, 1268, 680);
        // Without margins the tiles start in the corner and share the work area with no gap, so
        // halves are 640 wide or 346 high.
        QTest::newRow("fill, no margins") << laptop << 46.0 << false << kFiles << TileLayout::fill << QRectF(0, 0, 1280, 692);
        // A tile below the window's minimum grows away from the edge it sits on. Music needs 860
        // instead of 631, so the right edge stays at 1274 and x becomes 1274 - 860 = 414.
        QTest::newRow("music right grows left") << laptop << 46.0 << true << kMusic << TileLayout::right << QRectF(414, 6, 860, 680);
        QTest::newRow("music left grows right") << laptop << 46.0 << true << kMusic << TileLayout::left << QRectF(6, 6, 860, 680);
        QTest::newRow("files left, 9 short of its minimum") << laptop << 46.0 << true << kFiles << TileLayout::left << QRectF(6, 6, 640, 680);
        QTest::newRow("files right, 9 short of its minimum") << laptop << 46.0 << true << kFiles << TileLayout::right << QRectF(634, 6, 640, 680);
        QTest::newRow("explorer right, no margins") << laptop << 46.0 << false << kExplorer << TileLayout::right << QRectF(640, 0, 640, 692);
        QTest::newRow("explorer top grows down") << laptop << 46.0 << true << kExplorer << TileLayout::top << QRectF(6, 6, 1268, 420);
        // Heights follow the same rule: the lower edge stays at 686, and 420 instead of 337 puts
        // the top at 686 - 420 = 266.
        QTest::newRow("explorer bottom grows up") << laptop << 46.0 << true << kExplorer << TileLayout::bottom << QRectF(6, 266, 1268, 420);
        // Half of 692 is 346, short of the 400 the window needs, so the top moves up to 692 - 400
        // = 292.
        QTest::newRow("textEdit bottom, no margins") << laptop << 46.0 << false << kTextEdit << TileLayout::bottom << QRectF(0, 292, 1280, 400);
        // Both sides can grow at once: the 631 x 337 quarter becomes 700 x 500 from the same top
        // left corner.
        QTest::newRow("settings quarter takes its minimum") << laptop << 46.0 << true << kSettings << TileLayout::four << QRectF(6, 6, 700, 500);
        QTest::newRow("three keeps the left half") << laptop << 46.0 << true << kMusic << TileLayout::three << QRectF(6, 6, 860, 680);

        const QSizeF large(1920, 1080);
        // 1920 x 980 work area; tiles share (6, 6, 1908 x 968), halves 951 x 481.
        QTest::newRow("large, files right") << large << 64.0 << true << kFiles << TileLayout::right << QRectF(963, 6, 951, 968);
        // Even on this desktop the half of 481 is short of Music's 500: the lower edge is at 974,
        // so y is 474.
        QTest::newRow("large, music bottom grows up") << large << 64.0 << true << kMusic << TileLayout::bottom << QRectF(6, 474, 1908, 500);
        QTest::newRow("large, explorer quarter") << large << 64.0 << true << kExplorer << TileLayout::four << QRectF(6, 6, 951, 481);
        // The larger Dock leaves 1080 - 88 - 36 = 956, and half of that, 478, is enough for
        // Explorer's 420.
        QTest::newRow("large, explorer top, no margins") << large << 88.0 << false << kExplorer << TileLayout::top << QRectF(0, 0, 1920, 478);

        // The work area never goes below 200 high; a window's minimum still wins over it.
        QTest::newRow("low desktop") << QSizeF(1280, 220) << 46.0 << false << kFiles << TileLayout::fill << QRectF(0, 0, 1280, 400);
    }
    void tileFrames()
    {
        QFETCH(QSizeF, desktop);
        QFETCH(double, dock);
        QFETCH(bool, margins);
        QFETCH(WindowKey, key);
        QFETCH(TileLayout, layout);
        QFETCH(QRectF, frame);
        TilingFixture f;
        // Desktop, Dock size and margins are set before tile() so that the frame is worked out
        // from this row's values.
        f.state.windows().desktopSizeChanged(desktop);
        f.state.preferences().dock()->setDockIconSize(dock);
        f.state.preferences().setTileMargins(margins);
        // With a single window open, layouts of several tiles have no neighbour to place, and the
        // row checks the first tile alone.
        f.open({key});
        f.state.windows().tiling().tile(key, layout);
        compareRect(f.window(key).frame, frame);
    }

    void neighboursFillTheOtherTilesFrontMostFirst()
    {
        TilingFixture f;
        // The window opened last is in front, so from front to back the order is Explorer, Music,
        // Settings, Files.
        f.open({kFiles, kSettings, kMusic, kExplorer});
        f.state.windows().minimize(kMusic);
        f.state.windows().openFilePicker(WindowKey::filePicker(AppID::files), false);
        const WindowState picker = f.window(WindowKey::filePicker(AppID::files));
        const WindowState music = f.window(kMusic);

        f.state.windows().tiling().tile(kFiles, TileLayout::three);

        // Explorer was in front of Settings; the minimised Music and the picker are left alone.
        compareRect(f.window(kFiles).frame, QRectF(6, 6, 640, 680));
        // The upper right quarter would be (643, 6, 631 x 337). Explorer's minimum widens it to
        // the left and downwards, so x is 1274 - 640 = 634.
        compareRect(f.window(kExplorer).frame, QRectF(634, 6, 640, 420));
        // The lower right quarter grows to the left and upwards: x is 1274 - 700 = 574 and y is
        // 686 - 500 = 186. Neighbours may therefore overlap, as Explorer reaches down to 426.
        compareRect(f.window(kSettings).frame, QRectF(574, 186, 700, 500));
        QCOMPARE(f.window(kMusic), music);
        QCOMPARE(f.window(WindowKey::filePicker(AppID::files)), picker);
        QVERIFY(f.window(kExplorer).isTiled());
        // The tiled window in front, its neighbours behind it in pairing order.
        const QList<WindowKey> order = f.state.windows().zOrder();
        // The list runs from back to front. Comparing its last three entries leaves open where
        // Music and the picker stand.
        QCOMPARE(order.mid(order.size() - 3), QList<WindowKey>({kSettings, kExplorer, kFiles}));
    }

    void moreTilesThanNeighboursLeavesTheRestEmpty()
    {
        TilingFixture f;
        f.open({kFiles, kExplorer});
        // Two windows take the upper two of four tiles. The count at the end shows that no window
        // is opened for the others.
        f.state.windows().tiling().tile(kFiles, TileLayout::four);
        compareRect(f.window(kFiles).frame, QRectF(6, 6, 640, 400));
        compareRect(f.window(kExplorer).frame, QRectF(634, 6, 640, 420));
        QCOMPARE(f.state.windows().states().size(), 2);
    }

    void tilingTwiceKeepsTheFirstFrameAndDraggingOutRestoresIt()
    {
        TilingFixture f;
        f.open({kExplorer});
        const QRectF before = f.window(kExplorer).frame;
        f.state.windows().tiling().tile(kExplorer, TileLayout::left);
        f.state.windows().tiling().tile(kExplorer, TileLayout::fill);
        // The frame to return to is recorded by the first tile() alone. Recorded again by the
        // second, it would be the left tile and the window's own size would be lost.
        compareRect(*f.window(kExplorer).tiledFrom, before);

        // Grabbed a quarter of the way across, the window comes back at its own size under the pointer.
        f.state.windows().tiling().untile(kExplorer, 400, 0.25);
        const WindowState untiled = f.window(kExplorer);
        // The pointer is at 400 with a quarter of the width to its left, so a window 800 wide
        // would start at 400 - 200 = 200. The top stays at the tile's 6.
        compareRect(untiled.frame, QRectF(400 - 0.25 * before.width(), 6, before.width(), before.height()));
        QVERIFY(!untiled.isTiled());
        QCOMPARE(f.state.windows().tiling().frameSpring(), (Spring{0.22, 1.0}));

        // A second drag finds nothing to undo.
        f.state.windows().tiling().untile(kExplorer, 100, 0.5);
        QCOMPARE(f.window(kExplorer), untiled);
    }

    void fullScreenEntersLeavesAndYieldsToTiling()
    {
        TilingFixture f;
        f.open({kMusic});
        const QRectF before = f.window(kMusic).frame;
        // Spotlight is toggled beforehand so that the check after the snap can show that full
        // screen closes it.
        f.state.overlays().toggleSpotlight();
        // The previews show the plain halves, before any window's minimum applies.
        compareRect(f.state.windows().tiling().snapFrame(SnapZone::left), QRectF(6, 6, 631, 680));
        // The right half starts at 6 + 631 + 6 = 643. Music itself, tiled to the right, would
        // start at 414 because of its minimum width.
        compareRect(f.state.windows().tiling().snapFrame(SnapZone::right), QRectF(643, 6, 631, 680));
        // Full screen takes no notice of the Dock and starts 32.5 above the desktop: 774 + 32.5 =
        // 806.5, so the lower edge meets the desktop's.
        compareRect(f.state.windows().tiling().snapFrame(SnapZone::full), QRectF(0, -32.5, 1280, 806.5));

        f.state.windows().tiling().snap(kMusic, SnapZone::full);
        WindowState zoomed = f.window(kMusic);
        QVERIFY(zoomed.isFullScreen);
        compareRect(zoomed.frame, QRectF(0, -32.5, 1280, 806.5));
        // Full screen keeps the way back in restoreFrame and a tile keeps it in tiledFrom. Tiling
        // from full screen has to hand the same frame over, or the window would later come back at
        // the size of the screen.
        compareRect(*zoomed.restoreFrame, before);
        QVERIFY(!f.state.overlays().spotlightOpen());
        QVERIFY(f.state.windows().inFullScreen());

        // Snapping to full again changes nothing.
        f.state.windows().tiling().snap(kMusic, SnapZone::full);
        // The whole state is compared, so a second snap that stored the full frame as the one to
        // restore would show up here.
        QCOMPARE(f.window(kMusic), zoomed);

        // Tiling ends full screen and keeps the frame from before it as the one to return to.
        f.state.windows().tiling().tile(kMusic, TileLayout::right);
        zoomed = f.window(kMusic);
        QVERIFY(!zoomed.isFullScreen);
        QVERIFY(!zoomed.restoreFrame);
        compareRect(*zoomed.tiledFrom, before);
        QVERIFY(!f.state.windows().inFullScreen());
    }

    void exitFullScreenOnlyActsOnTheFrontWindow()
    {
        TilingFixture f;
        f.open({kMusic, kFiles});
        f.state.windows().tiling().toggleZoom(kMusic);
        f.state.windows().focus(kFiles);
        // The answer depends on the window in front: Music is still full screen, but behind Files.
        QVERIFY(!f.state.windows().inFullScreen());
        f.state.windows().tiling().exitFullScreen();
        QVERIFY(f.window(kMusic).isFullScreen);

        // With Files minimised Music is in front again, so the call that did nothing above now
        // takes effect.
        f.state.windows().minimize(kFiles);
        QVERIFY(f.state.windows().inFullScreen());
        f.state.windows().tiling().exitFullScreen();
        QVERIFY(!f.window(kMusic).isFullScreen);
        QVERIFY(!f.state.windows().inFullScreen());
    }

    void pickersAreNeverTiledSnappedOrZoomed()
    {
        TilingFixture f;
        const WindowKey picker = WindowKey::filePicker(AppID::textEdit);
        f.state.windows().openFilePicker(picker, true);
        const WindowState before = f.window(picker);
        f.state.windows().tiling().tile(picker, TileLayout::fill);
        f.state.windows().tiling().snap(picker, SnapZone::left);
        f.state.windows().tiling().snap(picker, SnapZone::full);
        f.state.windows().tiling().toggleZoom(picker);
        // One comparison after all four calls is enough, since none of them may change the
        // picker's state.
        QCOMPARE(f.window(picker), before);
    }

    void desktopResizeRefitsFullScreenWindowsAndPickersOnly()
    {
        TilingFixture f;
        f.open({kMusic, kFiles});
        f.state.windows().tiling().toggleZoom(kMusic);
        const QRectF files = f.window(kFiles).frame;
        const WindowKey picker = WindowKey::filePicker(AppID::files);
        f.state.windows().openFilePicker(picker, true);
        // The picker now ends at 1246 across and 714 down, which fits the first new desktop but
        // not the second.
        f.state.windows().moveWindow(picker, QRectF(600, 300, 646, 414));

        f.state.windows().desktopSizeChanged(QSizeF(1600, 900));
        compareRect(f.window(kMusic).frame, QRectF(0, -32.5, 1600, 932.5));
        compareRect(f.window(kFiles).frame, files);

        // A save panel on a desktop lower than itself is as high as the desktop, at the top.
        f.state.windows().desktopSizeChanged(QSizeF(900, 400));
        // The panel moves left to 900 - 646 = 254 and keeps its width, while its height drops from
        // 414 to 400.
        compareRect(f.window(picker).frame, QRectF(254, 0, 646, 400));
    }
};

ORVO_TEST_MAIN(TilingTest)
#include "tst_tiling.moc"
