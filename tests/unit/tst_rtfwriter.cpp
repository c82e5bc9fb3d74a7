/*
 * Checks RtfWriter in two ways: by the exact bytes it writes, and by reading them back with
 * RtfReader and comparing the documents. The helpers build small documents and split the output
 * after the colour table, so a test can look at the tables or at the paragraphs alone. The last
 * test writes and reads 500 seeded random documents, and compares each with the normalized form of
 * what was written, since RTF can't hold every value exactly.
 */
#include "Model/TextEdit/Rtf/RtfReader.h"
#include "Model/TextEdit/Rtf/RtfWriter.h"

#include "FontCatalogFake.h"
#include "RichTextTesting.h"
#include "TestMain.h"

#include <QRandomGenerator>


using namespace RichText;

namespace {

// Uses the fake catalogue to turn PostScript names back into family and face. Without that, a
// document read back could not equal the one written.
std::optional<Document> read(const QByteArray &data)
{
    return RtfReader::read(data,
                           [](const QString &name) { return FontCatalogFake::installed().fontOfPostScriptName(name); });
}

// Sets just the named traits and leaves the rest of the format at its defaults. A name other than
// b, i, u or s is ignored without complaint.
RunFormat format(std::initializer_list<const char *> traits = {})
{
    RunFormat format;
    for (const char *trait : traits) {
        const QByteArray name(trait);
        format.bold |= name == "b";
        format.italic |= name == "i";
        format.underline |= name == "u";
        format.strike |= name == "s";
    }
    return format;
}

Paragraph paragraph(QList<Run> runs)
{
    Paragraph paragraph;
    paragraph.runs = std::move(runs);
    return paragraph;
}

Document document(QList<Paragraph> paragraphs)
{
    return Document{std::move(paragraphs)};
}

// What follows the colour table: the paragraphs.
QByteArray body(const QByteArray &rtf)
{
    // The search starts at the colour table because the font table also ends in a brace and a line
    // end. The 2 steps over that pair, and the 1 taken off the length drops the brace closing the
    // document.
    const qsizetype start = rtf.indexOf("}\n", rtf.indexOf("{\\colortbl")) + 2;
    return rtf.mid(start, rtf.size() - start - 1);
}

// The header and both tables, up to and including the closing brace of the colour table but
// without the line end after it.
QByteArray tables(const QByteArray &rtf)
{
    return rtf.left(rtf.indexOf("}\n", rtf.indexOf("{\\colortbl")) + 1);
}

// Everything is drawn from the given generator, so a seed always gives the same document. Adding,
// removing or reordering draws changes what each seed stands for. Counts may be zero, which brings
// in empty documents, paragraphs and runs.
Document randomDocument(QRandomGenerator &random)
{
    static const QStringList pieces = {
        QStringLiteral("a"), QStringLiteral("Zq"), QStringLiteral(" "), QStringLiteral("\\"), QStringLiteral("{"),
        QStringLiteral("}"), QStringLiteral(";"), QStringLiteral("?"), QStringLiteral("\t"), QStringLiteral("9"),
        QStringLiteral("-"), QStringLiteral("é"), QStringLiteral("€"), QStringLiteral("あ"), QStringLiteral("😀"),
        QStringLiteral("\u2028"), QStringLiteral("\u00A0"), QStringLiteral("\uFFFD"),
    };
    // Faces with a PostScript name have to match the fake catalogue, because the reader gets their
    // family and face from there. The last two test a bare family and no font at all.
    static const QList<FontCatalogFake::Font> faces = {
        {QStringLiteral("Noto Sans"), QStringLiteral("Regular"), QStringLiteral("NotoSans-Regular")},
        {QStringLiteral("Noto Sans"), QStringLiteral("Bold"), QStringLiteral("NotoSans-Bold")},
        {QStringLiteral("Inter"), QStringLiteral("Semi Bold Italic"), QStringLiteral("Inter-SemiBoldItalic")},
        {QStringLiteral("Times New Roman"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    const auto real = [&random](double low, double high) { return low + random.generateDouble() * (high - low); };
    const auto color = [&random](int alpha) {
        return Rgba{int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)), alpha};
    };
    Document document;
    for (int p = int(random.bounded(6)); p > 0; --p) {
        Paragraph paragraph;
        paragraph.alignment = Alignment(random.bounded(4));
        paragraph.leftIndent = random.bounded(2) ? real(-100, 700) : 0;
        paragraph.rightIndent = random.bounded(2) ? real(0, 300) : 0;
        paragraph.firstLineIndent = random.bounded(2) ? real(-50, 50) : 0;
        for (int t = int(random.bounded(5)); t > 0; --t)
            paragraph.tabStops.append(real(0, 1000));
        paragraph.lineSpacing = random.bounded(2) ? real(0.5, 4) : 1;
        for (int r = int(random.bounded(6)); r > 0; --r) {
            Run run;
            for (int c = int(random.bounded(8)); c > 0; --c)
                run.text += pieces.at(random.bounded(int(pieces.size())));
            const FontCatalogFake::Font &face = faces.at(random.bounded(int(faces.size())));
            run.format.family = face.family;
            run.format.face = face.face;
            run.format.postScriptName = face.postScriptName;
            // Seldom a whole number of half points, so the size read back usually differs from
            // this one. The comparison has to be made with the normalized document.
            run.format.pointSize = real(0.2, 400);
            run.format.bold = random.bounded(2);
            run.format.italic = random.bounded(2);
            run.format.underline = random.bounded(2);
            run.format.strike = random.bounded(2);
            // Text colours are always opaque here. Highlights get an alpha of their own about half
            // the time, which travels in the writer's \orvocb group.
            if (random.bounded(2))
                run.format.color = color(255);
            if (random.bounded(2))
                run.format.highlight = color(random.bounded(2) ? 255 : int(random.bounded(256)));
            paragraph.runs.append(run);
        }
        document.paragraphs.append(paragraph);
    }
    return document;
}

} // namespace

// Lets a Document be a column of test data. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(RichText::Document)

class RtfWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheBody_data();
    void writesTheBody();
    void fontTableNamesPostScriptNamesElseFamilies();
    void aTranslucentHighlightIsBlendedForOthersAndExactForUs();
    void sizesAreKeptToHalfPoints_data();
    void sizesAreKeptToHalfPoints();
    void randomDocumentsSurviveWriteThenRead();
};

