/*
 * Feeds RTF bytes to RtfReader::read and checks the document that comes back, mostly by comparing
 * the text describe() makes of it with an expected string. Qt Test runs a slot once for each row
 * of the slot with the same name plus _data, so a new case is usually a new row. The rows go from
 * ordinary formatting through input that must be refused to malformed or oversized input that must
 * still give a document. Some tests also bound the elapsed time or the growth of the process's
 * peak memory, and these have their input built before the measuring starts.
 */
#include "Model/TextEdit/Rtf/RtfReader.h"

#include "FontCatalogFake.h"
#include "RichTextTesting.h"
#include "TestMain.h"

#include <QElapsedTimer>

#include <sys/resource.h>

namespace {

// Font names are looked up in the fake catalogue, so the expected faces don't depend on the fonts
// of the machine running the test. The result is empty when the reader refuses the data.
std::optional<RichText::Document> read(const QByteArray &data)
{
    return RtfReader::read(data,
                           [](const QString &name) { return FontCatalogFake::installed().fontOfPostScriptName(name); });
}

// A refusal becomes a string of its own, so a comparison fails with a readable difference instead
// of dereferencing an empty optional.
QString readText(const QByteArray &data)
{
    const std::optional<RichText::Document> document = read(data);
    return document ? describe(*document) : QStringLiteral("(refused)");
}

// The largest resident size the process has had, in kilobytes.
long peakResidentKilobytes()
{
    // ru_maxrss is a high-water mark and doesn't fall when memory is freed. Callers therefore take
    // it before and after a read and look at the difference, which is zero if the read stayed
    // under an earlier peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class RtfReaderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheSubset_data();
    void readsTheSubset();
    void refusesWhatIsNotRtf_data();
    void refusesWhatIsNotRtf();
    void survivesHostileInput_data();
    void survivesHostileInput();
    void everyTruncationReads();
    void deepGroupsShareTheDeepestKeptState();
    void aHugePictureIsPassedOverInLittleMemory();
    void readingStopsAtTheBoundOnPieces_data();
    void readingStopsAtTheBoundOnPieces();
};

// The expected strings use the notation of describe(): " ¶ " between paragraphs, a paragraph's
// format in braces before its text, and a run's format in square brackets where it changes, with
// [] for the return to the defaults. The bracket is repeated at the start of a paragraph, as in
// "[b]a ¶ [b]b".
void RtfReaderTest::readsTheSubset_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    // The RTF goes in as raw bytes, while the expected text is decoded as UTF-8.
    const auto row = [](const char *name, const char *rtf, const char *expected) {
        QTest::newRow(name) << QByteArray(rtf) << QString::fromUtf8(expected);
    };

