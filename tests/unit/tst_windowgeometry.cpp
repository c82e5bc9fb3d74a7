/*
 * Pins the geometry of desktop windows to literal numbers, from resizing, minimum sizes and
 * title-bar hits to snapping, resize handles and the frames of the open, fold and close effects.
 * These calculations are called directly with plain values. The layer model is tested through a
 * real SystemState instead: windows are opened, focused, minimised and closed, and the resulting
 * rows and roles are read back. Time there moves only when the test advances its ManualClock, so a
 * row's removal can be checked to the millisecond. Slots ending in _data fill the table that Qt
 * Test feeds, row by row, to the slot of the same name without that ending.
 */
#include "Core/Motion/Motion.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"
#include "Views/Windows/WindowContentViews.h"
#include "Views/Windows/WindowAppearance.h"
#include "Views/Windows/WindowEffects.h"
#include "Views/Windows/WindowFrameGeometry.h"
#include "Views/Windows/WindowLayerModel.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

// Both types travel through QTest::addColumn and QFETCH, which store values in a QVariant. The
// declarations stand at global scope because the macro specialises a template of Qt's own and
// cannot be used inside the unnamed namespace below.
Q_DECLARE_METATYPE(ResizeEdge)
Q_DECLARE_METATYPE(std::optional<SnapZone>)

namespace {

const WindowKey files = WindowKey::app(AppID::files);
const WindowKey music = WindowKey::app(AppID::music);
const WindowKey explorer = WindowKey::app(AppID::explorer);
// The id is random on each run, so expectations about this key may depend on its kind but not on
// its exact text.
const WindowKey browser = WindowKey::browser(QUuid::createUuid());
const WindowKey picker = WindowKey::filePicker(AppID::files);

} // namespace

