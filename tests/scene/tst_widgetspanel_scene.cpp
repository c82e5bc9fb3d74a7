#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"

#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"
#include "Waits.h"

#include <QQuickItem>
#include <QQuickWindow>

// The widgets panel in the system as the program starts it.
class WidgetsPanelSceneTest : public QObject, private RunningSystem
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(start());
        QTRY_COMPARE(system().phase(), SystemState::Phase::desktop);
        const QList<QQuickItem *> found = SceneQuery::named(window->contentItem(), QStringLiteral("widgetsPanel"));
        QCOMPARE(found.size(), 1);
        panel = found.constFirst();
        QVERIFY(panel);
    }

    // Open, the panel stands at the top right under the menu bar and reports where it is; a press
    // beside it closes it and withdraws the frame.
    void opensAtTheTopRightAndClosesOnAPressBeside()
    {
        system().overlays().toggleWidgets();
        QTRY_COMPARE(panel->opacity(), 1.0);
        // In the desktop's coordinates, flush with its right edge; the panel's height changes as
        // the weather's card settles.
        const auto frame = [this] { return QRectF(panel->parentItem()->width() - 280.5, 34.5, 280.5, panel->height()); };
        QTRY_COMPARE(system().overlays().overlayPanelFrame().value_or(QRectF()), frame());

        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 400));
        QTRY_VERIFY(!system().overlays().widgetsOpen());
        QCOMPARE(system().overlays().overlayPanelFrame(), std::nullopt);
        QTRY_VERIFY(!panel->isVisible());
    }

    // Open and settled, the panel draws once a second for its clock and nothing else; closed, the
    // desktop draws nothing.
    void drawsOnceASecondOpenAndNothingClosed()
    {
        system().overlays().toggleWidgets();
        QTRY_COMPARE(panel->opacity(), 1.0);
        // The entrance and the weather's short loading end within a few seconds: two seconds in a
        // row with at most one frame each start the count. A panel that keeps drawing has none.
        OrvoTest::waitUntilAtRest(window);
        const int open = OrvoTest::framesOver(window, 4000).drawn;
        qInfo("widgets panel open: %d frames in 4 s", open);
        // One a second, give or take the edges of the count; a new minute redraws the menu bar's
        // clock and the month, which a late second can leave in frames of their own.
        QVERIFY2(open >= 3 && open <= 6, qPrintable(QString::number(open)));

        system().overlays().toggleWidgets();
        QTRY_VERIFY(!panel->isVisible());
        OrvoTest::waitUntilAtRest(window);
        const int closed = OrvoTest::framesOver(window, 3000).drawn;
        qInfo("widgets panel closed: %d frames in 3 s", closed);
        // The menu bar's clock may turn its minute meanwhile.
        QVERIFY2(closed <= 1, qPrintable(QString::number(closed)));
    }

private:
    QQuickItem *panel = nullptr;
};

ORVO_TEST_MAIN(WidgetsPanelSceneTest)
#include "tst_widgetspanel_scene.moc"