void RtfWriterTest::writesTheBody_data()
{
    QTest::addColumn<Document>("document");
    QTest::addColumn<QByteArray>("expected");
    // One paragraph with one run in the default format, for rows that are about the text alone.
    const auto text = [](const QString &text) { return document({paragraph({Run{text, format()}})}); };

    QTest::newRow("nothing") << Document() << QByteArray();
    QTest::newRow("an empty paragraph") << document({Paragraph()}) << QByteArray("\\pard\\par\n");
    QTest::newRow("escaped symbols") << text(QStringLiteral("a\\b{c}")) << QByteArray("\\pard a\\\\b\\{c\\}\\par\n");
    // Numbers above 32767 are written as negative 16-bit values, and the emoji as its two
    // surrogates. The question mark after each is the one fallback character a reader skips by
    // default.
    QTest::newRow("everything past ASCII as \\u with a fallback")
        << text(QStringLiteral("café €😀")) << QByteArray("\\pard caf\\u233? \\u8364?\\u-10179?\\u-8704?\\par\n");
    // Two spaces are needed: a reader takes the first as the end of \tab and the second as text.
    // With one, the space of the run would be lost.
    QTest::newRow("a space after a word is kept beside its delimiter")
        << text(QStringLiteral("\t x")) << QByteArray("\\pard\\tab  x\\par\n");
    QTest::newRow("line breaks")
        << text(QStringLiteral("a\u2028b\nc\rd\u2029e")) << QByteArray("\\pard a\\line b\\line c\\line d\\line e\\par\n");
    QTest::newRow("control characters are dropped") << text(QStringLiteral("a\u0001\u001Fb")) << QByteArray("\\pard ab\\par\n");
    QTest::newRow("only what changes is written")
        << document({paragraph({Run{QStringLiteral("a"), format()}, Run{QStringLiteral("b"), format({"b"})},
                                Run{QStringLiteral("c"), format({"b", "i", "u", "s"})}, Run{QStringLiteral("d"), format()}})})
        << QByteArray("\\pard a\\b b\\i\\ul\\strike c\\b0\\i0\\ulnone\\strike0 d\\par\n");
    // \pard resets the paragraph but not the characters, so bold is still on and \b isn't
    // repeated.
    QTest::newRow("the characters' state goes on into the next paragraph")
        << document({paragraph({Run{QStringLiteral("a"), format({"b"})}}), paragraph({Run{QStringLiteral("b"), format({"b"})}})})
        << QByteArray("\\pard\\b a\\par\n\\pard b\\par\n");
    // The bold of the empty run must not reach the output, where it would have to be switched off
    // again before the a.
    QTest::newRow("an empty run writes nothing")
        << document({paragraph({Run{QString(), format({"b"})}, Run{QStringLiteral("a"), format()}})})
        << QByteArray("\\pard a\\par\n");
    Paragraph formatted = paragraph({Run{QStringLiteral("a"), format()}});
    formatted.alignment = Alignment::Center;
    formatted.leftIndent = 36;
    formatted.rightIndent = 18;
    formatted.firstLineIndent = -9;
    formatted.tabStops = {36, 72.5};
    formatted.lineSpacing = 1.5;
    // Points become twips by a factor of 20, so 72.5 gives 1450 and -9 gives -180. Line spacing
    // counts 240ths of a line, so 1.5 gives 360.
    QTest::newRow("paragraph format")
        << document({formatted}) << QByteArray("\\pard\\tx720\\tx1450\\li720\\ri360\\fi-180\\qc\\sl360\\slmult1 a\\par\n");
    formatted = paragraph({});
    formatted.alignment = Alignment::Justified;
    formatted.lineSpacing = 0;
    QTest::newRow("spacing 0 reads as single") << document({formatted}) << QByteArray("\\pard\\qj\\par\n");
    RunFormat colored = format();
    colored.color = Rgba{255, 0, 0, 255};
    RunFormat highlighted = format();
    highlighted.highlight = Rgba{0, 0, 255, 255};
    // Red is used first and gets index 1, blue gets 2, and index 0 is the automatic colour that
    // ends either of them.
    QTest::newRow("colours by index, automatic as 0")
        << document({paragraph({Run{QStringLiteral("a"), colored}, Run{QStringLiteral("b"), highlighted},
                                Run{QStringLiteral("c"), format()}})})
        << QByteArray("\\pard\\cf1 a\\cf0\\cb2 b\\cb0 c\\par\n");
}

