#include "App/SystemServices.h"
#include "Core/WorkScheduler/WorkScheduler.h"

#include "QmlScene.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QQuickItem>
#include <QSGRendererInterface>

#include <atomic>

namespace {

const char *const kPlusPageScene = R"(
import QtQuick
import OrvoOS

Window {
    id: window
    width: 1000; height: 800
    visible: true
    property int gradientSteps: 0

    OrvoPlusPage {
        width: 640; height: 700
        onGlowChanged: ++window.gradientSteps
    }
}
)";

} // namespace

// Without a graphics card the Orvo + hero is drawn by the software renderer, which runs no
// shaders; its swinging gradient must still draw one frame per step, not two.
class SettingsPlusSoftwareSceneTest : public QObject
{
    Q_OBJECT

public:
    SettingsPlusSoftwareSceneTest() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

private Q_SLOTS:
    void theSwingingHeroDrawsOneFramePerStep()
    {
        QmlScene scene(kPlusPageScene);
        scene.services().scheduler().setScenePhase(WorkScheduler::ScenePhase::active);
        QQuickWindow *window = scene.window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        QVERIFY(SceneQuery::settled(SceneQuery::named(window->contentItem(), QStringLiteral("plusHero")).value(0)));

        std::atomic<int> drawn = 0;
        std::atomic<bool> counting = false;
        const auto onFrame = connect(window, &QQuickWindow::frameSwapped, this, [&] {
            if (counting)
                ++drawn;
        }, Qt::DirectConnection);
        // Counting starts at a step, so each counted frame belongs to a counted step; the frame of
        // that first step may fall on either side of the start.
        QVERIFY(QTest::qWaitFor([&] { return window->property("gradientSteps").toInt() > 0; }, OrvoTest::kWaitMs));
        const int firstStep = window->property("gradientSteps").toInt();
        counting = true;
        QVERIFY(QTest::qWaitFor([&] { return window->property("gradientSteps").toInt() - firstStep >= 40; }, 60000));
        counting = false;
        disconnect(onFrame);
        const int steps = window->property("gradientSteps").toInt() - firstStep;
        // A fifth more allows the odd frame a busy machine adds (a late glyph or icon); two frames
        // a step is the fault.
        QVERIFY2(drawn <= steps * 1.2, qPrintable(QStringLiteral("%1 frames for %2 steps").arg(drawn).arg(steps)));
        QVERIFY(drawn > 0);
    }
};

ORVO_TEST_MAIN(SettingsPlusSoftwareSceneTest)
#include "tst_settingsplus_software_scene.moc"