    row("plain text", R"({\rtf1 Hello})", "Hello");
    row("escaped symbols", R"({\rtf1 a\\b\{c\}})", "a\\b{c}");
    row("non-breaking space, soft and non-breaking hyphen", R"({\rtf1 a\~b\-c\_d})", "a\u00A0b\u00ADc\u2011d");
    row("named punctuation", R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", "—–•‘’“”");
    row("tab and line break", R"({\rtf1 a\tab b\line c})", "a\tb\u2028c");
    row("raw line ends are no text", "{\\rtf1 a\r\nb\n}", "ab");
    row("backslash before a line end is a paragraph", "{\\rtf1 a\\\nb}", "a ¶ b");
    row("paragraphs, no empty one after the last mark", R"({\rtf1 a\par b\par})", "a ¶ b");
    row("empty paragraphs are kept", R"({\rtf1 a\par\par b})", "a ¶  ¶ b");
    row("table cells split by tabs, rows by paragraphs",
        R"({\rtf1 \trowd\cellx1000\cellx2000\pard\intbl foo\cell bar\cell\row)"
        R"(\trowd\cellx1000\cellx2000\pard\intbl 1\cell 1\cell\row\pard after})",
        "foo\tbar ¶ 1\t1 ¶ after");
    // The six cells hold nothing, a, nothing, b, nothing, nothing. Tabs stand between cells, so
    // the leading and middle empty ones still show as tabs, while the two after b leave no trace.
    row("empty cells keep their place, a row's last ones add nothing",
        R"({\rtf1 \intbl\cell a\cell\cell b\cell\cell\cell\row})", "\ta\t\tb");
    row("a cell's paragraphs stay paragraphs", R"({\rtf1 \intbl a\par b\cell c\cell\row})", "a ¶ b\tc");
    // Both \nestrow and the \par in the \nonesttables group could end the inner row, but just one
    // break may come of them. The empty paragraph at the end belongs to the outer row.
    row("nested cells are cells", R"({\rtf1 \intbl a\nestcell b\nestcell{\*\nesttableprops\nestrow}{\nonesttables\par}\cell\row})",
        "a\tb ¶ ");
    row("unknown words are ignored", R"({\rtf1 \foo12\barbaz x})", "x");
    // The first space ends the control word and is swallowed; the second is text.
    row("a word's parameter ends at its space", R"({\rtf1 \b  bold})", "[b] bold");

    row("bold on and off", R"({\rtf1 a\b b\b0 c})", "a[b]b[]c");
    row("groups keep their formatting to themselves", R"({\rtf1 {\i x}y})", "[i]x[]y");
    row("underline words", R"({\rtf1 \ul a\ulnone b\uldb c\ul0 d\ulwave e})", "[u]a[]b[u]c[]d[u]e");
    row("an underline colour is no underline", R"({\rtf1 \ulc1 a})", "a");
    row("strike and double strike", R"({\rtf1 \strike a\strike0 b\striked1 c})", "[s]a[]b[s]c");
    row("sizes in half points", R"({\rtf1 \fs25 a\fs48 b})", "[12.5pt]a[24pt]b");
    // \plain drops size, bold and italic but leaves the centring, which belongs to the paragraph.
    // The next row checks the reverse for \pard.
    row("plain resets the characters only", R"({\rtf1 \qc\b\i\fs40 a\plain b})", "{center} [20pt b i]a[]b");
    row("pard resets the paragraph only", R"({\rtf1 \qc\b a\par\pard b})", "{center} [b]a ¶ [b]b");

    row("code page 1252 by default", R"({\rtf1 caf\'e9 \'80})", "café €");
    row("code page of the document", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2})", "Привет");
    row("Mac Roman", R"({\rtf1\mac caf\'8e})", "café");
    // The charset of the current font overrides the document's code page: charset 204 selects
    // 1251, where C4 E0 is "Да".
    row("code page of the font's charset",
        R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset0 A;}{\f1\fnil\fcharset204 B;}}\f1 \'c4\'e0})",
        "[B]Да");
    row("double-byte Japanese font",
        R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128 NotoSansCJKjp-Regular;}}\'82\'a0\'82\'a2})",
        "[Noto Sans CJK JP/Regular ps=NotoSansCJKjp-Regular]あい");
    // In Shift-JIS the second byte of a character may be 5C, the backslash. Here 83 comes as hex
    // and 5C as an escaped symbol, and the two must still join into ソ before 83 8B gives ル.
    row("a trail byte written as an escaped backslash",
        R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128 J;}}\'83\\\'83\'8b})", "[J]ソル");
    // The pending lead byte 82 takes the plain letter a, 61, as its trail byte, and together they
    // are the full-width Ｂ.
    row("a trail byte written as a letter", R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128 J;}}\'82a})", "[J]Ｂ");
    row("double-byte Chinese font", R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset134 C;}}\'c4\'e3\'ba\'c3})", "[C]你好");
    row("a font name in its own double-byte code page",
        R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128 \'82\'6c\'82\'72 Gothic;}}x})", "[ＭＳ Gothic]x");
    row("a font's own code page wins over its charset",
        R"({\rtf1\ansi{\fonttbl{\f0\fnil\fcharset128\cpg1251 R;}}\'c4})", "[R]Д");
    // A lead byte still waiting when the group closes becomes one replacement character instead of
    // vanishing.
    row("half a double-byte character", R"({\rtf1{\fonttbl{\f0\fnil\fcharset128 J;}}\'82\'a0\'82})", "[J]あ\uFFFD");

    row("unicode skips its one fallback", R"({\rtf1 caf\u233?s})", "cafés");
    row("negative unicode is above 32767", R"({\rtf1 \u-25536?})", "鱀");
    row("uc2 skips two fallbacks", R"({\rtf1 \uc2\u233 xy z})", "é z");
    row("uc0 skips nothing", R"({\rtf1 \uc0\u233 x})", "éx");
    row("a hex byte is one fallback", R"({\rtf1 \u233\'e9x})", "éx");
    row("a group's end ends the skipping", R"({\rtf1 {\uc3\u233}x})", "éx");
    row("uc is kept by its group", R"({\rtf1 {\uc0\u233}\u233 xy})", "ééy");
    // The halves arrive as separate words: -10179 is D83D and -8704 is DE00, which join to
    // U+1F600. Each has its own fallback to skip, and that must not break up the pair.
    row("a surrogate pair", R"({\rtf1 \u-10179?\u-8704?})", "😀");
    row("a lone surrogate", R"({\rtf1 \u-10179?x})", "\uFFFDx");
    row("unicode past 16 bits", R"({\rtf1 \u70000?})", "\uFFFD");
    row("unicode control characters are no text", R"({\rtf1 a\u0 \u7 b})", "ab");
    row("unicode paragraph separator is a line break", R"({\rtf1 a\u8233?b})", "a\u2028b");

    row("a PostScript name of an installed font",
        R"({\rtf1{\fonttbl{\f0\fnil NotoSans-Bold;}}x})", "[Noto Sans/Bold ps=NotoSans-Bold]x");
    // With no such face in the catalogue, the part before the hyphen serves as the family name.
    row("a PostScript name of a font not installed",
        R"({\rtf1{\fonttbl{\f0\fnil Helvetica-Oblique;}}x})", "[Helvetica]x");
    row("a family name", R"({\rtf1{\fonttbl{\f0\froman\fcharset0 Times New Roman;}}x})", "[Times New Roman]x");
    row("entries without braces",
        R"({\rtf1{\fonttbl\f0 A;\f1 B;}\f1 x})", "[B]x");
    row("panose and alternative names are passed over",
        R"({\rtf1{\fonttbl{\f0\froman{\*\panose 02020603}Times{\*\falt Tms};}}x})", "[Times]x");
    row("an entry its group ends", R"({\rtf1{\fonttbl{\f0 A}{\f1 B}}\f1 x})", "[B]x");
    // \deff1 comes before the font table exists, so the index has to be resolved later. \plain
    // goes back to this default font, B, not to the first entry.
    row("the default font", R"({\rtf1\deff1{\fonttbl{\f0 A;}{\f1 B;}}x\f0 y\plain z})", "[B]x[A]y[B]z");
    row("a font index past the table is the default font", R"({\rtf1{\fonttbl{\f0 A;}}\f7 x})", "[A]x");
    row("a document without a font table", R"({\rtf1 \f3 x})", "x");

    // The empty entry before the first semicolon is index 0 and means automatic, so red is 1 and
    // blue is 2. \cb and \highlight set the same property, which is why \cb0 also ends the colour
    // from \highlight1.
    row("colour table with an automatic first entry",
        R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;}\cf1 a\cf0 b\cb2 c\highlight1 d\cb0 e})",
        "[fg=#ff0000]a[]b[bg=#0000ff]c[bg=#ff0000]d[]e");
    row("colour table without an automatic entry", R"({\rtf1{\colortbl\red0\green128\blue0;}\cf0 a})", "[fg=#008000]a");
    row("a colour index past the table is automatic", R"({\rtf1{\colortbl;\red1\green2\blue3;}\cf9 a\cb9 b})", "ab");
    // Entry 2 with alpha 115, hex 73, replaces the blended colour that \cb1 set just before. A
    // later \cb1 must drop the exact colour and its alpha again.
    row("our own highlight with its alpha",
        R"({\rtf1{\colortbl;\red255\green140\blue140;\red255\green0\blue0;}\cb1{\*\orvocb2\orvocbalpha115}a\cb1 b})",
        "[bg=#ff000073]a[bg=#ff8c8c]b");

    row("skipped groups", R"({\rtf1{\*\generator Gen;}{\stylesheet{\s0 Normal;}}{\info{\title T}}a)"
        R"({\*\expandedcolortbl;;}{\*\listtable{\list x}}{\pict\pngblip 89504e47}b{\object{\objdata 00}}c)"
        R"({\header h}{\footer f}{\headerl h}{\footerf f}d})", "abcd");
    // \bin4 takes the four bytes "{}}}" as data, whatever they look like. The brace after them
    // closes the picture, so x is back in the document. Counting braces inside the data would
    // close too many groups.
    row("binary data with braces in a picture", "{\\rtf1{\\pict\\bin4 {}}}}x}", "x");
    row("a field keeps its result",
        R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "https://x.test"}}{\fldrslt{\ul link}}} now})", "see [u]link[] now");
    row("a field instruction without a star", R"({\rtf1 {\field{\fldinst PAGE}{\fldrslt 3}}})", "3");

    row("alignment", R"({\rtf1 \ql a\par\qc b\par\qr c\par\qj d})", "a ¶ {center} b ¶ {right} c ¶ {justified} d");
    // A twip is a twentieth of a point: 720 / 20 = 36, 360 / 20 = 18 and -180 / 20 = -9.
    row("indents in twips", R"({\rtf1 \li720\ri360\fi-180 a})", "{li=36 ri=18 fi=-9} a");
    row("tab stops", R"({\rtf1 \tx720\tx1440 a})", "{tabs=36,72} a");
    // With \slmult1 the value counts 240ths of a line: 360 / 240 = 1.5 and 276 / 240 = 1.15.
    // Without it, as in the next row, the value is a height, which is read as single spacing.
    row("line spacing as a multiple", R"({\rtf1 \sl360\slmult1 a\par\pard\sl276\slmult1 b})", "{sl=1.5} a ¶ {sl=1.15} b");
    row("an exact line height is single spacing", R"({\rtf1 \sl360 a\par\sl360\slmult0 b})", "a ¶ b");
    // The state at the \par decides, not the state when the text was read: \qc after the a still
    // centres that paragraph, and \pard after the b still clears the next.
    row("the paragraph format at its mark", R"({\rtf1 a\qc\par b\pard\par})", "{center} a ¶ b");
}