void RtfWriterTest::writesTheBody()
{
    QFETCH(Document, document);
    QFETCH(QByteArray, expected);
    const QByteArray rtf = RtfWriter::write(document);
    // Checked before body() is called, which relies on this layout and on the closing brace at the
    // end.
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
    QVERIFY(rtf.endsWith('}'));
    QCOMPARE(body(rtf), expected);
}

void RtfWriterTest::fontTableNamesPostScriptNamesElseFamilies()
{
    RunFormat installed;
    installed.family = QStringLiteral("Noto Sans");
    installed.face = QStringLiteral("Bold");
    installed.postScriptName = QStringLiteral("NotoSans-Bold");
    RunFormat familyOnly;
    familyOnly.family = QStringLiteral("Times New Roman");
    RunFormat odd;
    odd.family = QStringLiteral("A;B{é}");
    // The first and last runs share a font, so the table must list it once and the last run must
    // go back to \f0.
    const Document written = document({paragraph({Run{QStringLiteral("a"), installed}, Run{QStringLiteral("b"), familyOnly},
                                                   Run{QStringLiteral("c"), RunFormat()}, Run{QStringLiteral("d"), odd},
                                                   Run{QStringLiteral("e"), installed}})});
    const QByteArray rtf = RtfWriter::write(written);
    // The semicolon in the odd name is written as \'3b because a plain one would end the table
    // entry. An empty name still gets an entry, so that run has an index to select.
    QCOMPARE(tables(rtf), QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 NotoSans-Bold;}"
                                     "{\\f1\\fnil\\fcharset0 Times New Roman;}{\\f2\\fnil\\fcharset0 ;}"
                                     "{\\f3\\fnil\\fcharset0 A\\'3bB\\{\\u233?\\};}}\n{\\colortbl;}"));
    // No \f0 comes before the a, as \deff0 already makes that font the current one.
    QCOMPARE(body(rtf), QByteArray("\\pard a\\f1 b\\f2 c\\f3 d\\f0 e\\par\n"));
    QCOMPARE(read(rtf), written);
}

