#include "App/Startup.h"
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"

#include "TestMain.h"
#include "Waits.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>

// The system booted as the program boots it, in its own window. Once nothing moves, the desktop
// must neither prepare nor draw frames: each one costs a share of a core for nothing.
class IdleDesktopSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idleDesktopDrawsNoFrames()
    {
        SystemServices services;
        QQmlApplicationEngine engine;
        QVERIFY(startSystem(services, engine));
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        QTRY_COMPARE(services.system().phase(), SystemState::Phase::desktop);

        // A running animation prepares a frame on every tick even when nothing it moves is seen (an
        // endless animation of a hidden item); a frame is drawn when the scene changed (a live
        // capture that holds its own output). What follows the boot (the desktop settling, the
        // Dock's glass fading in) ends within a few seconds, and the menu bar's clock may draw once
        // a minute: the first quiet second counts. A desktop that keeps drawing has none.
        const OrvoTest::FrameWork work = OrvoTest::firstIdleStretch(window, 1000);
        QCOMPARE(work.prepared, 0);
        QCOMPARE(work.drawn, 0);
    }
};

ORVO_TEST_MAIN(IdleDesktopSceneTest)
#include "tst_idledesktop_scene.moc"