// The class has no data members, so a test passes nothing on to the next one. Each builds its own
// clock, system and model where it needs them.
class WindowGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row holds the dragged edge, the pointer's translation and the whole expected frame, so a
    // side that should have stayed put is checked along with the one that moved.
    void resizeEdgesMoveTheirSideAndKeepTheOpposite_data()
    {
        QTest::addColumn<ResizeEdge>("edge");
        QTest::addColumn<QSizeF>("translation");
        QTest::addColumn<QRectF>("expected");
        const QSizeF t(30, 20);
        // Start: (100, 100, 700, 500), minimum 640 × 400.
        QTest::newRow("right grows") << ResizeEdge::right << t << QRectF(100, 100, 730, 500);
        // The right edge stays at 800: x goes from 100 to 70 and the width grows by the same 30,
        // giving 70 + 730.
        QTest::newRow("left keeps the right edge") << ResizeEdge::left << QSizeF(-30, 0) << QRectF(70, 100, 730, 500);
        // A full move by 100 would leave a width of 600, under the minimum of 640. The left edge
        // therefore stops at 800 - 640 = 160 instead of pushing the right edge along.
        QTest::newRow("left stops at the minimum") << ResizeEdge::left << QSizeF(100, 0) << QRectF(160, 100, 640, 500);
        QTest::newRow("top keeps the bottom edge") << ResizeEdge::top << QSizeF(0, 50) << QRectF(100, 150, 700, 450);
        // Moving by 300 would leave a height of 200. The bottom stays at 600, so the top stops at
        // 600 - 400 = 200.
        QTest::newRow("top stops at the minimum") << ResizeEdge::top << QSizeF(0, 300) << QRectF(100, 200, 700, 400);
        // The translation also carries 30 sideways, which a plain bottom drag must ignore.
        QTest::newRow("bottom only height") << ResizeEdge::bottom << t << QRectF(100, 100, 700, 520);
        QTest::newRow("top left both") << ResizeEdge::topLeft << QSizeF(-10, -10) << QRectF(90, 90, 710, 510);
        QTest::newRow("bottom right both") << ResizeEdge::bottomRight << t << QRectF(100, 100, 730, 520);
        // A corner treats its two sides independently: the right side adds 30 to the width, while
        // the top moves down 20 to y 120 and takes 20 off the height, keeping the bottom at 600.
        QTest::newRow("top right") << ResizeEdge::topRight << t << QRectF(100, 120, 730, 480);
        QTest::newRow("bottom left") << ResizeEdge::bottomLeft << t << QRectF(130, 100, 670, 520);
    }

    void resizeEdgesMoveTheirSideAndKeepTheOpposite()
    {
        QFETCH(ResizeEdge, edge);
        QFETCH(QSizeF, translation);
        // The minimum comes from the files key rather than from a literal, so a change to that
        // key's minimum also shifts the two rows that stop at it.
        const QRectF r = WindowFrameGeometry::apply(edge, translation, QRectF(100, 100, 700, 500),
                                                    WindowFrameGeometry::minimumSize(files));
        QTEST(r, "expected");
    }

    // Minimum size, title-bar height and corner radius are chosen by the kind of key. The boolean
    // overrides that choice: when true, a files window has square corners and cannot be resized.
    // Pickers and the explorer settings cannot be resized even when it is false.
    void minimumsAndTitleBarsFollowTheKey()
    {
        QCOMPARE(WindowFrameGeometry::minimumSize(music), QSizeF(860, 500));
        QCOMPARE(WindowFrameGeometry::minimumSize(browser), QSizeF(640, 420));
        QCOMPARE(WindowFrameGeometry::minimumSize(WindowKey::explorerSettings()), QSizeF(640, 420));
        QCOMPARE(WindowFrameGeometry::titleBarHeight(files), 43.0);
        QCOMPARE(WindowFrameGeometry::titleBarHeight(explorer), 42.0);
        QCOMPARE(WindowFrameGeometry::titleBarHeight(browser), 42.0);
        QCOMPARE(WindowFrameGeometry::cornerRadius(picker, false), 12.5);
        QCOMPARE(WindowFrameGeometry::cornerRadius(files, true), 0.0);
        QCOMPARE(WindowFrameGeometry::cornerRadius(files, false), 14.0);
        QVERIFY(!WindowFrameGeometry::resizable(files, true));
        QVERIFY(!WindowFrameGeometry::resizable(picker, false));
        QVERIFY(!WindowFrameGeometry::resizable(WindowKey::explorerSettings(), false));
        QVERIFY(WindowFrameGeometry::resizable(browser, false));
    }

    // The lower bound for each side is the smaller of the key's minimum and the desktop. A stored
    // 500 × 300 thus becomes 640 × 400 on a 1280 × 774 desktop, but only 600 × 350 on a desktop of
    // that size.
    void liveFrameIsNeverDrawnBelowTheMinimum()
    {
        WindowState state;
        state.frame = QRectF(10, 20, 500, 300);
        // Wider desktop: drawn at the minimum, origin kept.
        QCOMPARE(WindowFrameGeometry::liveFrame(files, state, std::nullopt, QSizeF(1280, 774)),
                 QRectF(10, 20, 640, 400));
        // A desktop smaller than the minimum: at least desktop-sized.
        QCOMPARE(WindowFrameGeometry::liveFrame(files, state, std::nullopt, QSizeF(600, 350)),
                 QRectF(10, 20, 600, 350));
        // Pickers and full-screen windows are drawn as stored.
        QCOMPARE(WindowFrameGeometry::liveFrame(picker, state, std::nullopt, QSizeF(1280, 774)), state.frame);
        state.isFullScreen = true;
        QCOMPARE(WindowFrameGeometry::liveFrame(files, state, std::nullopt, QSizeF(1280, 774)), state.frame);
        // A live resize is drawn on top of the stored frame.
        state.isFullScreen = false;
        state.frame = QRectF(100, 100, 700, 500);
        // The pending resize obeys the same stop as a finished one: 700 - 100 would be 600, so the
        // width is held at 640 and x becomes 160. The stored state itself is passed in unchanged.
        QCOMPARE(WindowFrameGeometry::liveFrame(files, state, std::pair(ResizeEdge::left, QSizeF(100, 0)),
                                                QSizeF(1280, 774)),
                 QRectF(160, 100, 640, 500));
    }

    // localX and localY are distances from the window's top left corner. Being on the title bar
    // and being draggable are separate answers, because a strip along the top belongs to the bar
    // without starting a drag.
    void titleBarExcludesHandlesLightsAndNoDragAreas_data()
    {
        QTest::addColumn<qreal>("localX");
        QTest::addColumn<qreal>("localY");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<bool>("tabChips");
        QTest::addColumn<bool>("noDrag");
        QTest::addColumn<bool>("titleBar");
        QTest::addColumn<bool>("draggable");
        QTest::newRow("middle") << 300.0 << 20.0 << 43.0 << false << false << true << true;
        // Together with the next row this brackets the edge of the strip that does not drag: 5 is
        // still inside it and 7 is past it.
        QTest::newRow("5 below the top: zoomable, not draggable") << 300.0 << 5.0 << 43.0 << false << false << true << false;
        QTest::newRow("7 below the top") << 300.0 << 7.0 << 43.0 << false << false << true << true;
        QTest::newRow("traffic lights") << 60.0 << 20.0 << 43.0 << false << false << false << false;
        QTest::newRow("right of the lights") << 90.0 << 20.0 << 43.0 << false << false << true << true;
        // This strip and the one in the next row mirror each other in a window 700 wide: 7 from
        // the left, and 693, which is 7 from the right.
        QTest::newRow("left strip") << 7.0 << 38.0 << 43.0 << false << false << false << false;
        QTest::newRow("right strip") << 693.0 << 20.0 << 43.0 << false << false << false << false;
        // 42.5 lies between the two title-bar heights, so the same point misses a bar of 42 and
        // hits one of 43 in the next row.
        QTest::newRow("below a browser title bar") << 300.0 << 42.5 << 42.0 << false << false << false << false;
        QTest::newRow("same point on a files window") << 300.0 << 42.5 << 43.0 << false << false << true << true;
        QTest::newRow("tab chips") << 300.0 << 20.0 << 42.0 << true << false << false << false;
        QTest::newRow("no-drag control") << 300.0 << 20.0 << 43.0 << false << true << false << false;
    }

    void titleBarExcludesHandlesLightsAndNoDragAreas()
    {
        QFETCH(qreal, localX);
        QFETCH(qreal, localY);
        QFETCH(qreal, height);
        QFETCH(bool, tabChips);
        QFETCH(bool, noDrag);
        const QRectF frame(100, 50, 700, 500);
        // The point is given in coordinates that start 32.5 above those of the frame, so that
        // amount is added to y. For the middle row, 100 + 300 and 50 + 32.5 + 20 give (400,
        // 102.5). Leaving it out would place every point 32.5 too high.
        const QPointF p(frame.left() + localX, frame.top() + 32.5 + localY);
        // The chip area is built around the point itself, 50 to either side and 10 above and
        // below, so a row with chips always hits them.
        const auto chips = tabChips ? std::optional(QRectF(p.x() - 50, p.y() - 10, 100, 20)) : std::nullopt;
        const bool onTitleBar = WindowFrameGeometry::isTitleBar(p, frame, height, chips, noDrag);
        QTEST(onTitleBar, "titleBar");
        // The drag check takes the title-bar answer as its input, so the two calls must stay in
        // this order.
        QTEST(WindowFrameGeometry::canDragFromTitleBar(p, frame, false, onTitleBar), "draggable");
        // With the third argument true no row may drag, not even those that are draggable
        // otherwise.
        QVERIFY(!WindowFrameGeometry::canDragFromTitleBar(p, frame, true, onTitleBar));
    }

    // The points sit right at the limits on a desktop 1280 wide. 32.5 from the top still snaps to
    // full, 3 from the left snaps left, and 1277, which is 3 from the right, snaps right.
    void snapZonesPreferTheTopEdge_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<std::optional<SnapZone>>("zone");
        QTest::newRow("menu bar") << QPointF(600, 32.5) << std::optional(SnapZone::full);
        // The corner satisfies both the top and the left condition, and the top has to win.
        QTest::newRow("top-left corner") << QPointF(0, 0) << std::optional(SnapZone::full);
        QTest::newRow("left edge") << QPointF(3, 300) << std::optional(SnapZone::left);
        QTest::newRow("right edge") << QPointF(1277, 300) << std::optional(SnapZone::right);
        // One step past both limits, at 4 and 33, no zone is left and the result is an empty
        // optional.
        QTest::newRow("inside") << QPointF(4, 33) << std::optional<SnapZone>();
    }

    void snapZonesPreferTheTopEdge()
    {
        QFETCH(QPointF, point);
        QFETCH(std::optional<SnapZone>, zone);
        QCOMPARE(WindowFrameGeometry::snapZone(point, files, 1280), zone);
        // A picker gets no zone at any of these points, including those where a files window
        // snaps.
        QCOMPARE(WindowFrameGeometry::snapZone(point, picker, 1280), std::nullopt);
    }

    // Side handles are 8 thick, reaching 2 outside the window and 6 inside, and leave 16 free at
    // each end for the corners: 500 - 2 × 16 = 468. Corner handles are 16 square and reach 6
    // outside, so the top right one starts at 700 - 10 = 690.
    void handlesStraddleTheEdges()
    {
        const QSizeF size(700, 500);
        QCOMPARE(WindowFrameGeometry::handleRect(ResizeEdge::left, size), QRectF(-2, 16, 8, 468));
        QCOMPARE(WindowFrameGeometry::handleRect(ResizeEdge::bottom, size), QRectF(16, 494, 668, 8));
        QCOMPARE(WindowFrameGeometry::handleRect(ResizeEdge::topRight, size), QRectF(690, -6, 16, 16));
        // A side of 20 minus twice 16 would be -12. The length is held at zero so that no
        // rectangle of negative height comes out.
        QCOMPARE(WindowFrameGeometry::handleRect(ResizeEdge::right, QSizeF(20, 20)).height(), 0.0);
    }

    // Progress 1 is the window at rest and 0 is the window folded into its icon. The last two
    // arguments are the corner radii at the icon end and at the window end.
    void flowZoomRunsFromTheIconToTheWindow()
    {
        const QRectF icon(400, 700, 50, 50);
        const QSizeF size(800, 500);
        const auto shown = FlowZoomGeometry::compute(1, icon, size, 11.25, 14);
        QCOMPARE(shown.scale, 1.0);
        QCOMPARE(shown.x, 0.0);
        QCOMPARE(shown.maskHeight, 500.0);
        QCOMPARE(shown.maskRadius, 14.0);
        QCOMPARE(shown.contentOpacity, 1.0);
        QCOMPARE(shown.iconOpacity, 0.0);
        QCOMPARE(shown.looseMaskOpacity, 1.0);

        const auto folded = FlowZoomGeometry::compute(0, icon, size, 11.25, 14);
        QCOMPARE(folded.x, 400.0);
        QCOMPARE(folded.y, 700.0);
        QCOMPARE(folded.width, 50.0);
        QCOMPARE(folded.scale, 50.0 / 800);
        // The mask is measured before scaling. The scale is 50 / 800 = 0.0625, so a mask 800 high
        // is drawn 50 high and matches the square icon.
        QCOMPARE(folded.maskHeight, 800.0);
        QCOMPARE(folded.contentOpacity, 0.0);
        QCOMPARE(folded.iconOpacity, 1.0);
        QVERIFY(!folded.visible);
        // The icon's own corner, carried to the window's width.
        QCOMPARE(folded.maskRadius, 11.25 / folded.scale);

        // An empty icon and window would mean dividing by zero. Sizes are held at 1 or more, which
        // keeps the radius finite.
        const auto empty = FlowZoomGeometry::compute(0, QRectF(), QSizeF(), 8, 14);
        QCOMPARE(empty.width, 1.0);
        QCOMPARE(empty.height, 1.0);
        QVERIFY(std::isfinite(empty.maskRadius));
    }

    // One frame of each effect for a 200 × 100 window whose launch folds into (100, 320) and grows
    // out of (50, 40); a launch that folds and appears at once shrinks about both points in turn. A
    // closing window shrinks about its centre, fades and blurs.
    void appearanceFrameOfEachEffect_data()
    {
        QTest::addColumn<WindowAppearance::Effect>("effect");
        QTest::addColumn<qreal>("progress");
        QTest::addColumn<qreal>("appear");
        QTest::addColumn<qreal>("close");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("blur");
        using E = WindowAppearance::Effect;
        QTest::newRow("flow shown") << E::flow << 1.0 << 1.0 << 1.0 << 1.0 << 1.0 << QPointF() << 0.0;
        // A fade takes its opacity straight from the progress and leaves scale, offset and blur
        // alone.
        QTest::newRow("fade half way") << E::fade << 0.5 << 1.0 << 1.0 << 0.5 << 1.0 << QPointF() << 0.0;
        // The scale runs from 0.05 to 1, so half way it is 0.05 + 0.95 × 0.5 = 0.525. Keeping the
        // fold point still needs an offset of (1 - 0.525) times that point: 0.475 × 100 = 47.5 and
        // 0.475 × 320 = 152.
        QTest::newRow("launch folding") << E::launch << 0.5 << 1.0 << 1.0 << 0.9 << 0.525 << QPointF(47.5, 152) << 3.0;
        // The same scale applied about (50, 40) gives 0.475 × 50 = 23.75 and 0.475 × 40 = 19.
        // Appearing adds no blur, unlike folding.
        QTest::newRow("launch appearing") << E::launch << 1.0 << 0.5 << 1.0 << 0.9 << 0.525 << QPointF(23.75, 19) << 0.0;
        // Opacities and scales multiply: 0.9 × 0.9 = 0.81 and 0.525 × 0.525 = 0.275625. The fold
        // is applied first, so its offset is itself scaled by the appearing step: 0.525 × 47.5 =
        // 24.9375 and 0.525 × 152 = 79.8.
        QTest::newRow("launch folding while appearing")
            << E::launch << 0.5 << 0.5 << 1.0 << 0.81 << 0.275625 << QPointF(23.75 + 24.9375, 19 + 79.8) << 3.0;
        // Closing scales from 1 down to 0.86, so half way it is 0.93. About the centre (100, 50)
        // that gives 0.07 × 100 = 7 and 0.07 × 50 = 3.5.
        QTest::newRow("closing half way") << E::launch << 1.0 << 1.0 << 0.5 << 0.5 << 0.93 << QPointF(7, 3.5) << 2.0;
        QTest::newRow("closed") << E::launch << 1.0 << 1.0 << 0.0 << 0.0 << 0.86 << QPointF(14, 7) << 4.0;
    }

    void appearanceFrameOfEachEffect()
    {
        QFETCH(WindowAppearance::Effect, effect);
        QFETCH(qreal, progress);
        QFETCH(qreal, appear);
        QFETCH(qreal, close);
        WindowAppearance::Geometry geometry;
        geometry.effect = effect;
        geometry.size = QSizeF(200, 100);
        geometry.cornerRadius = 10;
        geometry.dockIcon = QRectF(80, 300, 40, 40);
        geometry.foldOrigin = QPointF(100, 320);
        geometry.appearOrigin = QPointF(50, 40);
        const WindowAppearance::Frame frame = WindowAppearance::compute(geometry, progress, appear, close);
        QTEST(frame.opacity, "opacity");
        QTEST(frame.scale, "scale");
        QTEST(frame.blur, "blur");
        QFETCH(QPointF, offset);
        QCOMPARE(frame.offset.x(), offset.x());
        QCOMPARE(frame.offset.y(), offset.y());
        // The flow effect reshapes the mask and shows the icon on its way, so it is left out here.
        // With the other effects the mask keeps the window's size and radius, and the icon stays
        // hidden.
        if (effect != WindowAppearance::Effect::flow) {
            QCOMPARE(frame.maskSize, geometry.size);
            QCOMPARE(frame.maskRadius, 10.0);
            QCOMPARE(frame.iconOpacity, 0.0);
        }
    }

    // Checks the end points and anchors on their own. Anchors are fractions of the desktop or
    // window, where (0.5, 1) is the middle of the lower edge and also the fallback when there is
    // no icon.
    void launchAndCloseEffectsAndAnchors()
    {
        QCOMPARE(WindowEffects::launchScale(0, 0.05), 0.05);
        QCOMPARE(WindowEffects::launchScale(1, 0.05), 1.0);
        QCOMPARE(WindowEffects::launchOpacity(0), 0.0);
        QCOMPARE(WindowEffects::launchOpacity(0.5), 0.9);
        QCOMPARE(WindowEffects::launchOpacity(1), 1.0);
        QCOMPARE(WindowEffects::launchBlur(0, true), 6.0);
        QCOMPARE(WindowEffects::launchBlur(0, false), 0.0);
        QCOMPARE(WindowEffects::closeScale(0), 0.86);
        // An empty desktop cannot be divided by, so the anchor falls back to the centre.
        QCOMPARE(WindowEffects::centreAnchor(QRectF(0, 0, 640, 387), QSizeF()), QPointF(0.5, 0.5));
        QCOMPARE(WindowEffects::centreAnchor(QRectF(0, 0, 640, 387), QSizeF(1280, 774)), QPointF(0.25, 0.25));
        QCOMPARE(WindowEffects::dockAnchor(std::nullopt, QSizeF(1280, 774)), QPointF(0.5, 1));
        // The icon's centre is (640, 806.5). Its y starts 32.5 above the desktop, which leaves
        // 774, and 774 / 774 is 1.
        QCOMPARE(WindowEffects::dockAnchor(QRectF(615, 781.5, 50, 50), QSizeF(1280, 774)), QPointF(0.5, 1));
        QCOMPARE(WindowEffects::dockAnchorInWindow(std::nullopt, QRectF(0, 0, 100, 100)), QPointF(0.5, 1));
        // An anchor may lie outside the window: the icon's centre y of 192.5 less 32.5 is 160,
        // which is 1.6 times the window's height of 100.
        QCOMPARE(WindowEffects::dockAnchorInWindow(QRectF(90, 182.5, 20, 20), QRectF(0, 0, 200, 100)),
                 QPointF(0.5, 1.6));
    }

    void layerKeepsRowsStableAndStacksByZOrder()
    {
        ManualClock clock;
        SystemParts parts(clock);
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        WindowLayerModel model;
        // The tester checks the model's consistency whenever it signals a change. It is attached
        // before setSystem so that the first rows are covered too.
        QAbstractItemModelTester tester(&model);
        model.setSystem(&system);
        system.windows().open(AppID::files);
        system.windows().open(AppID::music);
        clock.advance(0);
        QCOMPARE(model.rowCount(), 2);
        const auto key = [&](int row) { return model.data(model.index(row), WindowLayerModel::WindowKeyRole).toString(); };
        const auto stack = [&](int row) { return model.data(model.index(row), WindowLayerModel::StackIndexRole).toInt(); };
        const auto front = [&](int row) { return model.data(model.index(row), WindowLayerModel::IsFrontRole).toBool(); };
        QCOMPARE(key(0), "app:files");
        QCOMPARE(stack(0), 0);
        QCOMPARE(stack(1), 1);
        QVERIFY(front(1));

        // Raising keeps the rows (and so the views) and changes only the stacking.
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        system.windows().focus(files);
        QCOMPARE(removed.count(), 0);
        // Row 0 is still the files window although it now stands on top, so a row number says
        // nothing about the stacking.
        QCOMPARE(key(0), "app:files");
        QCOMPARE(stack(0), 1);
        QVERIFY(front(0));

        // A key in the z-order without a window draws nothing and is never the front one.
        system.windows().focus(explorer);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.frontWindowKey(), "app:files");

        // With every window minimised there is no front window.
        system.windows().minimize(files);
        system.windows().minimize(music);
        QCOMPARE(model.frontWindowKey(), QString());
        QVERIFY(!front(0) && !front(1));
    }

    // A window other than an app's main window keeps its row, closing and where it stood in the
    // stack, until its close effect has run; one opened again meanwhile stays.
    void aClosingWindowKeepsItsRowUntilItsEffectHasRun()
    {
        ManualClock clock;
        SystemParts parts(clock);
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        WindowLayerModel model;
        QAbstractItemModelTester tester(&model);
        // The model runs on the same manual clock as the system, so the delay before a row goes
        // can be stepped exactly.
        model.setClock(&clock);
        model.setSystem(&system);
        WindowTable &windows = system.windows();
        windows.open(AppID::files);
        windows.openExplorerSettings();
        windows.open(AppID::music);
        clock.advance(1000);
        // Looks a window up by key because row numbers shift when a row goes. A missing key gives
        // an invalid QVariant, which reads as false or 0, so the row count is checked as well.
        const auto value = [&](const QString &key, int role) {
            for (int row = 0; row < model.rowCount(); ++row) {
                if (model.data(model.index(row), WindowLayerModel::WindowKeyRole).toString() == key)
                    return model.data(model.index(row), role);
            }
            return QVariant();
        };
        const auto closing = [&](const QString &key) { return value(key, WindowLayerModel::ClosingRole).toBool(); };
        const auto stack = [&](const QString &key) { return value(key, WindowLayerModel::StackIndexRole).toInt(); };
        const Spring spring = WindowAppearance::closeSpring();
        const int effectMs = Motion::duration(spring.response, spring.damping);
        // The steps below advance by effectMs - 1, which makes sense only if the effect takes some
        // time.
        QVERIFY(effectMs > 0);

        windows.close(WindowKey::explorerSettings());
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(closing("explorerSettings"));
        QVERIFY(!closing("app:music"));
        QVERIFY(stack("app:files") < stack("explorerSettings"));
        QVERIFY(stack("explorerSettings") < stack("app:music"));
        // One millisecond before the effect ends the row must still be there, and the next
        // millisecond removes it.
        clock.advance(effectMs - 1);
        QCOMPARE(model.rowCount(), 3);
        clock.advance(1);
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!value("explorerSettings", WindowLayerModel::WindowKeyRole).isValid());

        // Opened again while it closes: the same row, no longer closing, never dropped by the old close.
        windows.openExplorerSettings();
        windows.close(WindowKey::explorerSettings());
        windows.openExplorerSettings();
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(!closing("explorerSettings"));
        // Twice the effect's length takes the clock well past the moment at which the cancelled
        // close would have removed the row.
        clock.advance(effectMs * 2);
        QCOMPARE(model.rowCount(), 3);

        // An app's main window folds into the Dock first and then goes with its row.
        windows.close(music);
        clock.advance(320);
        QCOMPARE(model.rowCount(), 2);
    }

    // viewPath only maps a key's text to a path and gives a null string for keys without a view.
    // viewFor also requires the file to be among the program's resources.
    void contentViewsAreLoadedOnlyWhenBuiltIn()
    {
        WindowContentViews views;
        QCOMPARE(WindowContentViews::viewPath("app:files"), "/OrvoOS/Apps/Files/FilesApp.qml");
        QCOMPARE(WindowContentViews::viewPath("app:spotlight"), QString());
        QCOMPARE(WindowContentViews::viewPath("filePicker:files"), QString());
        QCOMPARE(WindowContentViews::viewPath("no key"), QString());
        QCOMPARE(WindowContentViews::viewPath(WindowKey::browser(QUuid::createUuid()).toString()),
                 WindowContentViews::viewPath("app:explorer"));
        // An app view that is not part of the program gives no address at all.
        QCOMPARE(views.viewFor("app:settings"), QFile::exists(":/OrvoOS/Apps/Settings/SettingsApp.qml")
                     ? QUrl("qrc:/OrvoOS/Apps/Settings/SettingsApp.qml") : QUrl());
        QCOMPARE(views.viewFor("app:spotlight"), QUrl());
    }
};

// The moc include has to follow the class: Q_OBJECT is used in a .cpp file here, and the generated
// code needs the full definition above it.
ORVO_TEST_MAIN(WindowGeometryTest)
#include "tst_windowgeometry.moc"
