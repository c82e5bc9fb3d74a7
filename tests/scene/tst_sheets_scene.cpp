/*
 * Checks the modal sheet and the welcome card in small windows of their own, through clicks, sizes
 * and animation progress. For the sheet, a test sets the window's presented property, which the
 * sheet is bound to, and reads the sheet's progress and visibility to follow it in and out. The
 * click counter on the page beneath tells whether a click got through. Each test makes its own
 * QmlScene, so no state passes from one to the next.
 */
#include "QmlScene.h"
#include "SceneQuery.h"
#include "SteppedAnimationTime.h"
#include "TestMain.h"

#include <QQuickItem>

namespace {

// A page that counts its clicks under a sheet whose card dismisses it when clicked.
const char *const kSheet = R"(
import QtQuick
import OrvoOS

Window {
    width: 600; height: 400; visible: true
    property bool presented: false
    property int pageClicks: 0
    property real cardWidth: 1000
    property alias sheet: sheet

    MouseArea {
        anchors.fill: parent
        onClicked: pageClicks++
    }
    OrvoSheet {
        id: sheet
        anchors.fill: parent
        isPresented: presented
        card: MouseArea {
            objectName: "cardContent"
            implicitWidth: cardWidth
            implicitHeight: 120
            onClicked: presented = false
        }
    }
}
)";

// The window is exactly as wide as the card, and the properties of the card are set from the test
// through the alias.
const char *const kWelcome = R"(
import QtQuick
import OrvoOS

Window {
    width: 300; height: 400; visible: true
    property alias card: card
    WelcomeCard {
        id: card
        width: 300
        app: "music"
        title: "Welcome to Music"
        message: "Play your songs."
    }
}
)";

using SceneQuery::firstNamed;

} // namespace

// The render loop is set once for the whole class, before any test creates a window, because Qt
// reads the variable only when it sets up rendering.
class SheetsSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Stepped animation time needs the basic render loop, chosen when the first window shows.
        qputenv("QSG_RENDER_LOOP", "basic");
    }

    // A click at (20, 20) misses the card: content 1000 wide is held to 400, so in this 600 wide
    // window the card spans x from 100 to 500. The point (300, 200) is the window's centre and
    // hits the card.
    void dimLayerSwallowsClicks()
    {
        QmlScene scene(kSheet);
        QQuickWindow *window = scene.window.get();
        QVERIFY(window && QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        QQuickItem *sheet = scene.item("sheet");
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(window->property("pageClicks").toInt(), 1);

        window->setProperty("presented", true);
        QTRY_COMPARE(sheet->property("progress").toReal(), 1.0);
        QCOMPARE(firstNamed(sheet, "sheetDim")->opacity(), 0.18);
        // The page's MouseArea accepts only the left button by default, so the right click could
        // not raise the count anyway; for it, the check that matters is that the sheet stays
        // presented.
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton})
            QTest::mouseClick(window, button, {}, QPoint(20, 20));
        QCOMPARE(window->property("pageClicks").toInt(), 1);
        QCOMPARE(window->property("presented").toBool(), true);

        // The card's own button dismisses it; then the page takes clicks again.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(window->property("presented").toBool(), false);
        // The presented property changes at once, but the sheet stays visible until its way out
        // has ended, hence the wait. By then the card's content must be gone too, not merely
        // hidden.
        QTRY_VERIFY(!sheet->isVisible());
        QVERIFY(!firstNamed(sheet, "cardContent"));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(window->property("pageClicks").toInt(), 2);
    }

    // The expected width is the smallest of the content's width, 400 and the window's width less
    // 40. For a window of 300 that is the smallest of 1000, 400 and 260, so 260.
    void cardKeepsItsMarginsAndMaximumWidth_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<qreal>("contentWidth");
        QTest::addColumn<qreal>("cardWidth");
        QTest::newRow("wide content is held to 400") << 600 << 1000.0 << 400.0;
        QTest::newRow("narrow window leaves 20 each side") << 300 << 1000.0 << 260.0;
        QTest::newRow("small content keeps its width") << 600 << 200.0 << 200.0;
    }

    void cardKeepsItsMarginsAndMaximumWidth()
    {
        QFETCH(int, windowWidth);
        QFETCH(qreal, contentWidth);
        QFETCH(qreal, cardWidth);
        QmlScene scene(kSheet);
        QQuickWindow *window = scene.window.get();
        QVERIFY(window);
        window->setWidth(windowWidth);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        window->setProperty("cardWidth", contentWidth);
        window->setProperty("presented", true);
        QQuickItem *card = firstNamed(scene.item("sheet"), "sheetCard");
        // Read without waiting for the animation, so size and place must be right from the start.
        // The 600 wide window with a 400 card gives an x of 100, and the 300 wide one with a 260
        // card gives 20.
        QCOMPARE(card->width(), cardWidth);
        QCOMPARE(card->x(), (windowWidth - cardWidth) / 2);
        QCOMPARE(card->height(), 120.0);
    }

    void dismissingWhileShowingReverses()
    {
        QmlScene scene(kSheet);
        QQuickWindow *window = scene.window.get();
        QVERIFY(window && QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        QQuickItem *sheet = scene.item("sheet");
        QQuickItem *card = firstNamed(sheet, "sheetCard");
        // Stepped time, so that the dismissal comes while the sheet is still on its way in
        // however slow the machine.
        SteppedAnimationTime time;
        time.install();
        const auto progress = [sheet] { return sheet->property("progress").toReal(); };
        window->setProperty("presented", true);
        // Stops once progress has passed 0.2; the two checks after it make sure that the sheet has
        // not arrived yet, or there would be nothing to reverse.
        QVERIFY(time.stepUntil([&] { return progress() > 0.2; }, 2000));
        QVERIFY(progress() < 1);
        QVERIFY(card->scale() < 1);
        window->setProperty("presented", false);
        // The outcome is kept and checked only after uninstall, because a failing QVERIFY returns
        // at once and would skip that call.
        const bool gone = time.stepUntil([&] { return !sheet->isVisible(); });
        time.uninstall();
        QVERIFY(gone);
        QVERIFY(progress() <= 0);
    }

    void welcomeCardWrapsALongMessage()
    {
        QmlScene scene(kWelcome);
        QQuickWindow *window = scene.window.get();
        QVERIFY(window);
        QQuickItem *card = scene.item("card");
        QQuickItem *message = firstNamed(card, "welcomeMessage");
        // Polishing applies the layout directly, so heights can be read without waiting for the
        // window to be exposed.
        SceneQuery::polish(card);
        const qreal shortHeight = card->height();
        QCOMPARE(message->property("lineCount").toInt(), 1);
        // Icon 52, the title, the message, 9 apart, inside 20 on every side.
        QCOMPARE(shortHeight, 20 + 52 + 9 + firstNamed(card, "welcomeTitle")->height() + 9 + message->height() + 20);

        // Six repeats make 168 characters, too many for one line of 260, the card's 300 less 20 on
        // each side. The card must grow in height while the message keeps that width.
        card->setProperty("message", QString(QStringLiteral("Play your songs and albums. ")).repeated(6));
        SceneQuery::polish(card);
        QVERIFY(message->property("lineCount").toInt() > 1);
        QVERIFY(card->height() > shortHeight);
        QCOMPARE(message->width(), 260.0);
    }
};

ORVO_TEST_MAIN(SheetsSceneTest)
#include "tst_sheets_scene.moc"
