/*
 * Checks the geometry of the tab strip and the dragging of a chip along it, out of it and over
 * another window's strip. Tables of numbers test the functions of TabStripLayout; the later tests
 * feed pointer positions to the strip's controller with dragMoved and finish with dragEnded or,
 * for a gesture that just stops, setDragActive(false). Time stands still unless a test advances
 * the world's clock, so the rate gate, the settling glide and the cancel watch can be met to the
 * millisecond. Pointer positions are screen points, while floating centres count from the strip's
 * left edge.
 */
#include "Apps/Explorer/Tabs/TabStripLayout.h"

#include "TabTesting.h"
#include "TestMain.h"

using namespace TabTesting;

namespace {

// A strip 1000 points wide at the top of a window whose frame starts at (100, 50) on the screen.
const QRectF kStrip(100, 82.5, 1000, 42);
// 82.5 + 21 = 103.5. It must stay below kStrip, as globals of one file are initialised from top to
// bottom.
const double kRowY = kStrip.center().y();

// The centre of slot i of a strip of chips w wide.
double slotX(int i, double w)
{
    // 88 points are free before the first chip and 4 between chips. Slot 1 with chips of 178.5
    // gives 100 + 88 + 182.5 + 89.25 = 459.75.
    return kStrip.x() + 88 + (w + 4) * i + w / 2;
}

// Moves the held chip through the points, one step every 20 ms, as a hand does.
void dragThrough(TabWorld &world, TabStripController &strip, BrowserTab *tab, const QList<QPointF> &points)
{
    // 20 ms is more than the 1/60 s that the controller wants between two changes, so no point is
    // dropped for coming too soon. The clock also moves after the last point, which leaves the
    // gate open for the caller's next move.
    for (const QPointF &p : points) {
        strip.dragMoved(tab, p);
        world.clock.advance(20);
    }
}

} // namespace

class TabStripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipWidth_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<double>("stripWidth");
        QTest::addColumn<double>("width");
        // (width − 88 − 44 − 4n) ÷ n, kept within 30 … 178.5.
        QTest::newRow("no tab counts as one") << 0 << 600.0 << 178.5;
        QTest::newRow("one, capped") << 1 << 1000.0 << 178.5;
        // 300 − 88 − 44 − 4 = 164, below the cap.
        QTest::newRow("one, narrow strip") << 1 << 300.0 << 164.0;
        QTest::newRow("three, capped") << 3 << 1000.0 << 178.5;
        // (1000 − 132 − 28) ÷ 7 = 120. The slot table below uses the same seven chips of 120.
        QTest::newRow("seven share 1000") << 7 << 1000.0 << 120.0;
        QTest::newRow("seven share 600") << 7 << 600.0 << 440.0 / 7;
        // The formula gives 140 ÷ 7 = 20, which is raised to 30. Chips at the floor can need more
        // room than the strip has.
        QTest::newRow("seven, floor") << 7 << 300.0 << 30.0;
        QTest::newRow("thirty, floor") << 30 << 1000.0 << 30.0;
        QTest::newRow("forty share 2000") << 40 << 2000.0 << 1708.0 / 40;
        QTest::newRow("forty, floor") << 40 << 1000.0 << 30.0;
        // With no width the formula goes negative, −160 ÷ 7; the floor turns that into a usable
        // 30.
        QTest::newRow("strip not measured yet") << 7 << 0.0 << 30.0;
    }

    void chipWidth()
    {
        QFETCH(int, tabs);
        QFETCH(double, stripWidth);
        QFETCH(double, width);
        // The 88 before the first chip is passed in; the 44 and the gap of 4 belong to the layout
        // itself.
        QCOMPARE(TabStripLayout::chipWidth(stripWidth, 88, tabs), width);
    }

    void slot_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<double>("chipWidth");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("slot");
        // The strip starts at 100; the first chip at 188.
        QTest::newRow("no tab") << 0 << 178.5 << 500.0 << 0;
        QTest::newRow("one tab, far right") << 1 << 178.5 << 900.0 << 0;
        QTest::newRow("left of the first chip") << 7 << 120.0 << 0.0 << 0;
        QTest::newRow("first chip's edge") << 7 << 120.0 << 188.0 << 0;
        // A chip and its gap make 124 points, and the gap counts to the chip on its left: 123.9 is
        // still slot 0 and 124 is slot 1.
        QTest::newRow("in the gap after the first") << 7 << 120.0 << 188.0 + 123.9 << 0;
        QTest::newRow("second chip's edge") << 7 << 120.0 << 188.0 + 124 << 1;
        QTest::newRow("last chip") << 7 << 120.0 << 188.0 + 124 * 6 + 60 << 6;
        QTest::newRow("right of the last chip") << 7 << 120.0 << 5000.0 << 6;
        // Here a slot is 34 points wide, and 34 × 34 + 1 lies one point into the slot with index
        // 34.
        QTest::newRow("forty, the 35th") << 40 << 30.0 << 188.0 + 34 * 34 + 1 << 34;
        // (2000 − 188) ÷ 34 is about 53, which is held to the last index, 39.
        QTest::newRow("forty, past the clipped end") << 40 << 30.0 << 2000.0 << 39;
    }

    void slot()
    {
        QFETCH(int, tabs);
        QFETCH(double, chipWidth);
        QFETCH(double, x);
        QFETCH(int, slot);
        QCOMPARE(TabStripLayout::slot(x, 100, 88, chipWidth, tabs), slot);
    }

    void theRowMakesRoomAtTheTarget_data()
    {
        // −1 stands for no drag; the test turns it into an empty optional.
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<QList<int>>("rows");
        QTest::newRow("no drag") << -1 << 3 << QList<int>{0, 1, 2, 3, 4};
        // The dragged index is taken out first and then put in at the target: 1 2 3 4 with 0
        // inserted at position 2 gives 1 2 0 3 4. The target therefore counts places in the
        // finished row.
        QTest::newRow("first to third") << 0 << 2 << QList<int>{1, 2, 0, 3, 4};
        QTest::newRow("last to first") << 4 << 0 << QList<int>{4, 0, 1, 2, 3};
        // Once 1 is taken out four entries are left, so target 9 is held to the place after them.
        QTest::newRow("target past the end") << 1 << 9 << QList<int>{0, 2, 3, 4, 1};
    }

    void theRowMakesRoomAtTheTarget()
    {
        QFETCH(int, dragged);
        QFETCH(int, target);
        QFETCH(QList<int>, rows);
        QCOMPARE(TabStripLayout::shownOrder(5, dragged < 0 ? std::nullopt : std::optional(dragged), target), rows);
    }

    // The pointer comes in as a screen x and the centre goes out relative to the strip, so 400 on
    // the screen gives 300. The limits are the centres of the first and last slots, 88 + 50 = 138
    // and 138 + 3 × 104 = 450. With a single chip both limits are 138.
    void theFloatingChipStaysOnTheRow()
    {
        // Four chips of 100 from 88: centres 138 … 450 from the strip's edge.
        QCOMPARE(TabStripLayout::floatingCenter(100 + 300, 100, 88, 100, 4), 300.0);
        QCOMPARE(TabStripLayout::floatingCenter(100 + 10, 100, 88, 100, 4), 138.0);
        QCOMPARE(TabStripLayout::floatingCenter(100 + 900, 100, 88, 100, 4), 450.0);
        // One chip: it never moves.
        QCOMPARE(TabStripLayout::floatingCenter(100 + 900, 100, 88, 100, 1), 138.0);
    }

    void insideReachesAroundTheChipsAndTheStrip_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("overAnother");
        QTest::addColumn<bool>("inside");
        // Chips from x 188 to 588 over the strip at y 82.5 … 124.5.
        QTest::newRow("on a chip") << QPointF(300, 100) << false << true;
        // The reach is 24 points: the top edge at 82.5 puts the limit at 58.5, so 58.6 is in and
        // 57.4 is out.
        QTest::newRow("24 above") << QPointF(300, 58.6) << false << true;
        QTest::newRow("25 above") << QPointF(300, 57.4) << false << false;
        // The lower limit is 124.5 + 24 = 148.5. At x 900 the chips have long ended, so it is the
        // strip itself that counts here.
        QTest::newRow("24 below") << QPointF(900, 148.4) << false << true;
        // 7 points past the chips' end at 588, so within their reach. Over another strip that
        // nearness to the chips decides, and the rest of the own strip no longer counts, as the
        // next two rows show for one and the same point.
        QTest::newRow("beside the chips, over another strip") << QPointF(595, 100) << true << true;
        QTest::newRow("past the chips, over another strip") << QPointF(700, 100) << true << false;
        QTest::newRow("past the chips, on the strip") << QPointF(700, 100) << false << true;
    }

    void insideReachesAroundTheChipsAndTheStrip()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, overAnother);
        QFETCH(bool, inside);
        const QRectF chips(188, 82.5, 400, 42);
        QCOMPARE(TabStripLayout::isInside(point, chips, kStrip, overAnother), inside);
    }

    void theStripPublishesItsFrameAndChipsArea()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("A"));
        auto strip = world.strip(key, model, kStrip);
        const TabStripFrames &strips = world.system().windows().tabStrips();
        QCOMPARE(strips.tabStripFrame(key), kStrip);
        // A lone tab's chip moves the window: no chips area.
        QCOMPARE(strips.tabChipsArea(key), std::nullopt);
        QCOMPARE(strip->chipWidth(), 178.5);

        model->newTab();
        // Two chips of 178.5, each with its gap of 4, make 365; the area includes the gap after
        // the last chip.
        QCOMPARE(strips.tabChipsArea(key), QRectF(188, 82.5, 2 * 182.5, 42));
        // Half a point is no move; more is, and a narrower strip narrows the chips.
        strip->updateFrame(kStrip.adjusted(0.5, 0, 0.5, 0));
        QCOMPARE(strips.tabStripFrame(key), kStrip);
        const QRectF narrow(100, 82.5, 400, 42);
        strip->updateFrame(narrow);
        QCOMPARE(strips.tabStripFrame(key), narrow);
        // 260 ÷ 2 = 130, well below the cap, so this width really comes from the new frame.
        QCOMPARE(strip->chipWidth(), (400.0 - 88 - 44 - 8) / 2);
        QCOMPARE(strips.tabChipsArea(key), QRectF(188, 82.5, 2 * (130 + 4), 42));

        model->close(model->tabs().last());
        // Back to one tab, the area has to be withdrawn; one left over would still claim the chip
        // that now moves the window.
        QCOMPARE(strips.tabChipsArea(key), std::nullopt);
    }

    void aChipDraggedAlongTheStripSettlesIntoItsSlot()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("ABCD"));
        auto strip = world.strip(key, model, kStrip);
        BrowserTab *b = model->tabs().at(1);
        PageRequests &pages = world.system().pages();

        // The last point is 20 left of the centre of slot 3 and 10 below the row. That is still
        // slot 3: (804.75 − 188) ÷ 182.5 is about 3.4.
        dragThrough(world, *strip, b, {{slotX(1, 178.5), kRowY}, {slotX(2, 178.5), kRowY}, {slotX(3, 178.5) - 20, kRowY + 10}});
        // The drag selects its tab; the row shows the new order, the model keeps the old.
        QCOMPARE(model->selectedTab(), b);
        QVERIFY(pages.tabDragging());
        QCOMPARE(strip->dragTarget(), 3);
        QCOMPARE(strip->displayIndex(b), 3);
        QCOMPARE(strip->floatingTab(), b);
        QCOMPARE(TabWorld::order(model), QStringLiteral("ABCD"));

        // The release only starts the glide. The model gets its new order when the glide ends
        // after 180 ms, and until then the drag still counts as running.
        strip->dragEnded(b, {slotX(3, 178.5) - 20, kRowY + 10});
        strip->setDragActive(false);
        QVERIFY(strip->settling());
        // Glides over the slot's centre first.
        QCOMPARE(strip->floatingCenter(), 88 + 182.5 * 3 + 178.5 / 2);
        // One millisecond short of the glide's end nothing has moved yet. On the 180th B leaves
        // index 1 and goes in at 3, so ABCD becomes ACDB.
        world.clock.advance(179);
        QCOMPARE(TabWorld::order(model), QStringLiteral("ABCD"));
        world.clock.advance(1);
        QCOMPARE(TabWorld::order(model), QStringLiteral("ACDB"));
        QVERIFY(!pages.tabDragging());
        QVERIFY(strip->dragging().isEmpty());
        // The cancel watch that followed the release finds nothing left to do.
        world.clock.advance(300);
        QCOMPARE(TabWorld::order(model), QStringLiteral("ACDB"));
        QVERIFY(!pages.tabDragging());
    }

    void trembleAndTheRateGateChangeNothing()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("ABC"));
        auto strip = world.strip(key, model, kStrip);
        BrowserTab *a = model->tabs().first();
        const QPointF start(slotX(0, 178.5), kRowY);

        strip->dragMoved(a, start);
        world.clock.advance(20);
        // 1.5 points, sideways and up together, is a trembling hand.
        strip->dragMoved(a, start + QPointF(1, -0.5));
        world.clock.advance(20);
        // By that measure this point too is 1.5 from the start, although it lies 3 from the point
        // before it.
        strip->dragMoved(a, start + QPointF(-0.75, 0.75));
        QCOMPARE(strip->dragTarget(), 0);
        // Far enough but within 1/60 s of the last change taken: waits for the next change.
        strip->dragMoved(a, {slotX(1, 178.5), kRowY});
        // This move was taken: 40 ms have passed since the start, the last change that counted.
        QCOMPARE(strip->dragTarget(), 1);
        // 1/60 s is about 16.7 ms, so 16 ms is too soon and 17 is enough. The move refused at 16
        // ms is not made up for when the time is over; the target changes with the next dragMoved.
        world.clock.advance(16);
        strip->dragMoved(a, {slotX(2, 178.5), kRowY});
        QCOMPARE(strip->dragTarget(), 1);
        world.clock.advance(1);
        strip->dragMoved(a, {slotX(2, 178.5) + 2, kRowY});
        QCOMPARE(strip->dragTarget(), 2);
    }

    void aChipDraggedOutTearsItsTabOffUnderThePointer()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("ABC"));
        auto strip = world.strip(key, model, kStrip);
        BrowserTab *c = model->tabs().at(2);
        PageRequests &pages = world.system().pages();
        const QPointF start(slotX(2, 178.5), kRowY);
        const QPointF away(640, 300);

        // The strip's reach ends at 148.5, so y 300 is far outside.
        dragThrough(world, *strip, c, {start, start + QPointF(10, 0), away});
        QVERIFY(strip->outside());
        QCOMPARE(pages.draggedTab()->title, QStringLiteral("C"));
        QCOMPARE(pages.draggedTab()->point, away);
        // Outside, the tab is shown by the ghost in PageRequests and no longer floats in the
        // strip.
        QCOMPARE(strip->floatingTab(), nullptr);
        // Back within 24 points of the strip: inside again, the ghost gone.
        dragThrough(world, *strip, c, {QPointF(900, kStrip.bottom() + 23)});
        QVERIFY(!strip->outside());
        QVERIFY(!pages.draggedTab());
        dragThrough(world, *strip, c, {away});

        // Counted just before the release, so that the comparison shows exactly one window more.
        const int windowsBefore = int(world.browser().windows().models().size());
        strip->dragEnded(c, away);
        strip->setDragActive(false);
        QVERIFY(!pages.draggedTab());
        QVERIFY(!pages.tabDragging());
        QCOMPARE(TabWorld::order(model), QStringLiteral("AB"));
        QCOMPARE(world.browser().windows().models().size(), windowsBefore + 1);
        const WindowKey torn = *world.system().windows().frontWindow();
        ExplorerModel *tornModel = BrowserWindows::shownModel(world.system().windows(), torn, nullptr);
        // The same tab object has moved, and the new window holds no start page beside it.
        QCOMPARE(tornModel->tabs(), QList<BrowserTab *>{c});
        QVERIFY(!BrowserTesting::World::page(*c).closed);
        // Centred on the pointer, its top edge 20 points above it (frames count below the bar).
        const QRectF frame = world.system().windows().windowState(torn)->frame;
        QCOMPARE(frame.center().x(), away.x());
        // 300 − 32.5 − 20 = 247.5; the 32.5 turns the screen point into the coordinates of window
        // frames.
        QCOMPARE(frame.top(), away.y() - 32.5 - 20);
        // Longer than the glide and the cancel watch together, so a timer left over from the drag
        // would have shown itself by now.
        world.clock.advance(500);
        QCOMPARE(TabWorld::order(model), QStringLiteral("AB"));
    }

    void overAnotherWindowsStripTheDragIsOutside()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("AB"));
        auto [otherKey, other] = world.window(QStringLiteral("X"));
        auto strip = world.strip(key, model, kStrip);
        // This strip is not used again; it is here to publish a frame, y 400 to 442, under the
        // point where the drag ends.
        auto otherStrip = world.strip(otherKey, other, QRectF(100, 400, 1000, 42));
        BrowserTab *b = model->tabs().at(1);
        const QPointF start(slotX(1, 178.5), kRowY);
        const QPointF overOther(700, 420);

        dragThrough(world, *strip, b, {start, start + QPointF(5, 0), overOther});
        QVERIFY(strip->outside());
        strip->dragEnded(b, overOther);
        // A new window of its own; the other window keeps its one tab.
        QCOMPARE(TabWorld::order(other), QStringLiteral("X"));
        QCOMPARE(TabWorld::order(model), QStringLiteral("A"));
        const WindowKey front = *world.system().windows().frontWindow();
        // Rules out both existing windows, so the tab has gone to a third.
        QVERIFY(front != otherKey && front != key);
        QCOMPARE(BrowserWindows::shownModel(world.system().windows(), front, nullptr)->tabs(), QList<BrowserTab *>{b});
    }

    void aCancelledDragSettlesWhereItWasLastShown()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("ABC"));
        auto strip = world.strip(key, model, kStrip);
        BrowserTab *a = model->tabs().first();
        strip->setDragActive(true);
        // Slot 1 is the last target inside the row; the point outside leaves it as it was. A put
        // in at 1 turns ABC into BAC.
        dragThrough(world, *strip, a, {{slotX(0, 178.5), kRowY}, {slotX(1, 178.5), kRowY}, QPointF(640, 500)});
        QVERIFY(strip->outside());
        // The gesture stops without an end: the tab goes back into the row at its last target.
        strip->setDragActive(false);
        // The watch waits 50 ms for a release before it takes the drag for cancelled. The tab is
        // then back in the row and still has its glide of 180 ms ahead.
        world.clock.advance(49);
        QVERIFY(strip->outside());
        world.clock.advance(1);
        QVERIFY(!strip->outside());
        QVERIFY(!world.system().pages().draggedTab());
        world.clock.advance(180);
        QCOMPARE(TabWorld::order(model), QStringLiteral("BAC"));
        QVERIFY(!world.system().pages().tabDragging());
        // A cancelled drag opens no window, although the pointer was last seen outside.
        QCOMPARE(world.browser().windows().models().size(), 1);
    }

    void aTabLeftAloneDuringADragTakesItsWindowAlong()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("AB"));
        auto strip = world.strip(key, model, kStrip);
        BrowserTab *a = model->tabs().first();
        const QSizeF size = world.system().windows().windowState(key)->frame.size();
        dragThrough(world, *strip, a, {{slotX(0, 178.5), kRowY}, {slotX(0, 178.5) + 10, kRowY}, QPointF(700, 300)});
        // B goes while A is held outside, so at the release A is the only tab. Its own window then
        // moves under the pointer, with its size kept, and no second window opens.
        model->close(model->tabs().at(1));

        strip->dragEnded(a, {700, 300});
        QCOMPARE(world.browser().windows().models().size(), 1);
        QCOMPARE(world.system().windows().windowState(key)->frame,
                 QRectF(700 - size.width() / 2, 300 - 32.5 - 20, size.width(), size.height()));
        QCOMPARE(TabWorld::order(model), QStringLiteral("A"));
    }

    void aTabClosedWhileSettlingLeavesNoDragBehind()
    {
        TabWorld world;
        auto [key, model] = world.window(QStringLiteral("ABC"));
        auto strip = world.strip(key, model, kStrip);
        BrowserTab *a = model->tabs().first();
        dragThrough(world, *strip, a, {{slotX(0, 178.5), kRowY}, {slotX(2, 178.5), kRowY}});
        strip->dragEnded(a, {slotX(2, 178.5), kRowY});
        // Closed within the 180 ms of the glide, after the release and before the model has taken
        // the new order.
        model->close(a);
        TabWorld::settle();
        // The glide would end now. It must not put the closed tab back, yet the drag's state has
        // to be cleared all the same.
        world.clock.advance(180);
        QCOMPARE(TabWorld::order(model), QStringLiteral("BC"));
        QVERIFY(strip->dragging().isEmpty());
        QVERIFY(!world.system().pages().tabDragging());
    }
};

ORVO_TEST_MAIN(TabStripTest)
#include "tst_tabstrip.moc"
