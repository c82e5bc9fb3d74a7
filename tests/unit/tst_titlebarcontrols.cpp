/*
 * Checks the pieces that make up the tile layout icons, and the delays with which the tile panel
 * appears and goes away. The icon tests compare plain results for a fixed size. The panel tests
 * report the pointer entering and leaving, then move a manual clock to just before and exactly
 * onto a deadline, so they do not wait in real time.
 */
#include "Views/Windows/TileIcons.h"
#include "Views/Windows/TilePanelTiming.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QSignalSpy>

class TitleBarControlsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A 29 × 20.5 icon: inner area 23 × 14.5, pieces 2 points apart.
    void iconPiecesLeaveTwoPointGaps_data()
    {
        QTest::addColumn<TileLayout>("layout");
        QTest::addColumn<QList<QRectF>>("rects");
        QTest::addColumn<QList<bool>>("main");
        // The inner area starts at 3 in both directions. Half its width is (23 - 2) / 2 = 10.5, so
        // a right piece starts at 3 + 10.5 + 2 = 15.5; half its height is 6.25, so a lower piece
        // starts at 11.25.
        QTest::newRow("left") << TileLayout::left << QList<QRectF>{{3, 3, 10.5, 14.5}} << QList<bool>{true};
        QTest::newRow("bottom") << TileLayout::bottom << QList<QRectF>{{3, 11.25, 23, 6.25}} << QList<bool>{true};
        QTest::newRow("fill covers the inner area") << TileLayout::fill << QList<QRectF>{{3, 3, 23, 14.5}}
                                                    << QList<bool>{true};
        QTest::newRow("three: strong left half, two light quarters")
            << TileLayout::three << QList<QRectF>{{3, 3, 10.5, 14.5}, {15.5, 3, 10.5, 6.25}, {15.5, 11.25, 10.5, 6.25}}
            << QList<bool>{true, false, false};
        QTest::newRow("four") << TileLayout::four
                              << QList<QRectF>{{3, 3, 10.5, 6.25}, {15.5, 3, 10.5, 6.25}, {3, 11.25, 10.5, 6.25},
                                               {15.5, 11.25, 10.5, 6.25}}
                              << QList<bool>{true, false, false, false};
    }

    void iconPiecesLeaveTwoPointGaps()
    {
        QFETCH(TileLayout, layout);
        QFETCH(QList<QRectF>, rects);
        QFETCH(QList<bool>, main);
        const auto pieces = TileIcons::pieces(layout, QSizeF(29, 20.5));
        // The sizes must agree before the loop, which uses one index for all three lists.
        QCOMPARE(pieces.size(), rects.size());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            QCOMPARE(pieces[i].rect, rects[i]);
            QCOMPARE(pieces[i].main, main[i]);
        }
    }

    void unknownLayoutNamesDrawNoPieces()
    {
        // This overload takes the layout by name; an unknown name gives an empty list rather than
        // a default icon.
        QVERIFY(TileIcons::pieces(QStringLiteral("diagonal"), 29, 20.5).isEmpty());
        QCOMPARE(TileIcons::pieces(QStringLiteral("two"), 29, 20.5).size(), 2);
    }

    // Every hover change replaces the pending show or hide.
    void panelShowsAfterRestingAndHidesAfterLeaving()
    {
        ManualClock clock;
        TilePanelTiming timing(clock);
        QSignalSpy shown(&timing, &TilePanelTiming::showTilesChanged);
        timing.setOverGreen(true);
        clock.advance(300);
        // Leaving and coming back starts the 450 ms anew. Counted from the first entry, the panel
        // would show after another 150 ms and fail the check at 449.
        timing.setOverGreen(false);
        timing.setOverGreen(true);
        clock.advance(449);
        QVERIFY(!timing.showTiles());
        clock.advance(1);
        QVERIFY(timing.showTiles());

        // Across the gap from the control into the panel within 0.25 s: it stays.
        timing.setOverGreen(false);
        clock.advance(200);
        // Entering the panel at 200 ms cancels the hide due at 250, and the long wait after it
        // proves that none is left pending.
        timing.setOverPanel(true);
        clock.advance(1000);
        QVERIFY(timing.showTiles());
        timing.setOverPanel(false);
        clock.advance(249);
        QVERIFY(timing.showTiles());
        clock.advance(1);
        QVERIFY(!timing.showTiles());
        // One change for showing and one for hiding: the brief exits and entries must not signal
        // anything.
        QCOMPARE(shown.count(), 2);
    }

    void aChoiceHidesAtOnceAndCancelsThePendingShow()
    {
        ManualClock clock;
        TilePanelTiming timing(clock);
        timing.setOverGreen(true);
        clock.advance(450);
        timing.setOverPanel(true);
        timing.picked();
        QVERIFY(!timing.showTiles());
        // A choice also resets the pointer's place over the panel, without waiting for a leave to
        // be reported.
        QVERIFY(!timing.overPanel());
        // The control was never reported as left, yet the panel must not come back by itself.
        clock.advance(1000);
        QVERIFY(!timing.showTiles());
    }
};

ORVO_TEST_MAIN(TitleBarControlsTest)
#include "tst_titlebarcontrols.moc"
