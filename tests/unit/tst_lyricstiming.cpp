/*
 * Checks the pure calculations behind the lyrics view: the look of the interlude dots at a moment,
 * the Bézier curves, the current line for a time, and the gap in which the dots show. The table
 * tests feed one row at a time to a function and compare the result with fixed numbers; two
 * further tests sweep many inputs and check only that results stay in range. Times are in seconds,
 * and not-a-number and infinite values are passed on purpose, since the functions must give a
 * defined answer for them. No state is shared between tests.
 */
#include "Model/Music/Lyrics/AMLLInterlude.h"
#include "Model/Music/Lyrics/CubicBezier.h"
#include "Model/Music/Lyrics/LyricsTiming.h"

#include "LyricLineMetaType.h"
#include "TestMain.h"

#include <cmath>
#include <limits>

namespace {

// Comparisons with this value are false, including with itself, so code that tests "start <= time"
// treats such a time as not reached.
constexpr double kLyricsNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLyricsInfinity = std::numeric_limits<double>::infinity();

// Lines with the given starts, each lasting `length` seconds.
QList<LyricLine> timedLines(const QList<double> &starts, double length = 2)
{
    // Each line's index is its position in the list, also when the starts are out of order. An end
    // is start plus length, so a start or length that is not a number gives such an end too.
    QList<LyricLine> lines;
    for (qsizetype i = 0; i < starts.size(); ++i)
        lines.append(LyricLine{int(i), starts[i], starts[i] + length, QStringLiteral("line %1").arg(i), {}, {}, {}, {}, {}});
    return lines;
}

// Expected values are rounded to six places and so may be off by 0.0000005; the rest of the
// tolerance is for the calculation. A result that is not a number fails.
bool nearSix(double a, double b)
{
    return std::abs(a - b) < 0.0000015;
}

} // namespace

