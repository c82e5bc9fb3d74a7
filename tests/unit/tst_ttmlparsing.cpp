/*
 * Feeds small TTML documents to parseTTML() and compares the resulting lines as one string, while
 * ttmlTime() is tested by itself on single time values. In that string a line reads "start-end
 * text", followed where present by its timed words in w[...], background words in bg[...], tr: for
 * the translation, pr: for the pronunciation and @ for the agent; " | " separates lines. A
 * document that isn't well-formed must yield no list at all, which is kept distinct from a list
 * without lines. The last test checks that extreme input still ends in time.
 */
#include "Model/Music/Lyrics/LyricsParsing.h"

#include "LyricLinesText.h"
#include "TestMain.h"

#include <QElapsedTimer>

namespace {

// A document with the given head and body contents.
QString ttmlDocument(const QString &body, const QString &head = QString())
{
    // Both parts go in unescaped, so a row can plant a raw ampersand or a wrong closing tag.
    return QString::fromUtf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><tt xmlns=\"http://www.w3.org/ns/ttml\" "
                             "xmlns:ttm=\"http://www.w3.org/ns/ttml-metadata\" xmlns:itunes=\"http://example.org/itunes\">"
                             "<head><metadata>")
        + head + QStringLiteral("</metadata></head><body><div>") + body + QStringLiteral("</div></body></tt>");
}

// No list and an empty list must look different: the first prints "not well-formed", the second an
// empty string.
QString shown(const std::optional<QList<LyricLine>> &lines)
{
    return lines ? lyricLinesText(*lines) : QStringLiteral("not well-formed");
}

} // namespace