void RtfReaderTest::readsTheSubset()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QCOMPARE(readText(rtf), expected);
}

// Data must begin with exactly the five bytes "{\rtf". Nothing before them is skipped, not even a
// blank or a byte order mark, and case counts.
void RtfReaderTest::refusesWhatIsNotRtf_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Hello");
    QTest::newRow("blank before the group") << QByteArray(" {\\rtf1 x}");
    QTest::newRow("a byte order mark before the group") << QByteArray("\xEF\xBB\xBF{\\rtf1 x}");
    QTest::newRow("capitals") << QByteArray("{\\RTF1 x}");
    QTest::newRow("cut in the header") << QByteArray("{\\rt");
}

void RtfReaderTest::refusesWhatIsNotRtf()
{
    QFETCH(QByteArray, data);
    QVERIFY(!read(data));
}

// Broken input that does start with the RTF header must still give a document. Numbers out of
// range are clamped or ignored, and a structure that doesn't close ends with the data.
void RtfReaderTest::survivesHostileInput_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const QByteArray &rtf, const char *expected) {
        QTest::newRow(name) << rtf << QString::fromUtf8(expected);
    };
    row("closing braces past the document", "{\\rtf1 a}}}b", "a");
    row("groups never closed", "{\\rtf1 a{\\b b{\\i c", "a[b]b[b i]c");
    // The opening and closing braces cancel out, which puts y back in the document's own group.
    // That holds only if groups are still counted beyond the depth whose states are kept.
    row("100,000 nested groups", "{\\rtf1 " + QByteArray(100000, '{') + 'x' + QByteArray(100000, '}') + 'y', "xy");
    row("100,000 groups never closed", "{\\rtf1 " + QByteArray(100000, '{') + 'x', "x");
    row("a 100-digit parameter", "{\\rtf1 \\fs" + QByteArray(100, '9') + " x}", "[1638pt]x");
    row("a 100-digit negative parameter", "{\\rtf1 \\li-" + QByteArray(100, '9') + " x}", "{li=-1584} x");
    row("a 100,000-letter word", "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}", "x");
    // The huge count swallows "bcd" as fallback, and the closing brace ends the skipping.
    row("uc1000000", "{\\rtf1 a\\uc1000000\\u233 bcd}", "aé");
    row("a byte that is no hex", "{\\rtf1 a\\'zzb}", "azzb");
    row("half a hex byte at the end", "{\\rtf1 a\\'4", "a");
    row("a backslash at the end", "{\\rtf1 a\\", "a");
    row("bin beyond the file", "{\\rtf1 a\\bin999999999 bc}", "a");
    row("bin with a negative count", "{\\rtf1 a\\bin-5 b}", "ab");
    row("bin in a skipped group beyond the file", "{\\rtf1 a{\\pict\\bin2147483647 x}}", "a");
    row("a star at the end of a group", "{\\rtf1 a{\\*}b}", "ab");
    // The space after the star is text, because a control symbol, unlike a control word, takes no
    // delimiter.
    row("a star before text", "{\\rtf1 a{\\* b}c}", "a bc");
    row("font size 0 keeps the size", "{\\rtf1 \\fs0 a\\fs-4 b}", "ab");
    row("a huge font size", "{\\rtf1 \\fs2000000000 a}", "[1638pt]a");
    // Measures are held to 1584 points, or 31680 twips, and a negative tab stop becomes 0. The
    // stops keep the order in which they were written.
    row("huge indents", "{\\rtf1 \\li2000000000\\fi-2000000000\\tx2000000000\\tx-5 a}", "{li=1584 fi=-1584 tabs=1584,0} a");
    // The value is held to 31680 before it is divided: 31680 / 240 = 132.
    row("a huge line spacing", "{\\rtf1 \\sl2000000000\\slmult1 a}", "{sl=132} a");
    row("colour values out of range", "{\\rtf1{\\colortbl;\\red999\\green-4\\blue2000000000;}\\cf1 a}", "[fg=#ff00ff]a");
    row("negative indices", "{\\rtf1{\\fonttbl{\\f-1 A;}}{\\colortbl;\\red1\\green1\\blue1;}\\f-3\\cf-1\\cb-2 a}", "[A]a");
    // Index 77 isn't in the table, so the whole group has no effect: the colour of \cb1 stays and
    // alpha 3 isn't applied to it.
    row("an exact highlight past the table", "{\\rtf1{\\colortbl;\\red9\\green9\\blue9;}\\cb1{\\*\\orvocb77\\orvocbalpha3}a}",
        "[bg=#090909]a");
    QByteArray manyTabs = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i)
        manyTabs += "\\tx" + QByteArray::number(i);
    QString stops;
    // The stops are at 0, 1, 2 and so on in twips, so stop i reads as i / 20 points. The first
    // maxTabStops are kept and the later ones dropped.
    for (int i = 0; i < RtfReader::maxTabStops; ++i)
        stops += (i ? QStringLiteral(",") : QString()) + QString::number(i / 20.0);
    QTest::newRow("tab stops past the cap") << manyTabs + " a}" << QStringLiteral("{tabs=%1} a").arg(stops);
    QByteArray manyFonts = "{\\rtf1{\\fonttbl";
    for (int i = 0; i < 10000; ++i)
        manyFonts += "{\\f" + QByteArray::number(i) + " F" + QByteArray::number(i) + ";}";
    // Index 4095 is the last font kept, so 4096 falls back to the default font, F0, like other
    // unknown indices.
    row("fonts past the cap", manyFonts + "}\\f4095 a\\f4096 b}", "[F4095]a[F0]b");
    QByteArray manyColors = "{\\rtf1{\\colortbl" + QByteArray(10000, ';') + "}a}";
    row("colours past the cap", manyColors, "a");
}

