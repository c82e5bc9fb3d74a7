/*
 * Checks that drag areas placed in QML reach the window chrome as rectangles in window
 * coordinates. The test loads a small scene, takes the chrome object from the root through an
 * alias, then changes root properties and reads the list again, which has to follow items being
 * shown, hidden and moved.
 */
#include "Kit/WindowChrome/WindowChrome.h"

#include "App/QmlModule.h"
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

class PanelDragTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A sidebar and a toolbar of a file panel; the sidebar shows only after the toolbar reported.
    void areasAreWindowFramesInDocumentOrder()
    {
        TestServices services;
        QQmlEngine &engine = services.engine();
        QQmlComponent component(&engine);
        // The aliases let the test reach inner objects from the root. The toolbar's area lies at
        // 180 + 5 across and 10 down, which gives the frame (185, 10, 415, 40).
        component.setData(R"(
            import QtQuick
            import OrvoOS
            Item {
                id: window
                width: 600; height: 400
                property alias chrome: chrome
                property bool sidebarShown: false
                property alias toolbarX: toolbarHolder.x
                WindowChrome { id: chrome; space: window }
                WindowEnvironment.windowChrome: chrome
                Item {
                    width: 180; height: 400
                    visible: window.sidebarShown
                    PanelDragArea { anchors.fill: parent }
                }
                Item {
                    id: toolbarHolder
                    x: 180; y: 10
                    Item {
                        x: 5; width: 415; height: 40
                        PanelDragArea { anchors.fill: parent }
                    }
                }
            }
        )", QUrl());
        std::unique_ptr<QObject> root(component.create());
        // create() gives null when the QML does not load, and the error text then says why.
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *chrome = root->property("chrome").value<WindowChrome *>();
        QCOMPARE(chrome->panelDragAreas(), QList<QRectF>{QRectF(185, 10, 415, 40)});

        root->setProperty("sidebarShown", true);
        // The sidebar appears last but is listed first, so the order comes from the item tree and
        // not from the time of reporting.
        const QList<QRectF> both{QRectF(0, 0, 180, 400), QRectF(185, 10, 415, 40)};
        QCOMPARE(chrome->panelDragAreas(), both);
        // This point is inside the sidebar's 180 by 400 and well below the toolbar, which ends at
        // y 50, so the sidebar alone can account for the hit.
        QVERIFY(chrome->panelDragAreaContains(QPointF(90, 300)));

        // An ancestor that moves takes the area along.
        root->setProperty("toolbarX", 160);
        // 160 + 5 gives 165. The area's own geometry did not change, just that of the holder two
        // levels up.
        QCOMPARE(chrome->panelDragAreas().value(1), QRectF(165, 10, 415, 40));

        root->setProperty("sidebarShown", false);
        QCOMPARE(chrome->panelDragAreas(), QList<QRectF>{QRectF(165, 10, 415, 40)});
        QVERIFY(!chrome->panelDragAreaContains(QPointF(90, 300)));
    }
};

ORVO_TEST_MAIN(PanelDragTest)
#include "tst_paneldrag.moc"
