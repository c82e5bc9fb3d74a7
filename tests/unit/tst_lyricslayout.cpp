/*
 * Pins down the numbers behind the lyrics view: where rows stand, how each looks, how far a line
 * or word is lit, how words wrap, and how the waiting dots pulse. The functions under test take
 * plain values such as heights, times and flags and return numbers or small structs, so no window
 * or clock is needed. Column layout places the rows, row style dresses them by their distance from
 * the current line, and line layout splits a text into pieces, fills them by progress and arranges
 * them in rows. Several tables also feed in NaN, which must come out as an ordinary value.
 */
#include "Model/Music/Lyrics/LyricLineLayout.h"
#include "Model/Music/Lyrics/LyricsColumnLayout.h"
#include "Model/Music/Lyrics/LyricsRowStyle.h"
#include "Model/Music/Lyrics/WaitingDots.h"
#include "Model/Music/Lyrics/WritersLine.h"

#include "TestMain.h"

#include <cmath>
#include <limits>

namespace {

// An absolute tolerance, wide enough for the six-decimal expectations below. A NaN on either side
// makes the comparison false, so it fails the check.
bool lyricsLayoutNear(double a, double b)
{
    return std::abs(a - b) < 1e-4;
}

} // namespace

// Where the lyrics column puts its rows and how each row and word looks.
class LyricsLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnPlacesTheFocusAtTheAnchor_data()
    {
        QTest::addColumn<QList<double>>("heights");
        QTest::addColumn<int>("focus");
        QTest::addColumn<double>("manual");
        QTest::addColumn<QList<double>>("tops");
        // spacing 10, anchor 100 in every row
        const QList<double> rows{20, 40, 30};
        // The middle of row 1 sits on the anchor: its top is 100 - 40 / 2 = 80, row 0 starts at 80
        // - 10 - 20 = 50 and row 2 at 80 + 40 + 10 = 130.
        QTest::newRow("focus centred whatever its height") << rows << 1 << 0.0 << QList<double>{50, 80, 130};
        // Row 0 is centred in place of a focus: 100 - 20 / 2 = 90.
        QTest::newRow("no focus: row 0") << rows << -1 << 0.0 << QList<double>{90, 120, 170};
        QTest::newRow("pushed down within reach") << rows << 1 << 25.0 << QList<double>{75, 105, 155};
        // Only 50 of the 500 is used, which brings the first top from 50 to 100, so the rows
        // cannot be pushed out of view.
        QTest::newRow("pushed down too far: first top on the anchor") << rows << 1 << 500.0 << QList<double>{100, 130, 180};
        // The push stops at -60: the last row then starts at 70 and ends at 70 + 30 = 100.
        QTest::newRow("pushed up too far: last bottom on the anchor")
            << rows << 1 << -500.0 << QList<double>{-10, 20, 70};
        // Counts as no push, giving the same tops as the first row; otherwise NaN would spread to
        // each position.
        QTest::newRow("push that is not a number") << rows << 1 << std::numeric_limits<double>::quiet_NaN()
                                                   << QList<double>{50, 80, 130};
        QTest::newRow("no rows") << QList<double>{} << -1 << 30.0 << QList<double>{};
    }
    void columnPlacesTheFocusAtTheAnchor()
    {
        QFETCH(QList<double>, heights);
        QFETCH(int, focus);
        QFETCH(double, manual);
        QFETCH(QList<double>, tops);
        QCOMPARE(LyricsColumnLayout::tops(heights, focus, 10, 100, manual), tops);
        // The clamped shift is also offered separately. Adding it to the unpushed tops must give
        // the pushed ones, so the two functions have to clamp alike.
        const QList<double> unshifted = LyricsColumnLayout::tops(heights, focus, 10, 100, 0);
        const double shift = LyricsColumnLayout::clampedShift(heights, focus, 10, manual);
        for (qsizetype i = 0; i < tops.size(); ++i)
            QCOMPARE(unshifted[i] + shift, tops[i]);
    }

    void fontFollowsTheWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("size");
        QTest::newRow("narrow") << 300.0 << 21.0;
        // 27 is 4.5% of 600. The rows around it show the limits: 300 is raised to 21 and 2000 is
        // held at 34.
        QTest::newRow("between") << 600.0 << 27.0;
        QTest::newRow("wide") << 2000.0 << 34.0;
        // NaN passes through an ordinary clamp unchanged, so the lower limit has to be chosen
        // explicitly.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 21.0;
    }
    void fontFollowsTheWidth()
    {
        QFETCH(double, width);
        QFETCH(double, size);
        QCOMPARE(LyricsRowStyle::fontSize(width), size);
    }

    void rowLooks_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("inGap");
        QTest::addColumn<bool>("scrolled");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<QList<double>>("look"); // scale, blur, opacity
        QTest::addColumn<QList<bool>>("flags");  // active, trailing, focus, showsTime
        QTest::newRow("before the first line, line 0 drawn inactive")
            << 0 << -1 << false << false << false << "" << "" << QList<double>{0.82, 0.8, 0.42}
            << QList<bool>{false, false, true, false};
        QTest::newRow("active line") << 4 << 4 << false << false << false << "" << ""
                                     << QList<double>{1, 0, 1} << QList<bool>{true, false, true, false};
        QTest::newRow("the line above counts one more step")
            << 3 << 4 << false << false << false << "" << "" << QList<double>{0.82, 2.4, 0.42}
            << QList<bool>{false, false, false, false};
        QTest::newRow("blur stops at 5") << 12 << 4 << false << false << false << "" << ""
                                         << QList<double>{0.82, 5, 0.42} << QList<bool>{false, false, false, false};
        // Opacity drops to 0 for a line this far below. The next row is the same line after the
        // user has scrolled, when it must be readable again.
        QTest::newRow("ten below is invisible while following")
            << 14 << 4 << false << false << false << "" << "" << QList<double>{0.82, 5, 0}
            << QList<bool>{false, false, false, false};
        QTest::newRow("pushed away: sharp, 0.6, with times")
            << 14 << 4 << false << true << false << "" << "" << QList<double>{0.82, 0, 0.6}
            << QList<bool>{false, false, false, true};
        QTest::newRow("reduce motion: neither scaled nor blurred")
            << 5 << 4 << false << false << true << "" << "" << QList<double>{1, 0, 0.42}
            << QList<bool>{false, false, false, false};
        // Only the focus flag changes in a gap; the line stays active, unscaled and opaque.
        QTest::newRow("in a gap the focus line gives up the mark")
            << 4 << 4 << true << false << false << "" << "" << QList<double>{1, 0, 1}
            << QList<bool>{true, false, false, false};
        // Trailing needs both names present and different. With no lead, as in the next row, there
        // is nothing to compare v2 with.
        QTest::newRow("a duet partner goes trailing") << 4 << 4 << false << false << false << "v2" << "v1"
                                                      << QList<double>{1, 0, 1} << QList<bool>{true, true, true, false};
        QTest::newRow("without a lead every line leads") << 4 << 4 << false << false << false << "v2" << ""
                                                         << QList<double>{1, 0, 1} << QList<bool>{true, false, true, false};
    }
    void rowLooks()
    {
        QFETCH(int, id);
        QFETCH(int, current);
        QFETCH(bool, inGap);
        QFETCH(bool, scrolled);
        QFETCH(bool, reduceMotion);
        QFETCH(QString, agent);
        QFETCH(QString, lead);
        QFETCH(QList<double>, look);
        QFETCH(QList<bool>, flags);
        // The fields are filled by position and four of them are bools, so reordering State would
        // still compile and quietly swap their meanings.
        const LyricsRowStyle::State state{current, inGap, scrolled, false, reduceMotion};
        // The table writes a missing agent or lead as an empty string; the style function expects
        // an empty optional.
        const auto optional = [](const QString &text) {
            return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
        };
        const LyricsRowStyle::Line style = LyricsRowStyle::line(id, state, optional(agent), optional(lead));
        QVERIFY(lyricsLayoutNear(style.scale, look[0]));
        QVERIFY2(lyricsLayoutNear(style.blur, look[1]), qPrintable(QString::number(style.blur)));
        QVERIFY(lyricsLayoutNear(style.opacity, look[2]));
        QCOMPARE((QList<bool>{style.active, style.trailing, style.focus, style.showsTime}), flags);
    }

    void syncModeNeverBlurs()
    {
        const LyricsRowStyle::State state{2, false, false, true, false};
        QCOMPARE(LyricsRowStyle::line(6, state, std::nullopt, std::nullopt).blur, 0.0);
        // In a gap the dots belong to the line after the current one, 2 + 1 = 3; outside a gap -1
        // says there are none.
        QCOMPARE(LyricsRowStyle::dotsLine({2, true, false, false, false}), 3);
        QCOMPARE(LyricsRowStyle::dotsLine({2, false, false, false, false}), -1);
    }

    void progressAndStagger_data()
    {
        QTest::addColumn<QString>("what");
        // Numbers for either function, packed in one list; the test turns the first two back into
        // ints.
        QTest::addColumn<QList<double>>("arguments");
        QTest::addColumn<double>("expected");
        // progress: id, current, time, start, end
        QTest::newRow("halfway through 85% of a 4 s line") << "progress" << QList<double>{2, 2, 11.7, 10, 14} << 0.5;
        // 85% of 0.1 s would be 0.085 s, which is raised to 0.6, and 0.3 / 0.6 is one half. The
        // row before needs no limit: 4 * 0.85 = 3.4 and 1.7 / 3.4 = 0.5.
        QTest::newRow("a short line takes at least 0.6 s") << "progress" << QList<double>{2, 2, 10.3, 10, 10.1} << 0.5;
        // 85% of 30 s is 25.5 s, cut to 6, so three seconds in is halfway.
        QTest::newRow("a long line at most 6 s") << "progress" << QList<double>{2, 2, 13, 10, 40} << 0.5;
        // Order alone decides for lines other than the current one: time 0 is before this line's
        // start, yet it is full.
        QTest::newRow("earlier lines are done") << "progress" << QList<double>{1, 2, 0, 10, 14} << 1.0;
        QTest::newRow("later lines not begun") << "progress" << QList<double>{3, 2, 99, 10, 14} << 0.0;
        QTest::newRow("a time that is not a number")
            << "progress" << QList<double>{2, 2, std::numeric_limits<double>::quiet_NaN(), 10, 14} << 0.0;
        // stagger: id, focus, seconds since the last jump
        QTest::newRow("focus row moves first") << "stagger" << QList<double>{4, 4, 5} << 0.0;
        QTest::newRow("next row") << "stagger" << QList<double>{5, 4, 5} << 0.05;
        // Each further row adds the previous step divided by 1.05: 0.05 + 0.05 / 1.05 = 0.097619.
        // Five such steps add up to the 0.227298 of the next row.
        QTest::newRow("two below") << "stagger" << QList<double>{6, 4, 5} << 0.097619;
        QTest::newRow("five below") << "stagger" << QList<double>{9, 4, 5} << 0.227298;
        QTest::newRow("rows above move at once") << "stagger" << QList<double>{2, 4, 5} << 0.0;
        // The same rows as the 0.227298 case, but only 0.79 s after a jump, so the delay is
        // dropped.
        QTest::newRow("together right after a jump") << "stagger" << QList<double>{9, 4, 0.79} << 0.0;
    }
    void progressAndStagger()
    {
        QFETCH(QString, what);
        QFETCH(QList<double>, arguments);
        QFETCH(double, expected);
        const double actual = what == QLatin1String("progress")
                                  ? LyricsRowStyle::progress(int(arguments[0]), int(arguments[1]), arguments[2],
                                                             arguments[3], arguments[4])
                                  : LyricsRowStyle::staggerDelay(int(arguments[0]), int(arguments[1]), arguments[2]);
        QVERIFY2(lyricsLayoutNear(actual, expected), qPrintable(QString::number(actual, 'f', 6)));
    }

    void spreadLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QList<double>>("fills");
        QTest::addColumn<double>("spacing");
        // The weights are 4, 4 and 6, 14 in all, so half is 7 units: "abc" takes 4 and "def" the
        // other 3 of its 4, which is 0.75.
        QTest::newRow("words weigh their length + 1") << "abc def ghijk" << 0.5
                                                      << QStringList{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("ghijk")}
                                                      << QList<double>{1, 0.75, 0} << 7.0;
        QTest::newRow("repeated spaces make no pieces") << "  la   la " << 0.5 << QStringList{QStringLiteral("la"), QStringLiteral("la")}
                                                        << QList<double>{1, 0} << 7.0;
        // The space makes no piece, and five equal characters at 0.4 light exactly two. Such text
        // also gets a spacing of 1, not 7, since its pieces are characters and not words.
        QTest::newRow("Japanese by character") << QStringLiteral(u"こんに ちは") << 0.4
                                               << QStringList{QStringLiteral(u"こ"), QStringLiteral(u"ん"), QStringLiteral(u"に"), QStringLiteral(u"ち"), QStringLiteral(u"は")}
                                               << QList<double>{1, 1, 0, 0, 0} << 1.0;
        // 0.75 of two equal pieces is 1.5, so the second is half lit.
        QTest::newRow("Korean by character") << QStringLiteral(u"사랑") << 0.75 << QStringList{QStringLiteral(u"사"), QStringLiteral(u"랑")}
                                             << QList<double>{1, 0.5} << 1.0;
        QTest::newRow("empty line") << "" << 0.5 << QStringList{} << QList<double>{} << 7.0;
        QTest::newRow("a one-letter word spans the line") << "a" << 0.5 << QStringList{QStringLiteral("a")}
                                                         << QList<double>{0.5} << 7.0;
    }
    void spreadLines()
    {
        QFETCH(QString, text);
        QFETCH(double, progress);
        QFETCH(QStringList, pieces);
        QFETCH(QList<double>, fills);
        QFETCH(double, spacing);
        const QList<LyricLineLayout::Piece> spread = LyricLineLayout::spread(text);
        QStringList texts;
        QList<double> lit;
        for (const LyricLineLayout::Piece &piece : spread) {
            texts.append(piece.text);
            lit.append(LyricLineLayout::pieceFill(piece, progress));
        }
        QCOMPARE(texts, pieces);
        // Checked before the loop so that it cannot index past the expected fills.
        QCOMPARE(lit.size(), fills.size());
        for (qsizetype i = 0; i < lit.size(); ++i)
            QVERIFY2(lyricsLayoutNear(lit[i], fills[i]), qPrintable(QString::number(lit[i])));
        QCOMPARE(LyricLineLayout::spreadSpacing(text), spacing);
    }

    void timedWordsAndTheWipe_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("fill");
        QTest::newRow("at its start nothing is lit") << 2.0 << 3.0 << 2.0 << 0.0;
        QTest::newRow("halfway") << 2.0 << 3.0 << 2.5 << 0.5;
        // A word of no length is stretched to 0.05 s, which also avoids dividing by zero.
        QTest::newRow("an instant word takes 0.05 s") << 2.0 << 2.0 << 2.05 << 1.0;
        // A negative length is handled like none: 0.025 / 0.05 is one half.
        QTest::newRow("an end before its start") << 2.0 << 1.0 << 2.025 << 0.5;
        QTest::newRow("times that are not numbers") << std::numeric_limits<double>::quiet_NaN() << 3.0 << 2.0 << 0.0;
    }
    void timedWordsAndTheWipe()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, time);
        QFETCH(double, fill);
        QVERIFY(lyricsLayoutNear(LyricLineLayout::wordFill({QString(), start, end}, time), fill));
        // Halfway the opaque part reaches 35% of the word and the soft edge 65%.
        const LyricLineLayout::Wipe half = LyricLineLayout::wipe(0.5, 100);
        QVERIFY(lyricsLayoutNear(half.edge, 35));
        QVERIFY(lyricsLayoutNear(half.edge + half.soft, 65));
        // At 0 even the soft edge lies before the word, and at 1 the opaque part covers all of it.
        // Otherwise an unsung word would show a glow or a finished one a faded end.
        QVERIFY(LyricLineLayout::wipe(0, 100).edge + LyricLineLayout::wipe(0, 100).soft <= 0);
        QVERIFY(LyricLineLayout::wipe(1, 100).edge >= 100);
    }

    void flowRows_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QList<double>>("widths");
        QTest::addColumn<QList<QList<int>>>("rows");
        // With a gap of 7, two words need 40 + 7 + 40 = 87 of the 100; a third would need 134.
        QTest::newRow("wraps where the next word does not fit")
            << 100.0 << QList<double>{40, 40, 40} << QList<QList<int>>{{0, 1}, {2}};
        // A word is neither cut nor dropped: it overflows a row of its own, and the next word
        // starts afresh.
        QTest::newRow("a word wider than the flow gets its own row")
            << 100.0 << QList<double>{30, 250, 30} << QList<QList<int>>{{0}, {1}, {2}};
        QTest::newRow("no width: one row") << -1.0 << QList<double>{400, 400} << QList<QList<int>>{{0, 1}};
        // An empty flow still returns one row, so callers must not take a row as a sign of
        // content.
        QTest::newRow("nothing: one empty row") << 100.0 << QList<double>{} << QList<QList<int>>{{}};
    }
    void flowRows()
    {
        QFETCH(double, width);
        QFETCH(QList<double>, widths);
        QFETCH(QList<QList<int>>, rows);
        QList<LyricLineLayout::Size> sizes;
        for (double w : widths)
            sizes.append({w, 20});
        const QList<LyricLineLayout::Row> arranged = LyricLineLayout::arrange(width, sizes, 7);
        QList<QList<int>> items;
        for (const LyricLineLayout::Row &row : arranged)
            items.append(row.items);
        QCOMPARE(items, rows);
        // Rows are 20 high with 2 between them, so two rows give 42. The empty flow is the
        // exception: its one row has no height.
        const double height = LyricLineLayout::flowHeight(arranged, 2);
        QCOMPARE(height, widths.isEmpty() ? 0.0 : 20.0 * rows.size() + 2.0 * (rows.size() - 1));
    }

    // A 2,000-word line wraps into rows without losing a word.
    void longLineWraps()
    {
        QStringList words;
        for (int i = 0; i < 2000; ++i)
            words.append(QStringLiteral("word%1").arg(i));
        const QList<LyricLineLayout::Piece> pieces = LyricLineLayout::spread(words.join(QLatin1Char(' ')));
        QCOMPARE(pieces.size(), 2000);
        // The last piece must end at 1 in spite of 2,000 added shares, or the end of the line
        // would not be fully lit.
        QVERIFY(lyricsLayoutNear(pieces.last().to, 1));
        QList<LyricLineLayout::Size> sizes(pieces.size(), LyricLineLayout::Size{60, 20});
        qsizetype placed = 0;
        // Six words fit in 400, as 6 * 60 + 5 * 7 = 395, so this makes 334 rows, the last with two
        // words.
        for (const LyricLineLayout::Row &row : LyricLineLayout::arrange(400, sizes, 7))
            placed += row.items.size();
        QCOMPARE(placed, 2000);
    }

    void waitingDots_data()
    {
        QTest::addColumn<double>("phaseStep");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<QList<double>>("opacities");
        // period 2.4, glow 0.55, dim 0.22, bright 0.85
        QTest::newRow("dot 0 at its peak, the others resting")
            << 1.0 / 3 << 2.4 * (7 + 0.275) << false << QList<double>{0.85, 0.22, 0.22};
        // The time is 0.1 of a period into its cycle, inside the glow of 0.55. The pulse is the
        // squared sine of pi * 0.1 / 0.55, about 0.2923, and 0.22 + 0.63 * 0.2923 = 0.4041.
        QTest::newRow("all in step without a phase step")
            << 0.0 << 2.4 * 3.1 << false << QList<double>{0.404144, 0.404144, 0.404144};
        QTest::newRow("reduce motion holds half") << 1.0 / 3 << 5.0 << true << QList<double>{0.5, 0.5, 0.5};
    }
    void waitingDots()
    {
        QFETCH(double, phaseStep);
        QFETCH(double, seconds);
        QFETCH(bool, reduceMotion);
        QFETCH(QList<double>, opacities);
        // Only the phase step is set; the expected values rest on the defaults of the other
        // fields, so changing one of those breaks this table.
        WaitingDotsStyle style;
        style.phaseStep = phaseStep;
        for (int dot = 0; dot < 3; ++dot) {
            const double opacity = style.opacity(dot, seconds, reduceMotion);
            QVERIFY2(lyricsLayoutNear(opacity, opacities[dot]), qPrintable(QString::number(opacity)));
        }
    }

    void writersAreListed()
    {
        // The joining words come from the language passed in, not the system's, so the result is
        // the same on each machine. English puts a comma before "and" from three names on.
        QCOMPARE(WritersLine::join({QStringLiteral("A"), QStringLiteral("B")}, QStringLiteral("en")),
                 QStringLiteral("A and B"));
        QCOMPARE(WritersLine::join({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("en")),
                 QStringLiteral("A, B, and C"));
        // A single name comes back without any joining word.
        QCOMPARE(WritersLine::join({QStringLiteral("A")}, QStringLiteral("de")), QStringLiteral("A"));
    }
};

ORVO_TEST_MAIN(LyricsLayoutTest)

#include "tst_lyricslayout.moc"
