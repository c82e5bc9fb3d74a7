/*
 * Checks the desktop's rubber band, its clicks, the size it reports, its context menu and its
 * handling of Escape. The selection tests call DesktopController directly, with a SystemState
 * built from parts, and need no window. The others load the real desktop view into a QQuickWindow
 * and compare what the services report after resizing, clicking or pressing a key. Both kinds
 * share one rule: the desktop's usable area begins 32.5 points from the top, under the menu bar.
 */
#include "App/SystemServices.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Views/Desktop/DesktopController.h"

#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "TestServices.h"
#include "Waits.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The real desktop view in a 1280 x 800 window; null, with the error printed, when it fails to load.
std::unique_ptr<QQuickItem> loadDesktop(QQmlEngine &engine, QQuickWindow &window)
{
    // The caller owns the returned item. Setting its parent item only places it in the window, so
    // callers declare the window first and the desktop, destroyed before it, never outlives its
    // visual parent.
    QQmlComponent component(&engine, QUrl("qrc:/OrvoOS/Views/Desktop/DesktopView.qml"));
    window.resize(1280, 800);
    std::unique_ptr<QQuickItem> desktop(qobject_cast<QQuickItem *>(component.create()));
    if (!desktop) {
        qWarning() << component.errorString();
        return nullptr;
    }
    desktop->setParentItem(window.contentItem());
    return desktop;
}

} // namespace

class DesktopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The result is the same whichever corner the drag starts from, and both ends are held below
    // the menu bar. From (50, 200) to (80, 10) the top moves from 10 to 32.5, leaving a height of
    // 167.5. When both ends lie in the bar they meet at 32.5 and the height is 0.
    void rubberBandStaysBelowTheMenuBar_data()
    {
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("down and right") << QPointF(100, 100) << QPointF(300, 250) << QRectF(100, 100, 200, 150);
        QTest::newRow("up and left") << QPointF(300, 250) << QPointF(100, 100) << QRectF(100, 100, 200, 150);
        QTest::newRow("into the menu bar") << QPointF(50, 200) << QPointF(80, 10) << QRectF(50, 32.5, 30, 167.5);
        QTest::newRow("wholly in the menu bar") << QPointF(50, 5) << QPointF(90, 20) << QRectF(50, 32.5, 40, 0);
    }

    void rubberBandStaysBelowTheMenuBar()
    {
        QFETCH(QPointF, start);
        QFETCH(QPointF, end);
        QFETCH(QRectF, rect);
        QCOMPARE(DesktopController::selectionRect(start, end), rect);
    }

    void dragSelectsAndClickActivatesTheDesktop()
    {
        ManualClock clock;
        SystemParts parts(clock);
        SystemState system(clock, parts.defaults, parts.localization, parts.confirm);
        DesktopController desktop;
        // The controller acts on this state, so it is connected before the first drag.
        desktop.setSystem(&system);

        // Spotlight is opened first so that the drag has an overlay to close.
        system.overlays().toggleSpotlight();
        desktop.dragTo({50, 5}, {90, 20});
        QVERIFY2(!system.overlays().spotlightOpen(), "a rubber band closes the overlays");
        // A band inside the menu-bar strip still exists, with no height.
        QVERIFY(desktop.selecting());
        QCOMPARE(system.pages().desktopSelection(), std::optional(QRectF(50, 32.5, 40, 0)));

        // The same start with a new end replaces the band: 300 - 32.5 gives the height of 267.5
        // expected below.
        desktop.dragTo({50, 5}, {200, 300});
        desktop.endDrag();
        QVERIFY(!system.pages().desktopSelection());
        QVERIFY(!desktop.selecting());
        // Ending the drag clears the shared selection, but the controller's marquee keeps the last
        // rectangle.
        QCOMPARE(desktop.marquee(), QRectF(50, 32.5, 150, 267.5));

        system.overlays().toggleControlCenter();
        // Made inactive beforehand, so that the click has something to change.
        system.windows().setDesktopActive(false);
        desktop.click();
        QVERIFY(!system.overlays().controlCenterOpen());
        QVERIFY(system.windows().desktopActive());
    }

    void desktopReportsItsSizeBelowTheMenuBar()
    {
        TestServices services;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> desktop = loadDesktop(services.engine(), window);
        QVERIFY(desktop);
        // Differs from the 1280 x 800 window on purpose, which shows that the reported size
        // follows the item: 700 - 32.5 = 667.5.
        desktop->setSize(QSizeF(1100, 700));
        SystemState &system = services.root().system();
        QCOMPARE(system.windows().desktopSize(), QSizeF(1100, 667.5));
        // The Dock reports the frame of each of its icons.
        QTRY_COMPARE(system.dock().dockIconFrames().size(), 6);
    }

    void aPendingDialogKeepsRightClicksFromWhatItCovers()
    {
        TestServices services;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> desktop = loadDesktop(services.engine(), window);
        QVERIFY(desktop);
        desktop->setSize(QSizeF(1280, 800));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, OrvoTest::kWaitMs));

        ContextMenuCenter &menus = services.root().menus();
        const QPoint wallpaper(420, 240);
        // This first click proves that the spot does open a menu. Without it, the missing menu
        // after the dialog appears could simply be due to a bad position.
        QTest::mouseClick(&window, Qt::RightButton, {}, wallpaper);
        QTRY_VERIFY(menus.isOpen());
        menus.close();

        services.root().confirm().inform(QStringLiteral("Title"), QStringLiteral("Message"));
        QTest::mouseClick(&window, Qt::RightButton, {}, wallpaper);
        // Leaves time for a menu that opens late, which an immediate check would miss.
        OrvoTest::expectNothingFor(50);
        QVERIFY(!menus.isOpen());
    }

    // Escape reaching the desktop leaves full screen, and is left to others otherwise.
    void escapeLeavesFullScreen()
    {
        ManualClock clock;
        TestServices services(&clock);
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> desktop = loadDesktop(services.engine(), window);
        QVERIFY(desktop);
        desktop->setSize(QSizeF(1280, 800));
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window, OrvoTest::kWaitMs));
        SystemState &system = services.root().system();
        system.windows().open(AppID::files);
        clock.advance(0);

        // The window is open but not in full screen, so this Escape must change nothing. It guards
        // against a handler that toggles full screen instead of only leaving it.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!system.windows().windowState(WindowKey::app(AppID::files))->isFullScreen);
        system.windows().tiling().toggleZoom(WindowKey::app(AppID::files));
        QVERIFY(system.windows().inFullScreen());
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!system.windows().inFullScreen());
        // Escape leaves full screen without closing the window.
        QVERIFY(system.windows().isOpen(AppID::files));
    }
};

ORVO_TEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
