/*
 * Drives the page views of the Kit through real windows and checks where things land, what shows
 * and what takes clicks. Most tests load one of the QML scenes below into a PageScene, change root
 * properties or send a trackpad gesture, then find items by object name and compare geometry,
 * opacity or grabbed pixels. The first two tests need no window: they feed offsets straight to a
 * ReportScroll and watch the PageScroll it reports to. That scrolled state is the link in the rest
 * too, since the page's offset sets it and the bars fade by it. Values that fade are awaited,
 * while those that must change at once are compared directly.
 */
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Kit/WindowChrome/WindowEnvironment.h"
#include "Kit/Pages/PageScroll.h"
#include "Kit/Pages/ReportScroll.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A page with a long content, its window's title bar and the header's presence set by the test.
const char *const kPage = R"(
import QtQuick
import OrvoOS

Window {
    id: root
    width: 400; height: 300; visible: true
    property bool large: true
    property bool under: false
    property int clicks: 0
    property string title: "Sound"
    property alias holder: holder
    property alias page: page

    Item {
        id: holder
        anchors.fill: parent
        WindowEnvironment.underSubpageBar: under

        PageView {
            id: page
            anchors.fill: parent
            title: root.title
            subtitle: "Alerts and output"
            largeTitle: large
            controls: [ Rectangle { objectName: "control"; implicitWidth: 60; implicitHeight: 20 } ]
            Repeater {
                model: 30
                Rectangle {
                    width: 350; height: 30; color: "#cccccc"
                    MouseArea { anchors.fill: parent; onClicked: root.clicks++ }
                }
            }
        }
    }
}
)";

// Two pages reached by drilling down, shown one at a time under a sub-page bar; they share one
// scroll state unless `shared` is false.
const char *const kSubpages = R"(
import QtQuick
import OrvoOS

Window {
    id: root
    width: 400; height: 300; visible: true
    property bool shared: true
    property int clicks: 0
    property int shown: 0
    property int backs: 0
    property PageScroll scroll: PageScroll {}
    property alias pages: pages

    Loader {
        id: pages
        anchors.fill: parent
        sourceComponent: shown === 0 ? first : second
    }

    Component {
        id: first
        PageView {
            WindowEnvironment.pageScroll: shared ? scroll : null
            WindowEnvironment.underSubpageBar: true
            title: "About"
            topBar: SubpageBar {
                objectName: "subpageBar"
                back: "General"
                title: "About"
                onAction: backs++
            }
            Repeater {
                model: 30
                Rectangle {
                    width: 350; height: 30; color: "#cccccc"
                    MouseArea { anchors.fill: parent; onClicked: root.clicks++ }
                }
            }
        }
    }

    Component {
        id: second
        PageView {
            WindowEnvironment.pageScroll: scroll
            WindowEnvironment.underSubpageBar: true
            title: "Storage"
            topBar: SubpageBar { objectName: "subpageBar"; back: "General" }
            Rectangle { width: 100; height: 30 }
        }
    }
}
)";

// A page of thin black lines on nothing, as text is: blurred under a bar they read as an even grey;
// sharp, or showing through the bar beside their blur, as stripes.
const char *const kLines = R"(
import QtQuick
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    property bool sub: false
    property PageScroll scroll: PageScroll {}

    PageView {
        anchors.fill: parent
        WindowEnvironment.pageScroll: scroll
        WindowEnvironment.underSubpageBar: sub
        title: "Sound"
        topBar: sub ? bar : null
        Column {
            spacing: 6
            Repeater {
                model: 80
                Rectangle { width: 340; height: 2; color: "black" }
            }
        }
    }
    SubpageBar { id: bar; visible: sub; back: "General" }
}
)";

// A page without a bar whose content is one black column on a white window, scrolled by the test.
const char *const kSoftEdge = R"(
import QtQuick
import OrvoOS

Window {
    width: 300; height: 200; visible: true
    color: "white"
    property alias page: page

    PageView {
        id: page
        anchors.fill: parent
        largeTitle: false
        Rectangle { width: 250; height: 2000; color: "black" }
    }
}
)";

// A page with its bar over one black column on a white window, under a pinned header or a
// sub-page bar.
const char *const kCoveredColumn = R"(
import QtQuick
import OrvoOS