void RtfReaderTest::survivesHostileInput()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QElapsedTimer timer;
    timer.start();
    const std::optional<RichText::Document> document = read(rtf);
    // A generous limit that work growing with the square of these inputs should exceed.
    QVERIFY(timer.elapsed() < 2000);
    QVERIFY(document);
    QCOMPARE(describe(*document), expected);
}

void RtfReaderTest::everyTruncationReads()
{
    // One document with most kinds of syntax in it, so that a cut can fall inside a control word,
    // a hex byte, a surrogate pair, a table, binary data or a field.
    const QByteArray whole = R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset128 NotoSansCJKjp-Regular;}{\f1 B;}})"
                             R"({\colortbl;\red255\green0\blue0;}{\*\generator x;}\pard\qc\li720\tx360\sl360\slmult1 )"
                             R"(\'82\'a0{\b\cf1 bold}\u-10179?\u-8704?{\pict\bin2 {}}{\field{\*\fldinst X}{\fldrslt y}}\par)"
                             R"(\f1\uc2\u233 xy\'e9\line z\par})";
    const QString full = readText(whole);
    // Five bytes, "{\rtf", are the shortest input that is accepted. What a cut document holds
    // isn't compared, just that there is one; the length is the message on failure.
    for (qsizetype length = 5; length <= whole.size(); ++length) {
        const std::optional<RichText::Document> document = read(whole.left(length));
        QVERIFY2(document, QByteArray::number(length).constData());
    }
    QCOMPARE(full, QString::fromUtf8("{center li=36 tabs=18 sl=1.5} [Noto Sans CJK JP/Regular ps=NotoSansCJKjp-Regular]"
                                     "あ[Noto Sans CJK JP/Regular ps=NotoSansCJKjp-Regular b fg=#ff0000]bold"
                                     "[Noto Sans CJK JP/Regular ps=NotoSansCJKjp-Regular]😀y ¶ {center li=36 tabs=18 sl=1.5} [B]éé\u2028z"));
}