// When the lyrics view's dots show and how they look, and which line is current.
class LyricsTimingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void interludeSnapshots_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QList<double>>("expected"); // dots, scale, opacity; empty for hidden
        const QList<double> hidden;
        // Outside an intro the dots wait 0.5 s, and at exactly 0.5 they are still hidden.
        QTest::newRow("short, delay just ended") << 4.0 << false << 0.5 << hidden;
        QTest::newRow("short, fading in") << 4.0 << false << 0.6 << QList<double>{0.016, 0.00064, 0, 1, 0.866574};
        // At 1.0 s the dots have been rising for 0.5 s. The values fit 1.6 times the squares of
        // 0.5, 0.42 and 0.34, so each dot trails the one before it by 0.08 s.
        QTest::newRow("short, rising") << 4.0 << false << 1.0 << QList<double>{0.4, 0.28224, 0.18496, 1, 1};
        QTest::newRow("short, ending begins") << 4.0 << false << 3.0 << QList<double>{0.9, 0.9, 0.9, 1, 1};
        QTest::newRow("short, swelling") << 4.0 << false << 3.4 << QList<double>{0.9, 0.9, 0.9, 1.210402, 1};
        QTest::newRow("short, vanishing") << 4.0 << false << 3.99 << QList<double>{0.9, 0.9, 0.9, 0.611234, 0.141316};
        // The end is exclusive: with elapsed equal to the total, nothing is shown.
        QTest::newRow("short, over") << 4.0 << false << 4.0 << hidden;
        QTest::newRow("long intro, first dot") << 10.0 << true << 2.0 << QList<double>{0.713588, 0.2, 0.2, 1.248072, 1};
        QTest::newRow("long intro, second dot") << 10.0 << true << 5.0 << QList<double>{0.9, 0.606509, 0.2, 1.015662, 1};
        // The third dot gains 0.107692 in the 0.5 s between this row and the next. That fits a
        // straight rise from 0.2 at 6.5 s to 0.9 at 9.75 s.
        QTest::newRow("long intro, ending") << 10.0 << true << 9.0 << QList<double>{0.9, 0.9, 0.738462, 1, 1};
        QTest::newRow("long intro, third filling") << 10.0 << true << 9.5 << QList<double>{0.9, 0.9, 0.846154, 1.231492, 1};
        QTest::newRow("too short") << 1.9 << true << 0.5 << hidden;
        // An intro has no delay, so 0.3 s in, the first dot is at 1.6 × 0.09 = 0.144. A total of
        // 1.9 above is still too short.
        QTest::newRow("just long enough") << 1.91 << true << 0.3 << QList<double>{0.144, 0.07744, 0.03136, 1, 1};
        // This is the first frame, with opacity 0, and not the hidden state, so the values are
        // compared one by one.
        QTest::newRow("negative elapsed counts as 0, intro") << 10.0 << true << -3.0 << QList<double>{0, 0, 0, 1, 0};
        QTest::newRow("elapsed not a number") << 4.0 << false << kLyricsNaN << hidden;
        QTest::newRow("total not a number") << kLyricsNaN << true << 1.0 << hidden;
        QTest::newRow("total 0") << 0.0 << true << 0.0 << hidden;
        QTest::newRow("elapsed infinite") << 10.0 << true << kLyricsInfinity << hidden;
    }
    void interludeSnapshots()
    {
        QFETCH(double, total);
        QFETCH(bool, intro);
        QFETCH(double, elapsed);
        QFETCH(QList<double>, expected);
        const AMLLInterlude::Snapshot shot = AMLLInterlude::snapshot(elapsed, total, intro);
        // Hidden must equal a default snapshot in every value, not merely have an opacity of 0.
        if (expected.isEmpty()) {
            QCOMPARE(shot, AMLLInterlude::Snapshot());
            return;
        }
        const QList<double> actual{shot.dots[0], shot.dots[1], shot.dots[2], shot.scale, shot.opacity};
        for (qsizetype i = 0; i < actual.size(); ++i)
            QVERIFY2(nearSix(actual[i], expected[i]),
                     qPrintable(QStringLiteral("value %1: %2, not %3").arg(i).arg(actual[i], 0, 'f', 6).arg(expected[i])));
    }

    // Any total, however odd, gives levels and sizes within their ranges.
    void interludeStaysInRange()
    {
        for (double total : {0.5, 1.91, 3.0, 4.5, 7.0, 60.0, 600.0, 1e9, kLyricsInfinity}) {
            for (bool intro : {false, true}) {
                // The cap of 700 s keeps the loop finite for the infinite total and short for 1e9.
                // Starting at -1 and running 2 s past shorter totals covers times before the start
                // and after the end.
                for (double elapsed = -1; elapsed < std::min(total, 700.0) + 2; elapsed += 0.037) {
                    const AMLLInterlude::Snapshot shot = AMLLInterlude::snapshot(elapsed, total, intro);
                    for (double dot : shot.dots)
                        QVERIFY(dot >= 0 && dot <= 0.9 + 1e-9);
                    // Hidden snapshots pass through here too, so the default scale must also lie
                    // between 0.4 and 1.25. The 1e-9 allows for rounding.
                    QVERIFY2(shot.scale >= 0.4 - 1e-9 && shot.scale <= 1.25 + 1e-9, qPrintable(QString::number(shot.scale)));
                    QVERIFY(shot.opacity >= 0 && shot.opacity <= 1);
                }
            }
        }
    }

    // A curve is given as x1, y1, x2, y2, with its ends fixed at (0, 0) and (1, 1). Inputs outside
    // 0 to 1 give the value at the nearer end, and one that is not a number gives 0.
    void bezierCurves_data()
    {
        QTest::addColumn<QList<double>>("curve");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        const QList<double> fadeIn{0.59, 0.02, 0.07, 1};
        const QList<double> fill{0.56, 0.01, 0.45, 1};
        QTest::newRow("fade-in halfway") << fadeIn << 0.5 << 0.807497;
        QTest::newRow("fill halfway") << fill << 0.5 << 0.495365;
        QTest::newRow("start") << fill << 0.0 << 0.0;
        QTest::newRow("end") << fadeIn << 1.0 << 1.0;
        QTest::newRow("below the start") << fadeIn << -2.0 << 0.0;
        QTest::newRow("beyond the end") << fill << 3.0 << 1.0;
        QTest::newRow("not a number") << fill << kLyricsNaN << 0.0;
        // Here x runs as 3t² - 2t³, whose slope is 0 at the start, so a solver that divides by the
        // slope would fail there. y runs the same way as x, hence 0.5 gives 0.5.
        QTest::newRow("flat start slope") << QList<double>{0, 0, 1, 1} << 0.5 << 0.5;
    }
    void bezierCurves()
    {
        QFETCH(QList<double>, curve);
        QFETCH(double, x);
        QFETCH(double, y);
        const CubicBezier bezier{curve[0], curve[1], curve[2], curve[3]};
        QVERIFY2(nearSix(bezier(x), y), qPrintable(QString::number(bezier(x), 'f', 6)));
    }

    void currentLine_data()
    {
        QTest::addColumn<QList<double>>("starts");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<int>("syncIndex");
        QTest::addColumn<int>("current");
        const QList<double> starts{3, 8, 15};
        QTest::newRow("before the first line") << starts << 2.9 << false << 0 << -1;
        // A start is inclusive: at exactly 8 the second line is current.
        QTest::newRow("at a start") << starts << 8.0 << false << 0 << 1;
        QTest::newRow("after the last") << starts << 400.0 << false << 0 << 2;
        // At 10 s the lines starting at 3 and 8 have begun. The later one in the list wins, index
        // 2, although a line starting at 20 stands between them.
        QTest::newRow("unordered: the last begun in list order") << QList<double>{3, 20, 8} << 10.0 << false << 0 << 2;
        QTest::newRow("a start that is not a number never begins") << QList<double>{3, kLyricsNaN} << 10.0 << false << 0 << 0;
        QTest::newRow("time not a number") << starts << kLyricsNaN << false << 0 << -1;
        QTest::newRow("no lines") << QList<double>{} << 5.0 << false << 0 << -1;
        QTest::newRow("sync mode names the line") << starts << 0.0 << true << 1 << 1;
        QTest::newRow("sync index past the end is clamped") << starts << 0.0 << true << 9 << 2;
        // In sync mode an empty list gives 0, not the -1 of normal playback, so the result is not
        // a valid index without a look at the list.
        QTest::newRow("sync mode without lines") << QList<double>{} << 0.0 << true << 4 << 0;
    }
    void currentLine()
    {
        QFETCH(QList<double>, starts);
        QFETCH(double, time);
        QFETCH(bool, syncing);
        QFETCH(int, syncIndex);
        QFETCH(int, current);
        QCOMPARE(LyricsTiming::currentIndex(timedLines(starts), time, syncing, syncIndex), current);
    }

    void gaps_data()
    {
        QTest::addColumn<QList<LyricLine>>("lines");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("syncing");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("intro");
        // A 2 s line has its gap from 1.7 s in.
        QTest::newRow("4.9 s make no gap") << timedLines({0, 6.6}) << 0 << false << false << 0.0 << 0.0 << false;
        // The gap opens 0.3 s before the line ends, at 2 - 0.3 = 1.7, and 6.7 - 1.7 is just the 5
        // s needed. With the next start at 6.6 only 4.9 s are left.
        QTest::newRow("5.0 s make one") << timedLines({0, 6.7}) << 0 << false << true << 1.7 << 6.7 << false;
        // The line ends at 10, which would put the opening at 9.7 and leave 2.3 s, too little.
        // Capped at 6 s, the gap runs from 6 to 12.
        QTest::newRow("a long line waits at most 6 s") << timedLines({0, 12}, 10) << 0 << false << true << 6.0 << 12.0 << false;
        // Index -1 means that no line has begun, so the gap runs from 0 to the first start and is
        // marked as the intro.
        QTest::newRow("intro from 5 s") << timedLines({5, 9}) << -1 << false << true << 0.0 << 5.0 << true;
        QTest::newRow("no intro below 5 s") << timedLines({4.9, 9}) << -1 << false << false << 0.0 << 0.0 << false;
        QTest::newRow("never after the last line") << timedLines({0, 30}) << 1 << false << false << 0.0 << 0.0 << false;
        QTest::newRow("none in sync mode") << timedLines({0, 30}) << 0 << true << false << 0.0 << 0.0 << false;
        QTest::newRow("none without lines") << QList<LyricLine>{} << -1 << false << false << 0.0 << 0.0 << false;
        QTest::newRow("an end that is not a number") << timedLines({0, 30}, kLyricsNaN) << 0 << false << false << 0.0 << 0.0 << false;
        // An infinite end is handled by the 6 s cap, whereas an end that is not a number, in the
        // row above, gives no gap.
        QTest::newRow("an endless line") << timedLines({0, 30}, kLyricsInfinity) << 0 << false << true << 6.0 << 30.0 << false;
        QTest::newRow("unordered: next starts earlier") << timedLines({20, 3}) << 0 << false << false << 0.0 << 0.0 << false;
    }
    void gaps()
    {
        QFETCH(QList<LyricLine>, lines);
        QFETCH(int, index);
        QFETCH(bool, syncing);
        QFETCH(bool, exists);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(bool, intro);
        const auto gap = LyricsTiming::gapSpan(lines, index, syncing);
        QCOMPARE(gap.has_value(), exists);
        if (exists) {
            // The opening comes out of a subtraction and may carry a rounding error, so it gets a
            // tolerance. The end is the next line's start and must match exactly.
            QVERIFY2(std::abs(gap->from - from) < 1e-9, qPrintable(QString::number(gap->from)));
            QCOMPARE(gap->to, to);
            QCOMPARE(gap->intro, intro);
            // The gap includes its first moment and excludes its last, at which the next line
            // takes over.
            QVERIFY(LyricsTiming::inGap(gap, from));
            QVERIFY(!LyricsTiming::inGap(gap, to));
        }
    }

    // Thousands of lines with shuffled and missing times: every answer is a line or -1.
    void manyUnorderedLines()
    {
        // 7919 shares no factor with 5000, so the products modulo 5000 jump about without
        // repeating: 2919 for i = 1, 838 for i = 2. Every seventh start is not a number.
        QList<double> starts;
        for (int i = 0; i < 5000; ++i)
            starts.append(i % 7 == 0 ? kLyricsNaN : double((i * 7919) % 5000));
        const QList<LyricLine> lines = timedLines(starts);
        for (double time : {-1.0, 0.0, 2500.0, 1e9, kLyricsNaN}) {
            // -1 is a valid answer and goes straight into gapSpan, which must cope with it and
            // with neighbours that have no usable start.
            const int current = LyricsTiming::currentIndex(lines, time, false, 0);
            QVERIFY(current >= -1 && current < lines.size());
            LyricsTiming::gapSpan(lines, current, false);
        }
    }
};

// The moc include below has to follow the class, because a Q_OBJECT class defined in a .cpp file
// needs its generated code in the same file.
ORVO_TEST_MAIN(LyricsTimingTest)

#include "tst_lyricstiming.moc"