// Word-timed TTML documents become lyric lines.
class TtmlParsingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("lines");
        // A missing end becomes begin plus 4 seconds, here 10 + 4 = 14.
        QTest::newRow("no end: 4 s") << ttmlDocument(R"(<p begin="00:10.000">Words</p>)") << "10-14 Words";
        // "Hel" and "lo " form one word, which starts with its first span at 1 and ends with its
        // last at 1.5. The trailing space closes it, so "world" begins a new one.
        QTest::newRow("syllables joined until a trailing space")
            << ttmlDocument(R"(<p begin="1" end="3"><span begin="1" end="1.2">Hel</span><span begin="1.2" end="1.5">lo )"
                            R"(</span><span begin="1.6" end="2">world</span></p>)")
            << "1-3 Hello world w[Hello 1-1.5, world 1.6-2]";
        // Only a space at the end of a span or between spans closes a word. The one before "world"
        // is dropped, and the three spans merge into a word from 1 to 2.
        QTest::newRow("a leading space does not separate")
            << ttmlDocument(R"(<p begin="1" end="3"><span begin="1" end="1.2">Hel</span><span begin="1.2" end="1.5">lo</span>)"
                            R"(<span begin="1.6" end="2"> world</span></p>)")
            << "1-3 Helloworld w[Helloworld 1-2]";
        // The second span has no end and gets 0.3 seconds: 1.6 becomes 1.9.
        QTest::newRow("a space between spans separates")
            << ttmlDocument(R"(<p begin="1" end="3"><span begin="1" end="1.5">One</span> <span begin="1.6">two</span></p>)")
            << "1-3 One two w[One 1-1.5, two 1.6-1.9]";
        // The container has no times of its own, so its inner spans become separate words. They
        // stay out of the line's main text.
        QTest::newRow("background words, parentheses dropped")
            << ttmlDocument(R"(<p begin="1" end="5"><span begin="1" end="2">Main</span><span ttm:role="x-bg">)"
                            R"(<span begin="2" end="3">(Ooh</span> <span begin="3" end="4">yeah)</span></span></p>)")
            << "1-5 Main w[Main 1-2] bg[Ooh 2-3, yeah 3-4]";
        // Times on the container make it a single word from 2 to 4; the inner times and the space
        // between the spans are lost.
        QTest::newRow("a timed background container joins its words")
            << ttmlDocument(R"(<p begin="1" end="5"><span begin="1" end="2">Main</span><span ttm:role="x-bg" begin="2" end="4">)"
                            R"(<span begin="2" end="3">(Ooh</span> <span begin="3" end="4">yeah)</span></span></p>)")
            << "1-5 Main w[Main 1-2] bg[Oohyeah 2-4]";
        // The head offers "Head" for the same key, but the translation inside the paragraph wins
        // and is trimmed.
        QTest::newRow("own translation before the head's")
            << ttmlDocument(R"(<p begin="1" end="2" itunes:key="L1">Hola<span ttm:role="x-translation"> Hello </span></p>)",
                            R"(<iTunesMetadata><translations><translation><text for="L1">Head</text></translation>)"
                            R"(</translations></iTunesMetadata>)")
            << "1-2 Hola tr:Hello";
        // The key is read from itunes:key or from a plain key. L2 has only a transliteration, so
        // its line shows no translation.
        QTest::newRow("head translation and transliteration by key")
            << ttmlDocument(R"(<p begin="1" end="2" itunes:key="L1">こんにちは</p><p begin="2" end="3" key="L2">二</p>)",
                            R"(<translations><translation><text for="L1"> Hello </text></translation></translations>)"
                            R"(<transliterations><transliteration><text for="L1">konnichiwa</text>)"
                            R"(<text for="L2">ni</text></transliteration></transliterations>)")
            << "1-2 こんにちは tr:Hello pr:konnichiwa | 2-3 二 pr:ni";
        QTest::newRow("own romanisation")
            << ttmlDocument(R"(<p begin="1" end="2">二<span ttm:role="x-roman">ni</span></p>)") << "1-2 二 pr:ni";
        QTest::newRow("untimed text trimmed, no words")
            << ttmlDocument("<p begin=\"1\" end=\"2\">\n  Just   text \n</p>") << "1-2 Just   text";
        QTest::newRow("only background: no line, the next takes its id")
            << ttmlDocument(R"(<p begin="1" end="2"><span ttm:role="x-bg"><span begin="1" end="2">ooh</span></span></p>)"
                            R"(<p begin="2" end="3">Next</p>)")
            << "2-3 Next";
        QTest::newRow("prefixed names")
            << R"(<tt:tt xmlns:tt="http://www.w3.org/ns/ttml"><tt:body><tt:p begin="1" end="2" ttm:agent="v1">)"
               R"(<tt:span begin="1" end="1.5">Hi</tt:span></tt:p></tt:body></tt:tt>)"
            << "1-2 Hi w[Hi 1-1.5] @v1";
        // Line B carries both attributes, and the prefixed one wins over the plain one.
        QTest::newRow("agents, and plain names as fallback")
            << ttmlDocument(R"(<p begin="1" end="2" agent="v2">A</p><p begin="2" end="3" ttm:agent="v1" agent="v2">B</p>)")
            << "1-2 A @v2 | 2-3 B @v1";
        // An end of 3 before a begin of 5 is discarded, and the 4 second rule gives 9.
        QTest::newRow("end not after begin: 4 s") << ttmlDocument(R"(<p begin="5" end="3">A</p>)") << "5-9 A";
        // The first line reads as 0 to 0; that end isn't after the begin, so it becomes 4. The
        // word in the last line stays at 0-0, because the 4 second rule is for lines.
        QTest::newRow("times that are not finite read 0")
            << ttmlDocument(R"(<p begin="nan" end="inf">A</p><p begin="1e999" end="-inf">B</p>)"
                            R"(<p begin="2"><span begin="nan" end="infinity">w</span></p>)")
            << "0-4 A | 0-4 B | 2-6 w w[w 0-0]";
        // The lines are not sorted by time; code that needs them in time order can't rely on this
        // list.
        QTest::newRow("lines keep document order")
            << ttmlDocument(R"(<p begin="9" end="10">Late</p><p begin="1" end="2">Early</p>)") << "9-10 Late | 1-2 Early";
        // The lines before a fault may be a sliver of the song: none are taken.
        QTest::newRow("not well-formed: no lines")
            << ttmlDocument(R"(<p begin="1" end="2">One</p><p begin="2" end="3">Two</p><p begin="3">Three</span>)")
            << "not well-formed";
        QTest::newRow("a raw ampersand in a later line")
            << ttmlDocument(R"(<p begin="1" end="2">One</p><p begin="2" end="3">Rock & roll</p><p begin="3">Three</p>)")
            << "not well-formed";
        // The 12 characters cut off are the closing body and tt tags. The paragraph itself is
        // complete, and still no line is taken.
        QTest::newRow("cut off before the end")
            << ttmlDocument(R"(<p begin="1" end="2">One</p>)").chopped(12) << "not well-formed";
        QTest::newRow("CDATA is not read")
            << ttmlDocument(R"(<p begin="1" end="2">A<![CDATA[ hidden]]></p>)") << "1-2 A";
        // Well-formed but without lyrics: an empty list and not a failure.
        QTest::newRow("no paragraphs") << ttmlDocument(QString()) << "";
        QTest::newRow("not XML") << "[00:01.00]an LRC file" << "not well-formed";
    }
    void parse()
    {
        QFETCH(QString, document);
        QFETCH(QString, lines);
        QCOMPARE(shown(LyricsParsing::parseTTML(document, 0)), lines);
    }

    // A value that can't be read gives 0 instead of an error, so callers can't tell it from a real
    // zero.
    void times_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("seconds");
        QTest::newRow("seconds with s") << "12.5s" << 12.5;
        QTest::newRow("seconds") << "12.5" << 12.5;
        QTest::newRow("minutes") << "0:12.5" << 12.5;
        QTest::newRow("hours") << "00:00:12.500" << 12.5;
        // 1 × 3600 + 2 × 60 + 3 = 3723.
        QTest::newRow("all three") << "1:02:03" << 3723.0;
        QTest::newRow("milliseconds read as 0") << "1500ms" << 0.0;
        // The empty middle part is removed before counting, so this is 1 minute 30 and not 1 hour
        // 30.
        QTest::newRow("empty parts dropped") << "1::30" << 90.0;
        QTest::newRow("nan") << "nan" << 0.0;
        QTest::newRow("inf") << "inf" << 0.0;
        QTest::newRow("too large") << "1e999" << 0.0;
        // 1e307 is a finite number, but times 3600 it exceeds the range of a double. The total has
        // to be checked as well as the parts.
        QTest::newRow("sum overflows") << "1e307:0:0" << 0.0;
    }
    void times()
    {
        QFETCH(QString, value);
        QFETCH(double, seconds);
        QCOMPARE(LyricsParsing::ttmlTime(value), seconds);
    }

    // A document made to exhaust the reader ends quickly: with its lines when it closes them all,
    // else with none.
    void hostileDocumentsAreBounded_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("lines");
        // Each span opens inside the one before it and none is closed, so the depth keeps growing
        // until the document fails.
        QString nested = QString::fromUtf8(R"(<p begin="1" end="2">)");
        for (int i = 0; i < 100000; ++i)
            nested += QString::fromUtf8(R"(<span begin="1">a)");
        QTest::newRow("100,000 nested spans, never closed") << ttmlDocument(nested) << "not well-formed";
        // This one is well-formed and has to give its line. Handling each level by a nested call
        // could exhaust the stack at this depth.
        QString closed = QString::fromUtf8(R"(<p begin="1" end="2">)");
        for (int i = 0; i < 100000; ++i)
            closed += QStringLiteral("<span>");
        closed += QStringLiteral("deep");
        for (int i = 0; i < 100000; ++i)
            closed += QStringLiteral("</span>");
        closed += QStringLiteral("</p>");
        QTest::newRow("100,000 nested spans, closed") << ttmlDocument(closed) << "1-2 deep";
        // Each entity holds ten copies of the one before, starting from "lol". Fully expanded, a9
        // would be a billion copies, or 3 billion characters. The paragraph before it is complete,
        // yet it is not returned either.
        QString bomb = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE tt [<!ENTITY a0 \"lol\">");
        for (int i = 1; i < 10; ++i)
            bomb += QStringLiteral("<!ENTITY a%1 \"&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;&a%2;\">").arg(i).arg(i - 1);
        bomb += QString::fromUtf8(R"(]><tt><body><p begin="1" end="2">Before</p><p begin="2" end="3">&a9;</p></body></tt>)");
        QTest::newRow("entity bomb") << bomb << "not well-formed";
    }
    void hostileDocumentsAreBounded()
    {
        QFETCH(QString, document);
        QFETCH(QString, lines);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(shown(LyricsParsing::parseTTML(document, 0)), lines);
        // The limit of 20 seconds is wide enough for a slow machine and is there to catch runaway
        // growth. On failure the measured milliseconds are printed.
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed())));
    }
};

ORVO_TEST_MAIN(TtmlParsingTest)

#include "tst_ttmlparsing.moc"
