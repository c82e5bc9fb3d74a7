/*
 * Feeds lyric text through the parsers and compares the timed lines that come out, mostly as one
 * compact string such as "10-20 Hello tr:Bonjour". The tables fix how LRC tags, offsets, word tags
 * and shared times turn into starts and ends, and how untimed lines are spread over a song by
 * their length. Other tests hold the limits on characters, words and tags, which apply to LRC,
 * TTML and plain text alike, and the strict number reading that refuses nan, infinity and
 * overflow.
 */
#include "Model/Music/Lyrics/LyricsParsing.h"

#include "LyricLinesText.h"
#include "TestMain.h"

#include <QElapsedTimer>

#include <cmath>

// LRC text and plain lines become timed lyric lines.
class LrcParsingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("lines");
        QTest::newRow("one line lasts to the song's end") << "[00:12.34]Hello" << 200.0 << "12.34-200 Hello";
        // With no usable duration the last line gets four seconds: 12.34 + 4 = 16.34.
        QTest::newRow("unknown duration: 4 s") << "[00:12.34]Hello" << 0.0 << "12.34-16.34 Hello";
        QTest::newRow("duration not a number counts as unknown") << "[00:12.34]Hello" << qQNaN() << "12.34-16.34 Hello";
        // The offset is in milliseconds and is subtracted: 10 - 0.5 = 9.5. The next row's -250
        // therefore adds 0.25.
        QTest::newRow("positive offset is earlier") << "[offset:+500]\n[00:10.00]A" << 0.0 << "9.5-13.5 A";
        QTest::newRow("negative offset is later") << "[offset:-250]\n[00:10.00]A" << 0.0 << "10.25-14.25 A";
        QTest::newRow("offset that is no number is ignored") << "[offset:abc]\n[00:10.00]A" << 0.0 << "10-14 A";
        QTest::newRow("offset nan is ignored") << "[OFFSET: nan]\n[00:10.00]A" << 0.0 << "10-14 A";
        // 1e999 overflows a double; were it accepted as infinity, the line's times would be
        // infinite too.
        QTest::newRow("offset too large to hold is ignored") << "[offset:1e999]\n[00:10.00]A" << 0.0 << "10-14 A";
        QTest::newRow("same time: translation")
            << "[00:10.00]Hello\n[00:10.00]Bonjour" << 20.0 << "10-20 Hello tr:Bonjour";
        QTest::newRow("a third at the time replaces the translation")
            << "[00:10.00]Hello\n[00:10.00]Bonjour\n[00:10.00]Hallo" << 20.0 << "10-20 Hello tr:Hallo";
        // Digits after the point are a decimal fraction, not a count: .1 and .100 both mean 100
        // ms, so the two lines share a time and the second becomes the translation.
        QTest::newRow("10.1 is 10.100") << "[00:10.100]Hello\n[00:10.1]Bonjour" << 20.0 << "10.1-20 Hello tr:Bonjour";
        QTest::newRow("10.01 is a new line")
            << "[00:10.00]Hello\n[00:10.01]Bonjour" << 20.0 << "10-10.01 Hello | 10.01-20 Bonjour";
        // The bare tag at 10 makes no line and does not end A either, which lasts until B at 20.
        QTest::newRow("an empty tag lasts nothing; the line before runs on")
            << "[00:05.00]A\n[00:10.00]\n[00:20.00]B" << 30.0 << "5-20 A | 20-30 B";
        QTest::newRow("out of order comes out sorted")
            << "[00:20.00]B\n[00:05.00]A" << 30.0 << "5-20 A | 20-30 B";
        // Each tag makes its own copy of the text, and the first copy ends where the second
        // starts, at 90.
        QTest::newRow("several tags repeat the line")
            << "[00:12.00][01:30.00]Chorus" << 100.0 << "12-90 Chorus | 90-100 Chorus";
        QTest::newRow("metadata and untagged lines are dropped")
            << "[ar:Someone]\nplain words\n[00:01.00]A" << 0.0 << "1-5 A";
        QTest::newRow("no time tag at all") << "just words\nmore" << 100.0 << "";
        QTest::newRow("text before the last tag is not shown") << "Hello [00:12.00] world" << 0.0 << "12-16 world";
        // A colon before the last field reads like a point: 1 min 2 s and 50 hundredths is 62.5.
        QTest::newRow("colon seconds") << "[01:02:50]A" << 0.0 << "62.5-66.5 A";
        // Digits of other scripts still form a tag, but each counts as zero, so the line starts at
        // 0 and is not dropped.
        QTest::newRow("non-ASCII digits count 0") << "[٠١:٠٢.٠٠]A" << 0.0 << "0-4 A";
        // The song's length is 7, but F starts at 6 and still gets its four seconds, so it ends at
        // 10.
        QTest::newRow("every line break")
            << "[00:01.00]A\r\n[00:02.00]B\r[00:03.00]C\u2028[00:04.00]D\u0085[00:05.00]E\u2029[00:06.00]F"
            << 7.0 << "1-2 A | 2-3 B | 3-4 C | 4-5 D | 5-6 E | 6-10 F";
        // The leading U+3000 is an ideographic space; trimming has to cover Unicode spaces for the
        // tag to be found at the line's start.
        QTest::newRow("spaces around are trimmed") << "\u3000 [00:01.00]  A \t" << 0.0 << "1-5 A";
        // A word ends where the next one starts. The last has no successor and gets 1.6 s, so B
        // runs from 1.4 to 3; the next row shows the following line's start cutting that short at
        // 2.
        QTest::newRow("word tags")
            << "[00:01.00]<00:01.00>A <00:01.40>B" << 10.0 << "1-10 A B w[A 1-1.4, B 1.4-3]";
        QTest::newRow("the last word ends with its line")
            << "[00:01.00]<00:01.00>A <00:01.40>B\n[00:02.00]C" << 10.0
            << "1-2 A B w[A 1-1.4, B 1.4-2] | 2-10 C";
        // Only a space ends a word: "Hel" and "lo " become one word from 1 to 1.5, where "world"
        // begins.
        QTest::newRow("syllables join into a word")
            << "[00:01.00]<00:01.00>Hel<00:01.20>lo <00:01.50>world" << 10.0
            << "1-10 Hello world w[Hello 1-1.5, world 1.5-3.1]";
        // A's tag at 1 lies before the line's start at 5 and is raised to 5; B at 6 is already
        // inside and keeps its time.
        QTest::newRow("early word tags move to the line's start")
            << "[00:05.00]<00:01.00>A <00:06.00>B" << 10.0 << "5-10 A B w[A 5-6, B 6-7.6]";
        // Ending A at B's start would leave it no length at all, so it overlaps B for 0.3 s.
        QTest::newRow("same start: the first ends 0.3 s later")
            << "[00:01.00]<00:02.00>A <00:02.00>B" << 10.0 << "1-10 A B w[A 2-2.3, B 2-3.6]";
        // B's tag at 2 is raised to A's start at 3, which makes it the equal-start case of the row
        // above: A ends at 3.3 and B 1.6 s after 3.
        QTest::newRow("decreasing word tags stay in order")
            << "[00:01.00]<00:03.00>A <00:02.00>B" << 10.0 << "1-10 A B w[A 3-3.3, B 3-4.6]";
        // Word times shift along with the line: with 1000 ms taken off, the line moves from 2 to 1
        // and the word from 3 to 2.
        QTest::newRow("word tags follow the offset")
            << "[offset:1000]\n[00:02.00]<00:03.00>A" << 10.0 << "1-10 A w[A 2-3.6]";
        // -1e300 ms is 1e297 s later. Adding four seconds to a number that large changes nothing,
        // so start and end print alike.
        QTest::newRow("huge offset stays finite")
            << "[offset:-1e300]\n[00:02.00]A" << 0.0 << "1e+297-1e+297 A";
        // Up to three lines at one time are a text and its translation; the fourth turns them into
        // separate lines. The 20 s up to E are shared by length, and equal lengths give 5 s each.
        QTest::newRow("more than three at one time are lines of their own, up to the next time")
            << "[00:10.00]A\n[00:10.00]B\n[00:10.00]C\n[00:10.00]D\n[00:30.00]E" << 40.0
            << "10-15 A | 15-20 B | 20-25 C | 25-30 D | 30-40 E";
        // The lines share 0 to 96, four seconds short of the song's end. Each weighs its length
        // plus 6, so 7, 7, 7 and 14: 96 / 35 * 7 = 19.2 s for a single letter and 38.4 s for the
        // last line.
        QTest::newRow("all at one time: spread over the song")
            << "[00:00.00]A\n[00:00.00]B\n[00:00.00]C\n[00:00.00]Dddddddd" << 100.0
            << "0-19.2 A | 19.2-38.4 B | 38.4-57.6 C | 57.6-96 Dddddddd";
        QTest::newRow("all at one time, length unknown: to 236 s")
            << "[00:00.00]A\n[00:00.00]B\n[00:00.00]C\n[00:00.00]D" << 0.0 << "0-59 A | 59-118 B | 118-177 C | 177-236 D";
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(double, duration);
        QFETCH(QString, lines);
        const QList<LyricLine> parsed = LyricsParsing::parseLRC(text, duration);
        QCOMPARE(lyricLinesText(parsed), lines);
        // Ids count up from 0 in the final sorted order, not in the order of the text.
        for (qsizetype i = 0; i < parsed.size(); ++i)
            QCOMPARE(parsed[i].id, int(i));
    }

    // Tens of thousands of tags on one line neither hang nor multiply the words without end.
    void manyTagsOnALineAreBounded()
    {
        // One tag for each hundredth of a second from 00:00.00 to 16:39.99. All times differ, so
        // no line turns into a translation and 100,000 lines must come out.
        QString line;
        for (int i = 0; i < 100000; ++i)
            line += QString::asprintf("[%02d:%02d.%02d]", i / 6000, i / 100 % 60, i % 100);
        // Each of the 100,000 lines repeats the same text, so copying all its words to every line
        // would make ten billion. The cap on the sum below prevents that.
        for (int i = 0; i < 100000; ++i)
            line += QStringLiteral("<00:01.00>w");
        QElapsedTimer timer;
        timer.start();
        const QList<LyricLine> lines = LyricsParsing::parseLRC(line, 0);
        QCOMPARE(lines.size(), 100000);
        qsizetype words = 0;
        for (const LyricLine &parsed : lines)
            words += parsed.words.size();
        QVERIFY(words <= LyricsParsing::kMaximumWordTags);
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }

    // Lines from outside are cut to a bounded number of characters and words, by every parser, at
    // a character's end.
    void linesAreCapped_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("words");
        QTest::addColumn<int>("translation"); // its length, -1 for none
        const QString a299(299, u'a');
        const QString long1000(1000, u'x');
        QString taggedWords;
        QString spans;
        QString background;
        for (int i = 0; i < 500; ++i) {
            taggedWords += QStringLiteral("<00:01.00>w ");
            spans += QStringLiteral(R"(<span begin="1" end="2">w </span>)");
            background += QStringLiteral(R"(<span begin="1" end="2">b </span>)");
        }
        const QString wordsShown = QStringList(100, QStringLiteral("w")).join(u' ');
        const auto ttml = [](const QString &inner) {
            return QStringLiteral(R"(<tt><body><div><p begin="1" end="2">)") + inner + QStringLiteral("</p></div></body></tt>");
        };
        QTest::newRow("lrc line") << "lrc" << "[00:01.00]" + long1000 << QString(300, u'x') << 0 << -1;
        // The shown text and the timed words are cut separately: 300 characters cover 150 of the
        // one-letter words and their spaces, while the word list stops at 100. The TTML row below
        // differs, its text holding just the 100 words kept.
        QTest::newRow("lrc words") << "lrc" << "[00:01.00]" + taggedWords << QStringList(500, QStringLiteral("w")).join(u' ').left(300) << 100 << -1;
        QTest::newRow("lrc translation") << "lrc" << "[00:01.00]A\n[00:01.00]" + long1000 << "A" << 0 << 300;
        QTest::newRow("ttml text") << "ttml" << ttml(long1000) << QString(300, u'x') << 0 << -1;
        QTest::newRow("ttml words") << "ttml" << ttml(spans) << wordsShown << 100 << -1;
        // 500 background words and a long translation must leave the main text "w" alone. The
        // background has no column of its own; the loop in the test checks its size.
        QTest::newRow("ttml background and translation")
            << "ttml" << ttml(QStringLiteral(R"(<span begin="1" end="2">w</span><span ttm:role="x-bg">)") + background
                              + QStringLiteral(R"(</span><span ttm:role="x-translation">)") + long1000 + QStringLiteral("</span>"))
            << "w" << 1 << 300;
        QTest::newRow("plain text") << "txt" << long1000 << QString(300, u'x') << 0 << -1;
        // The cap would fall between the letter e, the 300th unit, and its accent. The whole
        // character is dropped, which leaves 299.
        QTest::newRow("a combining mark stays with its letter")
            << "txt" << a299 + QStringLiteral("e\u0301") + long1000 << a299 << 0 << -1;
        // The emoji takes two UTF-16 units, the 300th and 301st, so it goes as a whole.
        QTest::newRow("a surrogate pair is never split")
            << "txt" << a299 + QStringLiteral("\U0001F600") + long1000 << a299 << 0 << -1;
        // The 401 units form a single character, so there is no earlier boundary to cut at.
        // Dropping it would leave an empty line; instead 300 units stay, the letter and 299 marks.
        QTest::newRow("a first character longer than the cap is cut between code points")
            << "txt" << "e" + QString(400, QChar(0x0301)) << "e" + QString(299, QChar(0x0301)) << 0 << -1;
    }
    void linesAreCapped()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(int, words);
        QFETCH(int, translation);
        // Any kind other than lrc and ttml goes through estimate(). A TTML text that fails to
        // parse becomes an empty list and is caught by the size check before first() is called.
        const QList<LyricLine> lines = kind == u"lrc" ? LyricsParsing::parseLRC(text, 10)
            : kind == u"ttml"                         ? LyricsParsing::parseTTML(text, 10).value_or(QList<LyricLine>())
                                                      : LyricsParsing::estimate({text}, 10, 0);
        QCOMPARE(lines.size(), 1);
        const LyricLine &line = lines.first();
        QCOMPARE(line.text, shown);
        QCOMPARE(line.words.size(), words);
        // Checked for both lists in each row, so the main words and the background each keep
        // within the limits by themselves.
        for (const QList<LyricWord> *timed : {&line.words, &line.background}) {
            QVERIFY(timed->size() <= LyricsParsing::kMaximumLineWords);
            qsizetype characters = 0;
            for (const LyricWord &word : *timed)
                characters += word.text.size();
            QVERIFY(characters <= LyricsParsing::kMaximumLineCharacters);
        }
        // -1 keeps a missing translation apart from an empty one, whose length would be 0.
        QCOMPARE(line.translation ? int(line.translation->size()) : -1, translation);
    }

    void estimate_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("from");
        QTest::addColumn<QString>("timed");
        // Lines begin at 1.5 and end four seconds before the song does. "ab" weighs 2 + 6 = 8 and
        // "abcd" 10, so 94.5 s / 18 = 5.25 s a unit and the first line lasts 42 s.
        QTest::newRow("by length") << QStringList{"ab", "abcd"} << 100.0 << 0.0 << "1.5-43.5 ab | 43.5-96 abcd";
        // The same 236 as a song of 240 s would give; the three equal lines take 234.5 / 3 =
        // 78.167 s each.
        QTest::newRow("unknown duration ends at 236")
            << QStringList{"a", "b", "c"} << 0.0 << 0.0 << "1.5-79.667 a | 79.667-157.833 b | 157.833-236 c";
        // Stopping four seconds early would end before the first line starts, so the minimum of
        // one second a line decides, even past the song's end at 3.
        QTest::newRow("short song: one second a line at least")
            << QStringList{"a", "b"} << 3.0 << 0.0 << "1.5-2.5 a | 2.5-3.5 b";
        QTest::newRow("blank lines dropped, trimmed")
            << QStringList{"  ", " ab ", "", "\tabcd"} << 100.0 << 0.0 << "1.5-43.5 ab | 43.5-96 abcd";
        // A later start replaces the usual 1.5.
        QTest::newRow("later start") << QStringList{"a"} << 100.0 << 10.0 << "10-96 a";
        // Each letter with its combining accent is two code units but one character, so the times
        // match those of "ab".
        QTest::newRow("a grapheme counts once")
            << QStringList{"e\u0301e\u0301", "abcd"} << 100.0 << 0.0 << "1.5-43.5 e\u0301e\u0301 | 43.5-96 abcd";
        QTest::newRow("nothing") << QStringList{" ", ""} << 100.0 << 0.0 << "";
    }
    void estimate()
    {
        QFETCH(QStringList, lines);
        QFETCH(double, duration);
        QFETCH(double, from);
        QFETCH(QString, timed);
        QCOMPARE(lyricLinesText(LyricsParsing::estimate(lines, duration, from)), timed);
    }

    // A song near the largest length a number holds still gets finite times, each line in turn.
    void estimateOfAHugeLengthStaysFinite()
    {
        // The weights are 7 and 32. Multiplying the length by 32 before dividing by their sum
        // would pass the largest double, about 1.8e308, so the share has to be formed first.
        const QList<LyricLine> lines = LyricsParsing::estimate({QStringLiteral("a"), QStringLiteral("abcdefghijklmnopqrstuvwxyz")}, 1e307, 0);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].start, 1.5);
        QVERIFY(std::isfinite(lines[0].end) && lines[0].end > 1e306);
        QCOMPARE(lines[1].start, lines[0].end);
        // The four seconds taken off the end vanish in rounding at this size.
        QCOMPARE(lines[1].end, 1e307);
    }

    void decimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("reads");
        QTest::newRow("integer") << "-250" << -250.0 << true;
        QTest::newRow("plus and exponent") << "+1.5e3" << 1500.0 << true;
        QTest::newRow("leading point") << ".5" << 0.5 << true;
        QTest::newRow("nan") << "nan" << 0.0 << false;
        QTest::newRow("inf") << "inf" << 0.0 << false;
        // A value outside a double's range is refused, not returned as infinity.
        QTest::newRow("overflow") << "1e999" << 0.0 << false;
        // Nothing is trimmed here, so a caller has to strip spaces first.
        QTest::newRow("space") << " 1" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("hex") << "0x10" << 0.0 << false;
    }
    void decimals()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, reads);
        const auto read = LyricsParsing::readDecimal(text);
        QCOMPARE(read.has_value(), reads);
        // Rows that must not read carry 0.0 as a filler, which is not compared.
        if (reads)
            QCOMPARE(*read, value);
    }
};

ORVO_TEST_MAIN(LrcParsingTest)

#include "tst_lrcparsing.moc"
