/*
 * Checks the arithmetic that moves an overlong title, then a real title item in a small QML scene.
 * The first tests call MarqueeMotion directly with an overflow in points and a time in seconds.
 * The last one drives the item with a manual clock and expects the same offset as the direct call,
 * so the item and the arithmetic cannot drift apart.
 */
#include "Kit/Marquee/MarqueeMotion.h"
#include "Core/WorkScheduler/WorkScheduler.h"

#include "App/QmlModule.h"
#include "ManualClock.h"
#include "TestServices.h"
#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

class MarqueeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scrollsOnlyWhenMoreThanAPointTooWide_data()
    {
        QTest::addColumn<double>("overflow");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("fits") << 0.0 << false << false;
        // Exactly one point still counts as fitting; the overflow has to be greater than one.
        QTest::newRow("one point too wide") << 1.0 << false << false;
        QTest::newRow("two points too wide") << 2.0 << false << true;
        QTest::newRow("reduce motion") << 200.0 << true << false;
    }

    void scrollsOnlyWhenMoreThanAPointTooWide()
    {
        QFETCH(double, overflow);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, scrolls);
        QCOMPARE(MarqueeMotion::scrolls(overflow, reduceMotion), scrolls);
    }

    void restsGlidesRestsAndGlidesBack_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("offset");
        // 56 points too wide: rest 1.25 s, glide 2 s, rest 1.25 s, glide back 2 s; 6.5 s a cycle.
        QTest::newRow("before the start") << -3.0 << 0.0;
        QTest::newRow("resting at the start") << 1.2 << 0.0;
        // One second into the two-second glide, t = 0.5 and smoothstep t * t * (3 - 2t) gives 0.5,
        // so 28 of 56 points.
        QTest::newRow("half way out (smoothstep)") << 2.25 << -28.0;
        // 1.75 - 1.25 = 0.5 s into the glide, t = 0.25, and 0.0625 * 2.5 = 0.15625, or 8.75
        // points.
        QTest::newRow("quarter way out") << 1.75 << -56.0 * 0.15625;
        QTest::newRow("resting at the end") << 3.5 << -56.0;
        // The glide back starts at 1.25 + 2 + 1.25 = 4.5 s, so 5.5 s is its middle.
        QTest::newRow("half way back") << 5.5 << -28.0;
        QTest::newRow("next cycle rests again") << 6.5 + 1.0 << 0.0;
    }

    void restsGlidesRestsAndGlidesBack()
    {
        QFETCH(double, elapsed);
        QFETCH(double, offset);
        QCOMPARE(MarqueeMotion::period(56), 6.5);
        QVERIFY(qAbs(MarqueeMotion::offset(elapsed, 56, false) - offset) < 1e-9);
        // The last argument mirrors the motion: the same distance with the opposite sign, hence
        // the sum is near zero.
        QVERIFY(qAbs(MarqueeMotion::offset(elapsed, 56, true) + offset) < 1e-9);
    }

    void shortOverflowHasAShortCycle()
    {
        // Two glides at 28 points a second plus two rests of 1.25 s: 4 / 28 + 2.5 is about 2.64 s,
        // with no minimum glide time.
        QVERIFY(qAbs(MarqueeMotion::period(2) - (2 * 2.0 / 28 + 2.5)) < 1e-12);
    }

    void titleScrollsWithTheClockAndStandsStillWithoutBudget()
    {
        // Declared before the services that hold its address, so it is destroyed after them.
        ManualClock clock;
        TestServices services(&clock);
        services.root().scheduler().setScenePhase(WorkScheduler::ScenePhase::active);
        QQmlComponent component(&services.engine());
        // The aliases let the test reach the title and the minimized flag from the root object,
        // and the window's budget reaches the title through the attached property.
        component.setData(R"(
            import QtQuick
            import OrvoOS
            Item {
                property alias title: title
                property alias minimized: budget.minimized
                WindowBudget { id: budget; focused: true }
                WindowEnvironment.renderBudget: budget.budget
                ScrollingTitle {
                    id: title
                    width: 40
                    text: "A title far too long for forty points"
                }
            }
        )", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *title = root->property("title").value<QQuickItem *>();
        QVERIFY(title->property("scrolling").toBool());
        const double overflow = title->property("overflow").toDouble();
        QVERIFY(overflow > 1);

        // 2.5 s is past the first rest of 1.25 s, so the title has left its start. The update is
        // called by hand, without waiting for a tick.
        clock.advance(2500);
        QMetaObject::invokeMethod(title, "update");
        const double moving = title->property("offset").toDouble();
        QCOMPARE(moving, MarqueeMotion::offset(2.5, overflow, false));
        QVERIFY(moving < 0);

        // A new title starts over at its beginning.
        title->setProperty("text", QStringLiteral("Another title far too long for the space"));
        QCOMPARE(title->property("offset").toDouble(), 0.0);

        auto *ticker = title->findChild<QObject *>(QStringLiteral("scrollingTitleTicker"));
        QVERIFY(ticker->property("running").toBool());
        // A minimized window leaves no budget for animation, so the ticker has to stop although
        // the title is still too wide.
        root->setProperty("minimized", true);
        QVERIFY(!ticker->property("running").toBool());

        // At this width the text fits. The offset has to return to zero even with the ticker
        // stopped, or the title would stay shifted.
        title->setProperty("width", 1000);
        QVERIFY(!title->property("scrolling").toBool());
        QCOMPARE(title->property("offset").toDouble(), 0.0);
    }
};

ORVO_TEST_MAIN(MarqueeTest)
#include "tst_marquee.moc"