// Past the cap, a group's formatting lands in the deepest kept group's state: it outlives its own
// group and lasts until that kept group ends.
void RtfReaderTest::deepGroupsShareTheDeepestKeptState()
{
    const int depth = RtfReader::maxGroupDepth + 100;
    // The document group is followed by depth further groups. One closes after x and depth - 1
    // after y, so z is back in the document group. y is still italic because its group and the
    // closed one share a state.
    const QByteArray rtf = "{\\rtf1 " + QByteArray(depth, '{') + "\\i x}y" + QByteArray(depth - 1, '}') + "z}";
    QCOMPARE(readText(rtf), QStringLiteral("[i]xy[]z"));
}

void RtfReaderTest::aHugePictureIsPassedOverInLittleMemory()
{
    QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip ";
    // Reserving the full size avoids growing the buffer by copying, which could raise the peak far
    // above what the input needs and hide the reader's own use.
    rtf.reserve(rtf.size() + 50 * 1024 * 1024 + 16);
    rtf.append(50 * 1024 * 1024, 'f');
    rtf.append("}b}");
    // Taken once the input is filled, so its 50 MiB already count. The 8 MiB allowed below leave
    // no room for a copy of the picture or for its 25 MiB of decoded bytes.
    const long before = peakResidentKilobytes();
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(readText(rtf), QStringLiteral("ab"));
    QVERIFY2(timer.elapsed() < 2000, QByteArray::number(timer.elapsed()).constData());
    QVERIFY2(peakResidentKilobytes() - before < 8 * 1024, QByteArray::number(peakResidentKilobytes() - before).constData());
}