// Other readers see the highlight as it looks over white; ours reads the exact colour and alpha.
void RtfWriterTest::aTranslucentHighlightIsBlendedForOthersAndExactForUs()
{
    RunFormat translucent;
    translucent.highlight = Rgba{255, 0, 0, 115};
    const Document written = document({paragraph({Run{QStringLiteral("a"), translucent}})});
    const QByteArray rtf = RtfWriter::write(written);
    // Red at alpha 115 over white gives 255 - 115 = 140 for green and blue. This blend is entry 1,
    // used by \cb1, and the exact red is entry 2, used by \orvocb2.
    QCOMPARE(tables(rtf).mid(tables(rtf).indexOf("{\\colortbl")),
             QByteArray("{\\colortbl;\\red255\\green140\\blue140;\\red255\\green0\\blue0;}"));
    QCOMPARE(body(rtf), QByteArray("\\pard\\cb1{\\*\\orvocb2\\orvocbalpha115}a\\par\n"));
    QCOMPARE(read(rtf), written);

    // Taking the group out shows what a reader that skips unknown starred groups would get: the
    // blend, 140 being hex 8c.
    QByteArray withoutOurGroup = rtf;
    withoutOurGroup.replace("{\\*\\orvocb2\\orvocbalpha115}", "");
    QCOMPARE(describe(*read(withoutOurGroup)), QStringLiteral("[bg=#ff8c8c]a"));
}

void RtfWriterTest::sizesAreKeptToHalfPoints_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<double>("readBack");
    QTest::newRow("a half point") << 12.5 << QByteArray("\\fs25") << 12.5;
    // 12.2 points are 24.4 half points, which round to 24. That is the default size of 12 points,
    // so no \fs is written at all.
    QTest::newRow("rounded down") << 12.2 << QByteArray("") << 12.0;
    QTest::newRow("rounded up") << 12.3 << QByteArray("\\fs25") << 12.5;
    // 0.2 half points would round to 0, which the reader ignores as a size, so the least value
    // written is 1.
    QTest::newRow("below half a point") << 0.1 << QByteArray("\\fs1") << 0.5;
    QTest::newRow("past the largest") << 5000.0 << QByteArray("\\fs3276") << 1638.0;
}

void RtfWriterTest::sizesAreKeptToHalfPoints()
{
    QFETCH(double, size);
    QFETCH(QByteArray, word);
    QFETCH(double, readBack);
    RunFormat sized;
    sized.pointSize = size;
    const QByteArray rtf = RtfWriter::write(document({paragraph({Run{QStringLiteral("a"), sized}})}));
    QCOMPARE(body(rtf), "\\pard" + word + " a\\par\n");
    QCOMPARE(read(rtf)->paragraphs.first().runs.first().format.pointSize, readBack);
}

void RtfWriterTest::randomDocumentsSurviveWriteThenRead()
{
    for (quint32 seed = 1; seed <= 500; ++seed) {
        QRandomGenerator random(seed);
        const Document written = randomDocument(random);
        const QByteArray rtf = RtfWriter::write(written);
        const std::optional<Document> back = read(rtf);
        QVERIFY(back);
        // Holds the values as they should come back, after what the format can't carry has been
        // adjusted.
        const Document expected = normalized(written);
        // The documents are compared directly first, so the seed and the RTF are printed just for
        // a failure. Of the two checks inside, the first gives a readable difference, and the
        // second still fails if describe() shows none.
        if (*back != expected) {
            qInfo().noquote() << "seed" << seed << "\n" << rtf;
            QCOMPARE(describe(*back), describe(expected));
            QCOMPARE(*back, expected);
        }
    }
}

ORVO_TEST_MAIN(RtfWriterTest)
#include "tst_rtfwriter.moc"
