/*
 * Runs a spinner in a small live window and checks when its ticker runs and how far its wheel
 * turns. Each test gets a fresh scene and waits for the window to be exposed before it looks up
 * items. The ticker and wheel are found by object name and read through properties, so those QML
 * names are part of what the test relies on.
 */
#include "Core/WorkScheduler/RenderBudget.h"
#include "Core/WorkScheduler/WorkScheduler.h"

#include "QmlScene.h"
#include "TestMain.h"

#include <QQuickItem>

#include <cmath>
#include <memory>

namespace {

const char *const kSpinnerScene = R"(
import QtQuick
import QtQuick.Window
import OrvoOS

Window {
    width: 60; height: 60; visible: true
    property alias spinner: spinner
    property alias hidden: budget.minimized
    WindowBudget { id: budget; focused: true }
    Item {
        anchors.fill: parent
        WindowEnvironment.renderBudget: budget.budget
        ProgressSpinner { id: spinner; x: 10; y: 10 }
    }
}
)";

} // namespace

class ProgressSpinnerSceneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QmlScene> scene;
    // Borrowed, like the two below: the scene owns the window and its items, so these hold only
    // between init and cleanup.
    QQuickWindow *window = nullptr;
    QQuickItem *spinner = nullptr;
    QObject *ticker = nullptr;

private Q_SLOTS:
    void init()
    {
        scene = std::make_unique<QmlScene>(kSpinnerScene);
        scene->services().scheduler().setScenePhase(WorkScheduler::ScenePhase::active);
        window = scene->window.get();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window, OrvoTest::kWaitMs));
        spinner = window->property("spinner").value<QQuickItem *>();
        ticker = spinner->findChild<QObject *>(QStringLiteral("spinnerTicker"));
        QVERIFY(ticker);
    }

    void cleanup()
    {
        scene.reset();
        window = nullptr;
    }

    // The wheel steps a spoke at a time, ten times a second at most, whatever the window may draw;
    // hidden, or in a minimised window, it stands still.
    void theWheelStepsTenTimesASecondAndOnlyWhileSeen()
    {
        QVERIFY(ticker->property("running").toBool());
        const double interval = ticker->property("schedule").value<AnimationSchedule>().intervalValue();
        QVERIFY(std::abs(interval - 100) < 1e-9);
        const int step = spinner->property("step").toInt();
        // The starting step is not fixed, so the test waits for a change and not for a given
        // value.
        QTRY_VERIFY_WITH_TIMEOUT(spinner->property("step").toInt() != step, OrvoTest::kWaitMs);
        const auto *wheel = spinner->findChild<QQuickItem *>(QStringLiteral("spinnerWheel"));
        // A step is an eighth of a turn: step 3 stands at 135 degrees.
        QCOMPARE(wheel->rotation(), spinner->property("step").toInt() * 45.0);

        window->setProperty("hidden", true);
        QVERIFY(!ticker->property("running").toBool());
        window->setProperty("hidden", false);
        QVERIFY(ticker->property("running").toBool());
        // The window is back to normal by now, so this stop can come only from the item's own
        // visibility.
        spinner->setVisible(false);
        QVERIFY(!ticker->property("running").toBool());
    }
};

ORVO_TEST_MAIN(ProgressSpinnerSceneTest)
#include "tst_progressspinner.moc"
