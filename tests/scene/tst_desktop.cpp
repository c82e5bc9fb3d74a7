#include "App/QmlModule.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"
#include "Views/Desktop/DesktopController.h"

#include "TestMain.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace {

// The real desktop view in a 1280 x 800 window; null, with the error printed, when it fails to load.
std::unique_ptr<QQuickItem> loadDesktop(QQmlEngine &engine, QQuickWindow &window)
{
    addOrvoImportPath(engine);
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

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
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
        UserDefaults defaults(m_dir.filePath("drag.json"));
        SystemState system(defaults);
        DesktopController desktop;
        desktop.setSystem(&system);

        system.toggleSpotlight();
        desktop.dragTo({50, 5}, {90, 20});
        QVERIFY2(!system.spotlightOpen(), "a rubber band closes the overlays");
        // A band inside the menu-bar strip still exists, with no height.
        QVERIFY(desktop.selecting());
        QCOMPARE(system.desktopSelection(), std::optional(QRectF(50, 32.5, 40, 0)));

        desktop.dragTo({50, 5}, {200, 300});
        desktop.endDrag();
        QVERIFY(!system.desktopSelection());
        QVERIFY(!desktop.selecting());
        QCOMPARE(desktop.marquee(), QRectF(50, 32.5, 150, 267.5));

        system.toggleControlCenter();
        system.setDesktopActive(false);
        desktop.click();
        QVERIFY(!system.controlCenterOpen());
        QVERIFY(system.desktopActive());
    }

    void desktopReportsItsSizeBelowTheMenuBar()
    {
        QQmlEngine engine;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> desktop = loadDesktop(engine, window);
        QVERIFY(desktop);
        desktop->setSize(QSizeF(1100, 700));
        QCOMPARE(SystemState::current()->desktopSize(), QSizeF(1100, 667.5));
        // The Dock reports the frame of each of its icons.
        QTRY_COMPARE(SystemState::current()->dockIconFrames().size(), 6);
    }

    void aPendingDialogKeepsRightClicksFromWhatItCovers()
    {
        QQmlEngine engine;
        QQuickWindow window;
        const std::unique_ptr<QQuickItem> desktop = loadDesktop(engine, window);
        QVERIFY(desktop);
        desktop->setSize(QSizeF(1280, 800));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        ContextMenuCenter &menus = ContextMenuCenter::shared();
        const QPoint wallpaper(420, 240);
        QTest::mouseClick(&window, Qt::RightButton, {}, wallpaper);
        QTRY_VERIFY(menus.isOpen());
        menus.close();

        ConfirmCenter::shared().inform(QStringLiteral("Title"), QStringLiteral("Message"));
        QTest::mouseClick(&window, Qt::RightButton, {}, wallpaper);
        QTest::qWait(50);
        QVERIFY(!menus.isOpen());
        ConfirmCenter::shared().setRequest(std::nullopt);
    }
};

ORVO_TEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