Window {
    width: 400; height: 300; visible: true
    color: "white"
    property bool sub: false
    property PageScroll scroll: PageScroll {}
    property alias page: page

    PageView {
        id: page
        anchors.fill: parent
        WindowEnvironment.pageScroll: scroll
        WindowEnvironment.underSubpageBar: sub
        title: "Sound"
        topBar: sub ? bar : null
        Rectangle { width: 340; height: 2000; color: "black" }
    }
    SubpageBar { id: bar; visible: sub; back: "General" }
}
)";

// Keeps the inherited constructors and adds one thing, a gesture that goes through the window's
// own event delivery, so that hit testing and scroll thresholds take part as they do for a user.
class PageScene : public QmlScene
{
public:
    using QmlScene::QmlScene;

    // A trackpad gesture over the window's centre that moves the content up by dy points. As with a
    // real trackpad, the gesture's first small movements only start the drag.
    void scroll(int dy)
    {
        // The position is in window coordinates. The centre lies below the bars in these scenes,
        // so the gesture starts over the page's content.
        const QPointF at(window->width() / 2.0, window->height() / 2.0);
        // The sign is turned here because a negative vertical delta scrolls the content up.
        // scroll(12) sends -1, -1 and -12, and the caller expects an offset of 12, not 14, as the
        // first two are spent on starting the drag.
        const QList<std::pair<Qt::ScrollPhase, QPoint>> steps{
            {Qt::ScrollBegin, {}},
            {Qt::ScrollUpdate, {0, -1}},
            {Qt::ScrollUpdate, {0, -1}},
            {Qt::ScrollUpdate, {0, -dy}},
            {Qt::ScrollEnd, {}}};
        // The order matters: a begin phase opens the gesture, the updates carry the movement and
        // the end phase closes it, so the next call starts a fresh gesture.
        for (const auto &[phase, delta] : steps) {
            // The same delta is given as the pixel and the angle delta, and the global position is
            // derived from the local one so that the two agree.
            QWheelEvent event(at, window->mapToGlobal(at), delta, delta, Qt::NoButton, Qt::NoModifier, phase,
                              false, Qt::MouseEventSynthesizedBySystem);
            // Scroll views derive a velocity from the time between events.
            event.setTimestamp(timestamp += 16);
            // sendEvent delivers before it returns, so the handlers have run when scroll() ends
            // and callers can compare the offset without waiting.
            QCoreApplication::sendEvent(window.get(), &event);
        }
    }

private:
    // Lives in the scene and not in scroll(), so time keeps rising from one gesture to the next.
    // The five events of the first gesture take it from 1000 to 1080, and the second starts at
    // 1096.
    ulong timestamp = 1000;
};

using SceneQuery::firstNamed;

// Reads the scroll state through the property system, as the page's C++ type is not used here. The
// result is null when the property is absent or holds another type; the owner itself must not be
// null.
PageScroll *scrollOf(QObject *owner)
{
    return qobject_cast<PageScroll *>(owner->property("pageScroll").value<QObject *>());
}

// Gives the page's scroll position in points, 0 at rest and growing as the content moves up. It
// expects the page to expose its flickable and does not check for null.
qreal offsetOf(QQuickItem *page)
{
    auto *flick = page->property("flickable").value<QQuickItem *>();
    return flick->property("contentY").toReal();
}

} // namespace

