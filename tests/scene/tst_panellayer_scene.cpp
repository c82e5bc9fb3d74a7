/*
 * Shows the panel layer in a real window and works it with the mouse, checking dragging,
 * recentring and closing. Tests ask PanelCenter for a panel, wait for the card that the layer
 * builds from it, and then compare the card's place with the offset the centre holds. The card
 * appears and leaves with a delay, so its presence and opacity are awaited, while the centre's own
 * state is read at once.
 */
#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/PanelCenter.h"

#include "ManualClock.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The panel layer over a 1000 × 700 desktop.
struct Layer
{
    // On a QML error the window stays null and the errors are printed. Tests therefore check the
    // window before anything else.
    Layer()
    {
        QQmlComponent component(&services.engine());
        component.setData("import QtQuick\nimport QtQuick.Window\nimport OrvoOS\n"
                          "Window { width: 1000; height: 700; visible: true\n"
                          "    PanelLayer { anchors.fill: parent } }",
                          QUrl("qrc:/scene.qml"));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qWarning() << component.errors();
    }

    // Searches breadth first from the window's content and skips cards on their way out. While one
    // panel replaces another, two cards can exist, and this returns the one that stays, or null if
    // there is none.
    QQuickItem *card() const
    {
        QList<QQuickItem *> pending{window->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == u"panelCard" && !item->property("leaving").toBool())
                return item;
            pending << item->childItems();
        }
        return nullptr;
    }

    // In scene coordinates, or the origin when there is no card.
    QPointF cardCentre() const
    {
        QQuickItem *c = card();
        return c ? c->mapToScene(QPointF(c->width() / 2, c->height() / 2)) : QPointF();
    }

    // The order of these members matters. The services come first because the centre is taken from
    // them, and the window comes last so that it is destroyed before the services its QML uses.
    TestServices services;
    PanelCenter &center = services.root().panels();
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

class PanelLayerSceneTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Dragged by its content the card follows the pointer and stays where it was dropped; asking
    // for the same box again leaves it there, another box comes back to the centre.
    void aboutBoxIsDraggedAndStaysWhereDropped()
    {
        Layer layer;
        QVERIFY(layer.window);
        QVERIFY(QTest::qWaitForWindowExposed(layer.window.get(), OrvoTest::kWaitMs));
        layer.center.presentAbout(AppID::files);
        QTRY_VERIFY(layer.card());
        QTRY_COMPARE(layer.card()->opacity(), 1.0);
        QCOMPARE(layer.card()->width(), 280.0);
        const QPointF centre = layer.cardCentre();
        // The middle of the 1000 × 700 window. The tolerance of under one point allows for a card
        // with an odd size.
        QVERIFY((centre - QPointF(500, 350)).manhattanLength() < 1);

        // On the version line, inside the content.
        const QPoint grab = (centre + QPointF(0, 20)).toPoint();
        QTest::mousePress(layer.window.get(), Qt::LeftButton, {}, grab);
        // Moves in six steps as a hand would, from about (10, 7) up to (60, 40), so the drag has
        // to start from a small movement and then keep following.
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(layer.window.get(), grab + QPoint(60, 40) * i / 6);
        QTest::mouseRelease(layer.window.get(), Qt::LeftButton, {}, grab + QPoint(60, 40));
        QCOMPARE(layer.center.offset(), QSizeF(60, 40));
        // The offset in the centre and the place on screen are checked separately, as the card has
        // to be drawn where the centre says it is.
        QVERIFY((layer.cardCentre() - centre - QPointF(60, 40)).manhattanLength() < 1);

        // A press that moves less than 2 points is the content's.
        QTest::mousePress(layer.window.get(), Qt::LeftButton, {}, grab + QPoint(60, 40));
        QTest::mouseMove(layer.window.get(), grab + QPoint(61, 40));
        QTest::mouseRelease(layer.window.get(), Qt::LeftButton, {}, grab + QPoint(61, 40));
        QCOMPARE(layer.center.offset(), QSizeF(60, 40));

        // A click beside the card leaves it open.
        QTest::mouseClick(layer.window.get(), Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(layer.center.hasPanel());

        layer.center.presentAbout(AppID::files);
        // The box is already open, so asking again must not reset the offset.
        QCOMPARE(layer.center.offset(), QSizeF(60, 40));
        layer.center.presentAbout(AppID::music);
        // The old card may still be there for a moment, so the wait is for a card with the new
        // panel's id.
        QTRY_VERIFY(layer.card() && layer.card()->property("panelId").toString() == u"about-music");
        QVERIFY((layer.cardCentre() - centre).manhattanLength() < 1);
    }

    void closeButtonClosesThePanelAndTheCardGoes()
    {
        Layer layer;
        QVERIFY(layer.window);
        QVERIFY(QTest::qWaitForWindowExposed(layer.window.get(), OrvoTest::kWaitMs));
        layer.center.presentAbout(AppID::appStore);
        QTRY_VERIFY(layer.card());
        QQuickItem *card = layer.card();
        // The button is clicked only once the card has fully appeared.
        QTRY_COMPARE(card->opacity(), 1.0);
        QQuickItem *close = nullptr;
        QList<QQuickItem *> pending{card};
        while (!pending.isEmpty() && !close) {
            QQuickItem *item = pending.takeFirst();
            if (item->objectName() == u"panelClose")
                close = item;
            // Children join the queue after their parent has been tested, so the loop ends either
            // with the button or with every item of the card visited.
            pending << item->childItems();
        }
        QVERIFY(close);
        QTest::mouseClick(layer.window.get(), Qt::LeftButton, {},
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        QVERIFY(!layer.center.hasPanel());
        // The panel is gone from the centre at once, but the card outlives it while it leaves. The
        // QPointer turns null when the item is destroyed, which shows that the card is not merely
        // hidden.
        QPointer<QQuickItem> leaving(card);
        QTRY_VERIFY(!leaving);
    }
};

ORVO_TEST_MAIN(PanelLayerSceneTest)
#include "tst_panellayer_scene.moc"