// piecesEach says how many times the piece is repeated in the input.
void RtfReaderTest::readingStopsAtTheBoundOnPieces_data()
{
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<int>("piecesEach");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<int>("paragraphs");
    const int bound = int(RichText::maxPieces);
    // Four times the bound in empty paragraphs took gigabytes before it was bounded.
    QTest::newRow("paragraph marks") << QByteArray("\\par") << 4 * bound << true << bound;
    // Each repetition makes two runs, a bold and a plain one, so the input holds four times the
    // bound. No \par ever completes the paragraph, and the cut result is expected to have none.
    QTest::newRow("runs in one paragraph") << QByteArray("{\\b a}b") << 2 * bound << true << 0;
}

void RtfReaderTest::readingStopsAtTheBoundOnPieces()
{
    QFETCH(QByteArray, piece);
    QFETCH(int, piecesEach);
    QByteArray rtf = "{\\rtf1 ";
    // The count is widened before multiplying, so the product is worked out in qsizetype and not
    // in int.
    rtf.reserve(rtf.size() + piece.size() * qsizetype(piecesEach) + 1);
    for (int i = 0; i < piecesEach; ++i)
        rtf.append(piece);
    rtf.append('}');
    const long before = peakResidentKilobytes();
    const std::optional<RichText::Document> document = read(rtf);
    QVERIFY(document);
    // QTEST compares with the row's column of that name, so the expected values need no QFETCH.
    QTEST(document->cut, "cut");
    QTEST(int(document->paragraphs.size()), "paragraphs");
    QVERIFY2(peakResidentKilobytes() - before < 512 * 1024, QByteArray::number(peakResidentKilobytes() - before).constData());
}

ORVO_TEST_MAIN(RtfReaderTest)
#include "tst_rtfreader.moc"