// Each slot builds its own scene or objects, so no scroll offset or window property carries over
// from one test or data row to the next.
class PagesSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the offsets reported in turn, the state expected after the last one and how
    // many times that state may change on the way.
    void reportCrossesTwelvePoints_data()
    {
        QTest::addColumn<QList<qreal>>("offsets");
        QTest::addColumn<bool>("scrolled");
        QTest::addColumn<int>("changes");
        QTest::newRow("exactly 12 stays at rest") << QList<qreal>{12} << false << 0;
        QTest::newRow("beyond 12 scrolls") << QList<qreal>{12.5} << true << 1;
        // 40 goes beyond the limit and 12 returns to it, which makes two changes. The limit itself
        // counts as rest in both directions.
        QTest::newRow("back to 12 rests again") << QList<qreal>{40, 12} << false << 2;
        // All three offsets are beyond 12, so only the first one, 20, changes the state. Views
        // bound to it are not notified for every scrolled point.
        QTest::newRow("moving beyond 12 changes once") << QList<qreal>{20, 60, 300} << true << 1;
        QTest::newRow("pulled below rest") << QList<qreal>{-30} << false << 0;
    }

    void reportCrossesTwelvePoints()
    {
        QFETCH(QList<qreal>, offsets);
        QFETCH(bool, scrolled);
        QFETCH(int, changes);
        // Declared before the report that points at it, so it is destroyed after the report.
        PageScroll scroll;
        ReportScroll report;
        report.setPageScroll(&scroll);
        // Called by hand because no QML engine creates this object, and it is the engine that
        // would otherwise make the call.
        report.componentComplete();
        int seen = 0;
        // Connected only after setup is complete, so a change made while the report is being set
        // up is not counted.
        connect(&scroll, &PageScroll::scrolledChanged, &scroll, [&] { ++seen; });
        for (qreal offset : offsets)
            report.setOffset(offset);
        QCOMPARE(scroll.scrolled(), scrolled);
        QCOMPARE(seen, changes);
        // Without a change there is no transition to judge, so the animation flag is checked only
        // in rows that expect one.
        if (changes)
            QVERIFY(scroll.animated());
    }

    // A page that appears must show its bar in the right state from the first frame. Coming on
    // screen therefore writes the state at once with the animation flag off, unlike a change made
    // by scrolling.
    void comingOnScreenResetsWithoutAnimation()
    {
        PageScroll scroll;
        // Starts as if the previous page had left the shared state scrolled, so that the later
        // reset has something to undo.
        scroll.setScrolled(true, true);
        ReportScroll report;
        report.setPageScroll(&scroll);
        // Set before completion, since a view that completes while off screen must leave the
        // shared state alone. The next check, still scrolled, depends on this order.
        report.setOnScreen(false);
        report.componentComplete();
        QVERIFY(scroll.scrolled());
        // Off screen, the view's scrolling is not the visible page's.
        report.setOffset(100);
        // An offset of 0 would put a visible page at rest. Here it must not reach the shared state
        // until the view comes on screen.
        report.setOffset(0);
        QVERIFY(scroll.scrolled());
        // The view's last offset is 0, so coming on screen turns the shared state to rest without
        // another setOffset() call.
        report.setOnScreen(true);
        QVERIFY(!scroll.scrolled());
        QVERIFY(!scroll.animated());
    }

    // Anything in the title bar, be it a switcher or a trailing view, moves the title down from 34
    // to 43 points. The rows set one width at a time to show that either is enough.
    void headerPaddingFollowsTheTitleBar_data()
    {
        QTest::addColumn<qreal>("switchWidth");
        QTest::addColumn<qreal>("trailingWidth");
        QTest::addColumn<qreal>("padding");
        QTest::newRow("plain title bar") << 0.0 << 0.0 << 34.0;
        QTest::newRow("switcher") << 180.0 << 0.0 << 43.0;
        QTest::newRow("trailing view") << 0.0 << 40.0 << 43.0;
    }

    void headerPaddingFollowsTheTitleBar()
    {
        QFETCH(qreal, switchWidth);
        QFETCH(qreal, trailingWidth);
        QFETCH(qreal, padding);
        PageScene scene(kPage);
        QVERIFY(scene.ready());
        // Only the widths differ between rows. The window width matches the 400 points of the
        // scene.
        TitleBarSpace space;
        space.windowWidth = 400;
        space.switchWidth = switchWidth;
        space.trailingWidth = trailingWidth;
        // Set on the item around the page and not on the page, so the test also covers that the
        // page takes the value from its surroundings.
        WindowEnvironment::of(scene.item("holder"))->setTitleBarSpace(space);
        // Positions are read only after this call, because the changed title bar space has to pass
        // through the layout first.
        SceneQuery::polish(scene.window->contentItem());

        QQuickItem *header = firstNamed(scene.item("page"), "pinnedPageHeader");
        QQuickItem *title = firstNamed(header, "pageTitle");
        QQuickItem *subtitle = firstNamed(header, "pageSubtitle");
        // Mapping the title's origin into the header gives its distance from the header's top,
        // whatever items lie between the two.
        QCOMPARE(title->mapToItem(header, QPointF()).y(), padding);
        // The header's height comes from its content: it ends 10 points below the subtitle's lower
        // edge. Larger padding above therefore makes the whole header taller.
        QCOMPARE(header->height(), subtitle->mapToItem(header, QPointF(0, subtitle->height())).y() + 10);
    }

    // The pinned header needs both a large title and no sub-page bar above the page. The last row
    // has a large title and still shows no header.
    void contentStartsBelowTheHeaderOrTheTop_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<bool>("under");
        QTest::addColumn<bool>("headerShown");
        QTest::newRow("large title") << true << false << true;
        QTest::newRow("no large title") << false << false << false;
        QTest::newRow("under a sub-page bar") << true << true << false;
    }

    void contentStartsBelowTheHeaderOrTheTop()
    {
        QFETCH(bool, large);
        QFETCH(bool, under);
        QFETCH(bool, headerShown);
        PageScene scene(kPage);
        QVERIFY(scene.ready());
        scene.window->setProperty("large", large);
        scene.window->setProperty("under", under);
        SceneQuery::polish(scene.window->contentItem());
        QQuickItem *page = scene.item("page");
        QQuickItem *header = firstNamed(page, "pinnedPageHeader");
        QQuickItem *content = firstNamed(page, "pageContent");
        QCOMPARE(header->isVisible(), headerShown);
        const qreal top = content->mapToItem(page, QPointF()).y();
        // With a header the content starts 6 points below it. Without one it starts 13.5 points
        // from the top, including the row under a sub-page bar, as that scene gives the page no
        // top bar that takes up room.
        QCOMPARE(top, headerShown ? header->height() + 6 : 13.5);
        QCOMPARE(content->mapToItem(page, QPointF()).x(), 25.5);
        // The side inset of 25.5 points applies on both sides, so 400 - 2 × 25.5 leaves 349 for
        // the content.
        QCOMPARE(content->width(), 400 - 51.0);
    }

    // Content scrolled into the top band fades towards the window's edge along the edge's curve;
    // below the band it draws as ever, and a page at rest has no edge to draw.
    void softEdgeFadesOnlyTheTopBand()
    {
        PageScene scene(kSoftEdge);
        QVERIFY(scene.ready());
        QQuickItem *page = scene.item("page");
        QQuickItem *edge = firstNamed(page, "pageSoftEdge");
        // The edge item exists from the start and is merely hidden at rest, which is why it can be
        // looked up before any scrolling.
        QVERIFY(edge && !edge->isVisible());
        // The offset is written directly, as this test is about drawing and needs no gesture.
        page->property("flickable").value<QQuickItem *>()->setProperty("contentY", 100);
        SceneQuery::polish(scene.window->contentItem());
        QVERIFY(edge->isVisible());
        QImage shot;
        // Wait for the frame that draws the band.
        QTRY_VERIFY((shot = scene.window->grabWindow(), qGray(shot.pixel(150, 14)) < 8));
        // Depth of the band in points. The picture is indexed with the same numbers, so the
        // comparison relies on one image pixel per point.
        const double depth = 13.5;
        for (int y = 0; y < 40; ++y) {
            // Samples the middle of the pixel row and clamps, so rows below the band get t = 1 and
            // are expected fully black.
            const double t = std::clamp((y + 0.5) / depth, 0.0, 1.0);
            const double shown = t * t * (3 - 2 * t);
            // Black content on white leaves 255 × (1 - shown) as grey. Row 0 gives t = 0.037 and
            // 254, row 6 gives t = 0.481, shown = 0.472 and 135, and row 13 gives t = 1 and 0.
            const int expected = int(std::lround(255 * (1 - shown)));
            const int grey = qGray(shot.pixel(150, y));
            // Three grey levels of tolerance leave room for rounding in the drawing, and the
            // message names the row that is off.
            QVERIFY2(std::abs(grey - expected) <= 3,
                     qPrintable(QStringLiteral("row %1: %2, not %3").arg(y).arg(grey).arg(expected)));
        }
        // Beside the content the window shows, whether in the band or below it.
        QCOMPARE(qGray(shot.pixel(290, 5)), 255);
        // Column 290 is right of the content, which starts at 25.5 and is 250 wide, so it ends at
        // 275.5.
        QCOMPARE(qGray(shot.pixel(290, 100)), 255);
    }

    // Follows one page across the limit and back. The gestures add up, from 12 to 13, and a
    // negative dy then moves the content back down.
    void barShowsOnlyBeyondTwelvePoints()
    {
        PageScene scene(kPage);
        QVERIFY(scene.ready());
        QQuickItem *page = scene.item("page");
        auto *scroll = scrollOf(page);
        QQuickItem *header = firstNamed(page, "pinnedPageHeader");
        QQuickItem *bar = firstNamed(header, "pinnedBarBackground");
        QQuickItem *divider = firstNamed(header, "pinnedBarDivider");
        QVERIFY(scroll && bar && divider);

        scene.scroll(12);
        QCOMPARE(offsetOf(page), 12.0);
        QVERIFY(!scroll->scrolled());
        // Compared at once and not awaited: at exactly 12 points no fade may have started.
        QCOMPARE(bar->opacity(), 0.0);

        scene.scroll(1);
        QCOMPARE(offsetOf(page), 13.0);
        QVERIFY(scroll->scrolled());
        // The state has already changed by now, but the bar fades in, so its final opacity has to
        // be awaited.
        QTRY_COMPARE(bar->opacity(), 1.0);
        // The divider rests at 0.6 even when fully shown, so its target differs from the
        // background's.
        QTRY_COMPARE(divider->opacity(), 0.6);

        scene.scroll(-1);
        QVERIFY(!scroll->scrolled());
        QTRY_COMPARE(bar->opacity(), 0.0);
        QTRY_COMPARE(divider->opacity(), 0.0);
    }

    // The bar has two ways to draw its back, a blur and a plain material, and the preference swaps
    // them. Just one of the two is visible in either state.
    void reducedTransparencyMakesTheBarOpaque()
    {
        PageScene scene(kPage);
        QVERIFY(scene.ready());
        SystemState *system = &scene.services().system();
        QQuickItem *header = firstNamed(scene.item("page"), "pinnedPageHeader");
        QQuickItem *material = firstNamed(header, "pinnedBarMaterial");
        QQuickItem *blur = firstNamed(header, "pinnedBarBlur");
        QVERIFY(!material->isVisible() && blur->isVisible());
        system->preferences().setReduceTransparency(true);
        // The results are kept in locals and checked only after the preference is restored. A
        // failing QVERIFY returns from the function at once, which would otherwise leave the
        // preference switched on.
        const bool opaqueShown = material->isVisible() && !blur->isVisible();
        const QColor opaque = material->property("color").value<QColor>();
        system->preferences().setReduceTransparency(false);
        QVERIFY(opaqueShown);
        QCOMPARE(opaque.alphaF(), 1.0f);
    }

    // Rows scrolled under a bar show through it blurred, never sharp.
    void barsBlurWhatScrollsUnderThem_data()
    {
        QTest::addColumn<bool>("sub");
        // A strip of the bar clear of its title and buttons, down to its lower edge, where the
        // page's own soft edge hides least.
        QTest::addColumn<QRect>("strip");
        // A QRect includes its last row, so these 26 rows run from 44 to 69, and the 24 rows of
        // the strip below run from 6 to 29.
        QTest::newRow("pinned header") << false << QRect(200, 44, 100, 26);
        QTest::newRow("sub-page bar") << true << QRect(200, 6, 100, 24);
    }

    void barsBlurWhatScrollsUnderThem()
    {
        QFETCH(bool, sub);
        QFETCH(QRect, strip);
        PageScene scene(kLines);
        QVERIFY(scene.ready());
        scene.window->setProperty("sub", sub);
        SceneQuery::polish(scene.window->contentItem());
        scene.scroll(150);
        // Both kinds of bar contain a blur of this name. Finding exactly one that is visible shows
        // that the header and the sub-page bar are not both drawn.
        QList<QQuickItem *> bars = SceneQuery::visibleNamed(scene.window->contentItem(), QStringLiteral("pinnedBarBlur"));
        QCOMPARE(bars.size(), 1);
        // Three things must settle before the picture is taken: the blur is shaded, the bar around
        // it has faded in and the shaded layer has faded in. An earlier picture would mix sharp
        // lines into the strip.
        QTRY_VERIFY(bars.first()->property("shaded").toBool());
        QTRY_COMPARE(bars.first()->parentItem()->opacity(), 1.0);
        QTRY_COMPARE(SceneQuery::firstNamed(bars.first(), "blurShaded")->opacity(), 1.0);

        const QImage shot = scene.window->grabWindow();
        // The extremes start at the wrong ends, so the first pixel read replaces both.
        double lightest = 0;
        double darkest = 1;
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            for (int x = strip.left(); x <= strip.right(); ++x) {
                const double grey = qGray(shot.pixel(x, y)) / 255.0;
                lightest = std::max(lightest, grey);
                darkest = std::min(darkest, grey);
            }
        }
        // 0.04 is about 10 of 255 grey levels. The lines repeat every 8 points, 2 of line and 6 of
        // gap, so each strip spans at least three of them and a sharp line would give a far larger
        // spread.
        QVERIFY2(lightest - darkest < 0.04, qPrintable(QStringLiteral("spread %1").arg(lightest - darkest)));
    }

    // Once the bar has faded in, no band goes through a texture: the content is cut at the bar's
    // lower edge and shows whole right below it.
    void coveredBarCutsTheContentAtItsEdge_data()
    {
        QTest::addColumn<bool>("sub");
        QTest::newRow("pinned header") << false;
        QTest::newRow("sub-page bar") << true;
    }

    void coveredBarCutsTheContentAtItsEdge()
    {
        QFETCH(bool, sub);
        PageScene scene(kCoveredColumn);
        QVERIFY(scene.ready());
        scene.window->setProperty("sub", sub);
        SceneQuery::polish(scene.window->contentItem());
        scene.scroll(150);
        QQuickItem *page = scene.item("page");
        QQuickItem *edge = firstNamed(page, "pageSoftEdge");
        auto *flick = page->property("flickable").value<QQuickItem *>();
        // Reaches 1 when the bar has fully faded in. Only then does the page stop drawing its soft
        // edge, so the next check would come too early without this wait.
        QTRY_COMPARE(flick->property("covered").toReal(), 1.0);
        QVERIFY(!edge->isVisible());
        // Rounded up so that a row only partly under the bar is not measured. An inset of 47.5,
        // for example, would start the check at row 48.
        const int below = int(std::ceil(flick->property("topInset").toReal()));
        // An inset of 0 would mean that no bar covers the page, and the rows below would then
        // prove nothing.
        QVERIFY(below > 0);
        QImage shot;
        // Retries until a frame without the soft edge is on screen. After that, the 30 rows from
        // the bar's edge are read from that same picture.
        QTRY_VERIFY((shot = scene.window->grabWindow(), qGray(shot.pixel(200, below + 1)) < 8));
        for (int y = below; y < below + 30; ++y)
            QVERIFY2(qGray(shot.pixel(200, y)) < 8, qPrintable(QStringLiteral("row %1: %2").arg(y).arg(qGray(shot.pixel(200, y)))));
    }

    void barsTakeThePointer_data()
    {
        QTest::addColumn<bool>("sub");
        QTest::newRow("pinned header") << false;
        QTest::newRow("sub-page bar") << true;
    }

    void barsTakeThePointer()
    {
        QFETCH(bool, sub);
        // Both scenes count clicks on their rows in a root property named clicks, so the checks
        // below serve either one.
        PageScene scene(sub ? kSubpages : kPage);
        QVERIFY(scene.ready());
        SceneQuery::polish(scene.window->contentItem());
        scene.scroll(100);
        // In the sub-page scene the page is whatever the Loader currently holds, so it is reached
        // through the Loader's item. Waiting for the scrolled state makes sure that rows have
        // moved under the bar.
        QTRY_VERIFY(scrollOf(sub ? scene.item("pages")->property("item").value<QQuickItem *>() : scene.item("page"))->scrolled());
        // A row lies under the bar here, clear of the title and the back button.
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, QPoint(250, 20));
        // The click must end at the bar. Were it to pass through, the row beneath would raise the
        // count to 1.
        QCOMPARE(scene.window->property("clicks").toInt(), 0);
        // Below the bar the rows take clicks as ever.
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, QPoint(250, 200));
        QCOMPARE(scene.window->property("clicks").toInt(), 1);
    }

    void longTitleIsCutAndControlsKeepTheirSize()
    {
        PageScene scene(kPage);
        QVERIFY(scene.ready());
        // Four repetitions are far wider than the room beside the control, so the title has to
        // give way.
        scene.window->setProperty("title", QString(QStringLiteral("Notifications and Focus ")).repeated(4));
        SceneQuery::polish(scene.window->contentItem());
        QQuickItem *header = firstNamed(scene.item("page"), "pinnedPageHeader");
        QQuickItem *title = firstNamed(header, "pageTitle");
        QQuickItem *control = scene.named("control");
        QCOMPARE(control->width(), 60.0);
        QCOMPARE(title->property("lineCount").toInt(), 1);
        // One line and truncated together mean that the title was cut with an ellipsis or clipped,
        // not wrapped into a taller header.
        QCOMPARE(title->property("truncated").toBool(), true);
        const qreal titleEnd = title->mapToItem(header, QPointF(title->width(), 0)).x();
        const qreal controlStart = control->mapToItem(header, QPointF()).x();
        QCOMPARE(controlStart - titleEnd, 24.0);
        // The control ends at 374.5, the content's right edge. With its width of 60 it starts at
        // 314.5, and the gap of 24 puts the end of the title at 290.5.
        QCOMPARE(control->mapToItem(header, QPointF(60, 0)).x(), 400 - 25.5);
    }

    void subpageBarFollowsOnlyASharedScroll_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("shared scroll state") << true;
        QTest::newRow("no scroll state for the bar") << false;
    }

    // The bar takes its look from the scroll state given to the page from outside. Without one the
    // page still tracks its own scrolling, but the bar stays clear.
    void subpageBarFollowsOnlyASharedScroll()
    {
        QFETCH(bool, shared);
        PageScene scene(kSubpages);
        QVERIFY(scene.ready());
        scene.window->setProperty("shared", shared);
        SceneQuery::polish(scene.window->contentItem());
        QQuickItem *page = scene.item("pages")->property("item").value<QQuickItem *>();
        QQuickItem *bar = firstNamed(page, "subpageBar");
        QVERIFY(bar);
        QCOMPARE(bar->height(), 34.0);
        QVERIFY(!firstNamed(page, "pinnedPageHeader")->isVisible());
        // The bar's height of 34 is added to the usual 13.5 points, so the content starts at 47.5.
        QCOMPARE(firstNamed(page, "pageContent")->mapToItem(page, QPointF()).y(), 34 + 13.5);

        scene.scroll(40);
        // Holds in both rows: the page has a scroll state of its own when none is shared.
        QVERIFY(scrollOf(page)->scrolled());
        QQuickItem *material = firstNamed(bar, "pinnedBarBackground");
        if (shared) {
            QTRY_COMPARE(material->opacity(), 1.0);
            QTRY_COMPARE(firstNamed(bar, "pinnedBarDivider")->opacity(), 0.6);
        } else {
            // There is no change to wait for here, so pending events are run once and the bar must
            // still be clear.
            QCoreApplication::processEvents();
            QCOMPARE(material->opacity(), 0.0);
            QCOMPARE(firstNamed(bar, "pinnedBarDivider")->opacity(), 0.0);
        }

        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {},
                          firstNamed(bar, "subpageBack")->mapToScene(QPointF(6, 6)).toPoint());
        // The click lands 6 points inside the back button, and the bar's action signal raises this
        // count. It must work whether or not the bar is showing its background.
        QCOMPARE(scene.window->property("backs").toInt(), 1);
    }

    // The second page is given the same PageScroll as the first. Without a reset it would open
    // with the bar that the first page's scrolling had brought in.
    void newPageStartsWithTheSharedBarHidden()
    {
        PageScene scene(kSubpages);
        QVERIFY(scene.ready());
        // The state belongs to the window and not to a page, so this pointer stays valid when the
        // Loader replaces the page.
        auto *scroll = qobject_cast<PageScroll *>(scene.window->property("scroll").value<QObject *>());
        scene.scroll(40);
        QVERIFY(scroll->scrolled());

        scene.window->setProperty("shown", 1);
        // Looked up after the switch, because the Loader builds a new page and the first one is no
        // longer its item.
        QQuickItem *page = scene.item("pages")->property("item").value<QQuickItem *>();
        QCOMPARE(page->property("title").toString(), QStringLiteral("Storage"));
        QVERIFY(!scroll->scrolled());
        // Compared without waiting: the bar must be clear from the start and not fade out on the
        // new page.
        QCOMPARE(firstNamed(firstNamed(page, "subpageBar"), "pinnedBarBackground")->opacity(), 0.0);
    }
};

ORVO_TEST_MAIN(PagesSceneTest)
#include "tst_pages_scene.moc"
