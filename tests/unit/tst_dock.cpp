#include "Views/Dock/DockLayout.h"

#include "TestMain.h"

using Apps = QList<AppID>;
Q_DECLARE_METATYPE(Apps)

class DockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometryOfTheDefaultDock()
    {
        QCOMPARE(DockLayout::width(6, 46), 417.0);
        QCOMPARE(DockLayout::height(46), 66.0);
        const QList<double> centers = DockLayout::slotCenters(6, 46, 1280);
        QCOMPARE(centers, (QList<double>{466.5, 522.5, 578.5, 634.5, 690.5, 746.5, 813.5}));

        // The frames sit 1 point above the drawn icons and leave out the Trash.
        const QList<QRectF> frames = DockLayout::iconFrames(centers, 6, 46, 800 - 32.5);
        QCOMPARE(frames.size(), 6);
        QCOMPARE(frames.first(), QRectF(443.5, 800 - 8 - 11 - 46, 46, 46));
        QCOMPARE(frames.last().center().x(), 746.5);

        // In the Dock's own coordinates the first icon starts at the side inset and the Trash one
        // gap after the divider.
        const QList<double> own = DockLayout::slotCenters(6, 46, DockLayout::width(6, 46));
        QCOMPARE(own.first() - 23, 12.0);
        QCOMPARE(DockLayout::dividerX(6, 46), 348.0);
        QCOMPARE(own.last() - 23, 348.0 + 1 + 10);
    }

    void dividerDragResizes_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("dy");
        QTest::addColumn<double>("size");
        QTest::newRow("up enlarges") << 46.0 << -30.0 << 64.0;
        QTest::newRow("down shrinks to the minimum") << 46.0 << 30.0 << 32.0;
        QTest::newRow("capped at the maximum") << 88.0 << -50.0 << 88.0;
        QTest::newRow("back at the start restores it") << 57.0 << 0.0 << 57.0;
        QTest::newRow("half rounds away from zero") << 46.0 << -2.5 << 48.0;
        QTest::newRow("whole points only") << 46.0 << -1.0 << 47.0;
    }

    void dividerDragResizes()
    {
        QFETCH(double, start);
        QFETCH(double, dy);
        QFETCH(double, size);
        QCOMPARE(DockLayout::resizedIconSize(start, dy), size);
    }

    void whichAppsStandInTheDock_data()
    {
        using enum AppID;
        QTest::addColumn<Apps>("order");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<Apps>("running");
        QTest::addColumn<Apps>("expected");
        const Apps defaults{spotlight, files, settings, music, explorer, appStore};
        QTest::newRow("defaults") << defaults << -1 << 0 << Apps{} << defaults;
        QTest::newRow("running unpinned apps follow the pinned ones")
            << Apps{spotlight, files, music} << -1 << 0 << Apps{textEdit, settings, music}
            << Apps{spotlight, files, music, settings, textEdit};
        QTest::newRow("dragged app moves to its slot")
            << defaults << int(appStore) << 3 << Apps{}
            << Apps{spotlight, files, settings, appStore, music, explorer};
        QTest::newRow("dragged app never enters the fixed slots")
            << defaults << int(explorer) << 0 << Apps{}
            << Apps{spotlight, files, explorer, settings, music, appStore};
        QTest::newRow("dragged app never passes the pinned apps")
            << defaults << int(settings) << 40 << Apps{textEdit}
            << Apps{spotlight, files, music, explorer, appStore, settings, textEdit};
    }

    void whichAppsStandInTheDock()
    {
        QFETCH(Apps, order);
        QFETCH(int, dragged);
        QFETCH(int, target);
        QFETCH(Apps, running);
        QFETCH(Apps, expected);
        const std::optional<AppID> drag = dragged < 0 ? std::nullopt : std::optional(AppID(dragged));
        QCOMPARE(DockLayout::apps(order, drag, target, [&](AppID app) { return running.contains(app); }),
                 expected);
    }
};

ORVO_TEST_MAIN(DockTest)
#include "tst_dock.moc"
