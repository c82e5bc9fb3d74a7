/*
 * Checks, on a hand-driven clock, how two watchers turn a burst of size changes into one rise of
 * an epoch counter, 250 ms after the last change. ResizeSettled observes a separate target item;
 * RelayoutAfterResize is an item itself, reacts to its own width and rebuilds its content. The
 * tests change a size, advance the ManualClock and read epoch(), so the result does not depend on
 * the speed of the machine.
 */
#include "Kit/Resize/RelayoutAfterResize.h"
#include "Kit/Resize/ResizeSettled.h"

#include "App/QmlModule.h"
#include "ManualClock.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace {

// A view of 300 × 200 under both watchers: ResizeSettled on the view itself, RelayoutAfterResize
// as the view's content.
struct Watched
{
    Watched()
    {
        services.adopt(&settled);
        services.adopt(&relayout);
        view.setSize({300, 200});
        settled.setTarget(&view);
        relayout.setParentItem(&view);
        relayout.setSize(view.size());
        // A parent item does not pass its size on to a child, so these connections do it, as an
        // anchor would.
        QObject::connect(&view, &QQuickItem::widthChanged, &relayout, [this] { relayout.setWidth(view.width()); });
        QObject::connect(&view, &QQuickItem::heightChanged, &relayout, [this] { relayout.setHeight(view.height()); });
    }

    // Declared in order of need: services takes the clock's address, and both watchers are
    // destroyed before the view they refer to.
    ManualClock clock;
    TestServices services{&clock};
    QQuickItem view;
    ResizeSettled settled;
    RelayoutAfterResize relayout;
};

} // namespace

class ResizeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void liveResizeSettlesOnceAQuarterSecondAfterItStops()
    {
        Watched w;
        // Two seconds of an edge drag at 60 frames a second.
        for (int frame = 1; frame <= 120; ++frame) {
            w.view.setSize({300 + frame * 1.5, 200.0 + frame});
            w.clock.advance(16);
        }
        QCOMPARE(w.settled.epoch(), 0);
        QCOMPARE(w.relayout.epoch(), 0);
        // The last frame was already followed by 16 ms, so these 233 ms bring the quiet time to
        // 249, one short of the limit.
        w.clock.advance(250 - 16 - 1);
        QCOMPARE(w.settled.epoch(), 0);
        QCOMPARE(w.relayout.epoch(), 0);
        w.clock.advance(1);
        QCOMPARE(w.settled.epoch(), 1);
        QCOMPARE(w.relayout.epoch(), 1);
        w.clock.advance(5000);
        QCOMPARE(w.settled.epoch(), 1);
        QCOMPARE(w.relayout.epoch(), 1);
    }

    void heightOnlyResizeSettlesButDoesNotRebuild()
    {
        Watched w;
        w.view.setHeight(260);
        // Far past the 250 ms, so relayout's 0 means the height was ignored, not that a wait is
        // still running.
        w.clock.advance(1000);
        QCOMPARE(w.settled.epoch(), 1);
        QCOMPARE(w.relayout.epoch(), 0);
    }

    void settledBumpLandsAfterTheTargetHasGone()
    {
        ManualClock clock;
        TestServices services(&clock);
        ResizeSettled settled;
        services.adopt(&settled);
        auto view = std::make_unique<QQuickItem>();
        view->setSize({300, 200});
        settled.setTarget(view.get());
        view->setWidth(310);
        // The item dies while the bump is pending; the counter has to rise all the same.
        view.reset();
        clock.advance(250);
        QCOMPARE(settled.epoch(), 1);
    }

    // Widths count as equal when they round to the same half point, in effect round(width * 2):
    // 300.24 gives 600.48 and so 600, no change; 300.25 gives 600.5 and so 601; 299.75 gives
    // 599.5, which goes back up to 600.
    void relayoutWatchesTheWidthInHalfPoints_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("rebuilds");
        QTest::newRow("first width is no change") << 0.0 << 300.0 << false;
        QTest::newRow("a whole point") << 300.0 << 301.0 << true;
        QTest::newRow("below a quarter") << 300.0 << 300.24 << false;
        QTest::newRow("a quarter rounds up to the next half") << 300.0 << 300.25 << true;
        QTest::newRow("a quarter below rounds away from zero, back to 300") << 300.0 << 299.75 << false;
        QTest::newRow("just past a quarter below") << 300.0 << 299.74 << true;
        QTest::newRow("jitter inside one half point") << 300.3 << 300.7 << false;
    }

    void relayoutWatchesTheWidthInHalfPoints()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, rebuilds);
        ManualClock clock;
        TestServices services(&clock);
        RelayoutAfterResize relayout;
        services.adopt(&relayout);
        relayout.setSize({from, 200});
        relayout.setWidth(to);
        clock.advance(1000);
        QCOMPARE(relayout.epoch(), rebuilds ? 1 : 0);
    }

    void rebuildStartsTheContentOverAndKeepsItFilling()
    {
        ManualClock clock;
        TestServices services(&clock);
        QQmlComponent component(&services.engine());
        component.setData(R"(
            import QtQuick
            import OrvoOS
            RelayoutAfterResize {
                width: 300; height: 200
                Item { property int taps: 0 }
            }
        )", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *relayout = qobject_cast<RelayoutAfterResize *>(root.get());
        QPointer<QQuickItem> first = relayout->contentItem();
        QVERIFY(first);
        QCOMPARE(first->size(), QSizeF(300, 200));
        // Marks the first item: a rebuilt one starts again at 0.
        first->setProperty("taps", 3);

        relayout->setWidth(420);
        // The content follows the size at once; only its rebuild waits.
        QCOMPARE(first->size(), QSizeF(420, 200));
        QCOMPARE(relayout->contentItem(), first.data());
        clock.advance(250);
        QVERIFY(relayout->contentItem() != first.data());
        // The replaced item is detached but still exists at this point, as it is dereferenced
        // here.
        QCOMPARE(first->parentItem(), nullptr);
        QCOMPARE(relayout->contentItem()->property("taps").toInt(), 0);
        QCOMPARE(relayout->contentItem()->size(), QSizeF(420, 200));
    }
};

ORVO_TEST_MAIN(ResizeTest)
#include "tst_resize.moc"
