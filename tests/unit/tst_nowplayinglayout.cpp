/*
 * Checks the page's calculations as plain functions of numbers and flags, with no window, player
 * or clock. Most tests are tables: a slot ending in _data fills the rows, and the slot of the same
 * name runs once for each row. Columns are looked up by name and type at run time, so a renamed or
 * retyped column must be changed in both slots.
 */
#include "Model/Music/App/NowPlayingLayout.h"

#include "TestMain.h"

#include <QTest>

#include <cmath>
#include <limits>

// Where Now Playing's columns stand for a page size, what its controls column shows, and how Up
// Next divides the songs still to play.
class NowPlayingLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsForThePageSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("side");
        QTest::addColumn<double>("artwork");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<double>("sideWidth");
        // The expected numbers fit a fixed 150 taken off the width, with the artwork getting 40 %
        // of the rest: (1000 − 150) × 0.4 = 340, which leaves 850 − 340 = 510 for the side column.
        QTest::newRow("1000 × 700 with lyrics") << 1000.0 << 700.0 << true << 340.0 << false << 510.0;
        QTest::newRow("600 × 700 with lyrics") << 600.0 << 700.0 << true << 180.0 << false << 270.0;
        // 370 × 0.4 = 148 is below the smallest artwork of 150, and the side column pays for the
        // difference: 370 − 150 = 220.
        QTest::newRow("520 wide: artwork raised to 150") << 520.0 << 700.0 << true << 150.0 << false << 220.0;
        QTest::newRow("500 wide: 200 left is not narrow") << 500.0 << 700.0 << true << 150.0 << false << 200.0;
        // 499 − 150 − 150 = 199 is one short of the 200 the side column needs, so the page turns
        // narrow and the column takes the width less 80, here 419.
        QTest::newRow("499 wide: only the side column") << 499.0 << 700.0 << true << 150.0 << true << 419.0;
        // 60 − 80 would be −20, which is held at 0.
        QTest::newRow("60 wide: the side column is never negative") << 60.0 << 700.0 << true << 150.0 << true << 0.0;
        QTest::newRow("no side column: up to 420") << 1400.0 << 900.0 << false << 420.0 << false << 0.0;
        // The height allows 600 − 230 = 370, less than the 420 limit. On the next row 300 − 230 =
        // 70 is raised to 150.
        QTest::newRow("no side column: height bounds") << 1000.0 << 600.0 << false << 370.0 << false << 0.0;
        QTest::newRow("a short page keeps 150") << 1000.0 << 300.0 << false << 150.0 << false << 0.0;
        // Both limits apply: 2250 × 0.4 = 900 is cut to 420, and the 1830 left over is cut to 900.
        QTest::newRow("a wide page caps the side column") << 2400.0 << 1200.0 << true << 420.0 << false << 900.0;
    }

    void columnsForThePageSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, side);
        const NowPlayingLayout::Placement p = NowPlayingLayout::place(width, height, side);
        QTEST(p.artwork, "artwork");
        QTEST(p.narrow, "narrow");
        QTEST(p.sideWidth, "sideWidth");
        QCOMPARE(p.sideColumn, side);
    }

    void qualityLabel_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("lossless");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("label");
        QTest::newRow("44.1 kHz FLAC") << true << true << 44100.0 << "FLAC" << "Lossless";
        QTest::newRow("96 kHz FLAC") << true << true << 96000.0 << "FLAC" << "Hi-Res Lossless";
        // Tests the boundary itself: a comparison that let 48000 through would call this Hi-Res.
        // The codec plays no part in a lossless label.
        QTest::newRow("48 kHz is not above the line") << true << true << 48000.0 << "ALAC" << "Lossless";
        QTest::newRow("MP3 shows its codec") << true << false << 44100.0 << "MP3" << "MP3";
        QTest::newRow("no quality") << false << false << 0.0 << "" << "";
    }

    void qualityLabel()
    {
        QFETCH(bool, present);
        std::optional<AudioQuality> quality;
        // Without a quality the other columns are not read and the function gets an empty
        // optional, which is different from a quality with a rate of 0.
        if (present) {
            quality.emplace();
            QFETCH(bool, lossless);
            QFETCH(double, rate);
            QFETCH(QString, codec);
            quality->lossless = lossless;
            quality->sampleRate = rate;
            quality->codec = codec;
        }
        QTEST(NowPlayingLayout::qualityLabel(quality), "label");
    }

    // The player's duration counts, else the song's own length (nothing is loaded, or the file
    // has not said yet); a length that is 0, negative or not a finite number is not known, and
    // without either nothing is left to show. The time left is never negative.
    void remainingTime_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QVariant none;
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("songLength");
        // Invalid when nothing is left to show.
        QTest::addColumn<QVariant>("remaining");
        QTest::newRow("nothing loaded: the song's length") << 0.0 << 0.0 << 180.0 << QVariant(180.0);
        QTest::newRow("NaN duration: the song's length") << 10.0 << nan << 180.0 << QVariant(170.0);
        QTest::newRow("infinite duration: the song's length") << 0.0 << inf << 180.0 << QVariant(180.0);
        QTest::newRow("no length known") << 0.0 << 0.0 << 0.0 << none;
        // Both sources fail here, the first for being negative and the second for being NaN, so
        // the fallback must be checked as strictly as the duration.
        QTest::newRow("negative and NaN lengths") << 0.0 << -3.0 << nan << none;
        // 100 − 60 = 40; counting from the song's own length would give 120.
        QTest::newRow("the player's duration first") << 60.0 << 100.0 << 180.0 << QVariant(40.0);
        // A NaN position counts as the start, so the whole 100 is left.
        QTest::newRow("NaN position") << nan << 100.0 << 0.0 << QVariant(100.0);
        // 100 − 120 is held at 0. This is a valid value, unlike the invalid one that means nothing
        // can be shown.
        QTest::newRow("past the end") << 120.0 << 100.0 << 0.0 << QVariant(0.0);
    }

    void remainingTime()
    {
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, songLength);
        QFETCH(QVariant, remaining);
        QCOMPARE(NowPlayingLayout::remainingFor(position, duration, songLength), remaining);
    }

    void artworkAndLyricsLine()
    {
        QCOMPARE(NowPlayingLayout::artworkSide(300, false), 270.0);
        QCOMPARE(NowPlayingLayout::artworkSide(300, true), 300.0);
        QCOMPARE(NowPlayingLayout::onLyricsLineTop(600, 40), 190.0);
        // The top is held at 0 when the first number is too small to leave room above the line.
        QCOMPARE(NowPlayingLayout::onLyricsLineTop(20, 40), 0.0);
    }

    void upNextRows_data()
    {
        QTest::addColumn<int>("queued");
        QTest::addColumn<int>("upcoming");
        QTest::addColumn<bool>("shuffle");
        QTest::addColumn<bool>("repeating");
        QTest::addColumn<int>("fromList");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("end");
        QTest::newRow("the last song, repeat off") << 0 << 0 << false << false << 0 << "" << "End of queue";
        QTest::newRow("nothing left while repeating") << 0 << 0 << false << true << 0 << "" << "Repeating";
        // The upcoming count includes the queued songs: 253 − 3 = 250 come from the list, and at
        // most 100 of them get rows.
        QTest::newRow("three queued, 250 in the order") << 3 << 253 << false << false << 100 << "Next from the List" << "";
        QTest::newRow("shuffled order") << 0 << 12 << true << false << 12 << "Shuffled" << "";
        // 2 − 2 = 0 leaves no list rows, so there is no heading. The end text stays empty too,
        // because songs are still to come.
        QTest::newRow("only queued songs") << 2 << 2 << false << false << 0 << "" << "";
    }

    void upNextRows()
    {
        QFETCH(int, queued);
        QFETCH(int, upcoming);
        QFETCH(bool, shuffle);
        QFETCH(bool, repeating);
        const NowPlayingLayout::UpNextRows rows = NowPlayingLayout::upNextRows(queued, upcoming, shuffle, repeating);
        QCOMPARE(rows.queued, queued);
        QTEST(rows.fromList, "fromList");
        QTEST(rows.listHeading, "heading");
        QTEST(rows.endText, "end");
    }
};

ORVO_TEST_MAIN(NowPlayingLayoutTest)
#include "tst_nowplayinglayout.moc"
