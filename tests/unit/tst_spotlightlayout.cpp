/*
 * Covers three calculations of SpotlightLayout with data tables: moving a selection through rows,
 * finding the grid slot under a point, and the order of apps to show during a drag. Most rows try
 * input at or past the limits, where the answer must be the nearest valid index or the saved
 * order.
 */
#include "Views/Search/SpotlightLayout.h"

#include "TestMain.h"

class SpotlightLayoutTest : public QObject
{
    Q_OBJECT

    const QStringList order{"files", "settings", "music", "explorer", "appStore", "textEdit"};

private Q_SLOTS:
    void arrowsStopAtTheEnds_data()
    {
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("result");
        QTest::newRow("down") << 0 << 1 << 3 << 1;
        QTest::newRow("down at the last row") << 2 << 1 << 3 << 2;
        QTest::newRow("up at the first row") << 0 << -1 << 3 << 0;
        // With no rows the last index would be -1, so the result has to be held at 0.
        QTest::newRow("down with no rows") << 0 << 1 << 0 << 0;
    }
    void arrowsStopAtTheEnds()
    {
        QFETCH(int, selection);
        QFETCH(int, delta);
        QFETCH(int, count);
        QFETCH(int, result);
        QCOMPARE(SpotlightLayout::step(selection, delta, count), result);
    }

    // A grid 700 wide at (100, 50): columns are 100 wide, rows 100 apart.
    void slotUnderAPoint_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("slot");
        QTest::newRow("first cell") << QPointF(110, 60) << 0;
        // (320 - 100) / 100 is 2.2, which falls in column 2.
        QTest::newRow("third column") << QPointF(320, 60) << 2;
        QTest::newRow("left of the grid is the first column") << QPointF(20, 60) << 0;
        // There are six slots, so no point may give more than 5, however far right it lies.
        QTest::newRow("right of the grid is the last column") << QPointF(990, 60) << 5;
        QTest::newRow("above the grid is the first row") << QPointF(320, 0) << 2;
        QTest::newRow("below the last row is the last slot") << QPointF(150, 400) << 5;
    }
    void slotUnderAPoint()
    {
        QFETCH(QPointF, point);
        QFETCH(int, slot);
        QCOMPARE(SpotlightLayout::slotAt(point, QRectF(100, 50, 700, 184), 6), slot);
    }

    void shownOrderWhileDragging_data()
    {
        QTest::addColumn<QString>("dragged");
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("overDock");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("no drag") << "" << 3 << false << order;
        // The target counts places after the dragged app is taken out: without music, place 4 lies
        // between appStore and textEdit.
        QTest::newRow("music two to the right")
            << "music" << 4 << false << QStringList{"files", "settings", "explorer", "appStore", "music", "textEdit"};
        // Place 9 is beyond the five apps that remain, so files goes to the end.
        QTest::newRow("files past the end")
            << "files" << 9 << false << QStringList{"settings", "music", "explorer", "appStore", "textEdit", "files"};
        QTest::newRow("over the Dock the saved order shows") << "music" << 0 << true << order;
        // An app missing from the saved order is not inserted, even though the target is a valid
        // place.
        QTest::newRow("an app not in the order") << "spotlight" << 0 << false << order;
    }
    void shownOrderWhileDragging()
    {
        QFETCH(QString, dragged);
        QFETCH(int, target);
        QFETCH(bool, overDock);
        QFETCH(QStringList, shown);
        QCOMPARE(SpotlightLayout::shownOrder(order, dragged, target, overDock), shown);
    }
};

ORVO_TEST_MAIN(SpotlightLayoutTest)
#include "tst_spotlightlayout.moc"
