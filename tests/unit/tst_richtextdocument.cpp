/*
 * Tests the path between three forms of a rich document: RTF bytes, a Document value made of
 * paragraphs and runs, and the QTextDocument being edited. RtfReader turns bytes into a Document,
 * build() fills a QTextDocument from it, extract() takes the content back with the help of a font
 * catalogue, and RtfWriter produces bytes again. build() and extract() need the same
 * pixels-per-point scale, or lengths come back changed.
 */
#include "Model/TextEdit/RichTextDocument.h"
#include "Model/TextEdit/Rtf/RtfReader.h"
#include "Model/TextEdit/Rtf/RtfWriter.h"
#include "Platform/Fonts/SystemFontCatalog.h"

#include "FontCatalogFake.h"
#include "RichTextTesting.h"
#include "TestMain.h"

#include <QTextBlock>
#include <QTextDocument>

using namespace RichText;

namespace {

// Fills in the three font names and leaves the other fields at their defaults, so a caller sets
// just what differs.
RunFormat face(const char *family, const char *face, const char *postScriptName)
{
    RunFormat format;
    format.family = QString::fromUtf8(family);
    format.face = QString::fromUtf8(face);
    format.postScriptName = QString::fromUtf8(postScriptName);
    return format;
}

// Every field away from its default somewhere, in a scale whose sums are exact.
Document everyField()
{
    RunFormat bold = face("Noto Sans", "Bold", "NotoSans-Bold");
    bold.bold = true;
    bold.pointSize = 14.5;
    bold.color = Rgba{10, 20, 30, 255};
    RunFormat italic = face("Inter", "Italic", "Inter-Italic");
    italic.italic = true;
    italic.underline = true;
    italic.strike = true;
    italic.highlight = Rgba{255, 255, 0, 115};
    RunFormat regular = face("Noto Sans", "Regular", "NotoSans-Regular");
    // Stands for a family the catalogue lacks: its empty face and PostScript name have to come
    // back empty.
    RunFormat notInstalled = face("Helvetica", "", "");

    Paragraph first;
    first.alignment = Alignment::Center;
    first.leftIndent = 36;
    first.rightIndent = 18;
    // Negative, so the first line starts 9 points to the left of the others.
    first.firstLineIndent = -9;
    first.tabStops = {36, 72.5};
    first.lineSpacing = 1.5;
    // U+2028 breaks the line without ending the paragraph, so the text around it stays in one run
    // and one block.
    first.runs = {Run{QStringLiteral("Bold "), bold}, Run{QStringLiteral("italic\u2028line"), italic},
                  Run{QStringLiteral("\tplain"), regular}};
    // Has no runs, to show that paragraph settings survive without text to carry them.
    Paragraph empty;
    empty.alignment = Alignment::Right;
    Paragraph last;
    last.alignment = Alignment::Justified;
    last.lineSpacing = 2;
    last.runs = {Run{QStringLiteral("elsewhere"), notInstalled}};
    return Document{{first, empty, last}};
}

} // namespace

class RichTextDocumentTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildThenExtractGivesTheDocumentBack();
    void buildScalesPointsToPixels();
    void aRunWithoutAFamilyIsInTheDefaultFont();
    void buildingStartsTheHistory();
    void rtfThroughTheEditorAndBack();
    void aTableIsSavedWithItsCellsApart();
};

void RichTextDocumentTest::buildThenExtractGivesTheDocumentBack()
{
    QTextDocument document;
    RichTextDocument::build(document, everyField(), 2);
    QCOMPARE(document.blockCount(), 3);
    const Document back = RichTextDocument::extract(document, FontCatalogFake::installed(), 2);
    // The text form is compared first, since its failure message shows what differs; the equality
    // below is the full check.
    QCOMPARE(describe(back), describe(everyField()));
    QCOMPARE(back, everyField());
}

// A Document holds lengths in points, a block format in pixels: at scale 2, 36 becomes 72, -9
// becomes -18 and 72.5 becomes 145. Line spacing is a factor and turns into a percentage, 1.5 into
// 150, whatever the scale.
void RichTextDocumentTest::buildScalesPointsToPixels()
{
    QTextDocument document;
    RichTextDocument::build(document, everyField(), 2);
    const QTextBlockFormat block = document.begin().blockFormat();
    QCOMPARE(block.leftMargin(), 72.0);
    QCOMPARE(block.rightMargin(), 36.0);
    QCOMPARE(block.textIndent(), -18.0);
    QCOMPARE(block.tabPositions().size(), 2);
    QCOMPARE(block.tabPositions().at(1).position, 145.0);
    QCOMPARE(block.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    QCOMPARE(block.lineHeight(), 150.0);
    // The empty paragraph has the default spacing, which is expressed as SingleHeight rather than
    // as 100 percent.
    QCOMPARE(document.begin().next().blockFormat().lineHeightType(), int(QTextBlockFormat::SingleHeight));

    const QTextCharFormat chars = document.begin().begin().fragment().charFormat();
    QCOMPARE(chars.fontFamilies().toStringList(), QStringList{QStringLiteral("Noto Sans")});
    QCOMPARE(chars.fontStyleName().toString(), QStringLiteral("Bold"));
    QCOMPARE(chars.fontWeight(), int(QFont::Bold));
    // Font sizes stay in points, so the scale does not double 14.5.
    QCOMPARE(chars.fontPointSize(), 14.5);
}

void RichTextDocumentTest::aRunWithoutAFamilyIsInTheDefaultFont()
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Inter"), 11));
    RunFormat unnamed;
    unnamed.pointSize = 13;
    RichTextDocument::build(document, Document{{Paragraph{Alignment::Left, 0, 0, 0, {}, 1, {Run{QStringLiteral("x"), unnamed}}}}}, 1);
    // build() leaves the family unset so that the run follows the default font. extract() then has
    // to name that font, because a Document carries no default of its own. The size comes from the
    // run, 13, not from the default's 11.
    QVERIFY(!document.begin().begin().fragment().charFormat().hasProperty(QTextFormat::FontFamilies));
    const Run run
        = RichTextDocument::extract(document, FontCatalogFake::installed(), 1).paragraphs.first().runs.first();
    QCOMPARE(run.format.family, QStringLiteral("Inter"));
    QCOMPARE(run.format.pointSize, 13.0);
}

// Filling the document must not be undoable: build() drops the earlier history and leaves no step
// of its own, yet undo stays switched on for later edits.
void RichTextDocumentTest::buildingStartsTheHistory()
{
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("before"));
    QVERIFY(document.isUndoAvailable());
    RichTextDocument::build(document, everyField(), 1);
    QVERIFY(!document.isUndoAvailable());
    QVERIFY(document.isUndoRedoEnabled());
    QTextCursor(&document).insertText(QStringLiteral("typed"));
    // Takes back the typed word and nothing more, so the built text remains.
    document.undo();
    QCOMPARE(document.begin().text(), QStringLiteral("Bold italic\u2028line\tplain"));
}

// A file naming an installed face, a face not installed and a family, read, shown, taken back and
// written: the second reading equals the first, with the installed face named by PostScript name.
void RichTextDocumentTest::rtfThroughTheEditorAndBack()
{
    const SystemFontCatalog catalog;
    // Holds the catalogue by reference, so it must not be used after catalog is gone.
    const auto lookup = [&catalog](const QString &name) { return catalog.fontOfPostScriptName(name); };
    // Indents in RTF are in twentieths of a point, so 720 is read as 36. One space after a control
    // word merely ends it, so of the two spaces before "oblique" the second is text.
    const QByteArray file = R"({\rtf1\ansi{\fonttbl{\f0\fnil NotoSans-Bold;}{\f1\fnil Helvetica-Oblique;}{\f2\froman Times New Roman;}})"
                            R"(\pard\qc\li720 \b bold\f1\b0\i  oblique\f2\i0  roman\par})";
    const std::optional<Document> first = RtfReader::read(file, lookup);
    QVERIFY(first);
    // NotoSans-Bold is found through lookup and gets family, face and PostScript name;
    // Helvetica-Oblique is not found and ends up with just the family.
    QCOMPARE(describe(*first), QStringLiteral("{center li=36} [Noto Sans/Bold ps=NotoSans-Bold b]bold[Helvetica i] oblique"
                                              "[Times New Roman] roman"));

    QTextDocument document;
    RichTextDocument::build(document, *first, RichTextDocument::pixelsPerPoint());
    const QByteArray written = RtfWriter::write(RichTextDocument::extract(document, catalog, RichTextDocument::pixelsPerPoint()));
    QVERIFY(written.contains("{\\f0\\fnil\\fcharset0 NotoSans-Bold;}"));
    const std::optional<Document> second = RtfReader::read(written, lookup);
    QVERIFY(second);
    QCOMPARE(describe(*second), describe(*first));
}

// A word processor's table: its cells reach the editor and the saved file apart, not as "foobar11".
void RichTextDocumentTest::aTableIsSavedWithItsCellsApart()
{
    // The first row repeats its definition in a group that holds the row end, while the second
    // ends its row directly. Both have to give one line with a tab between the cells.
    const QByteArray file = R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})"
                            R"({\trowd\trgaph108\cellx4000\cellx8000\pard\plain\intbl\f0\fs24 foo\cell bar\cell)"
                            R"(\pard\plain\intbl{\trowd\trgaph108\cellx4000\cellx8000\row}})"
                            R"({\trowd\trgaph108\cellx4000\cellx8000\pard\plain\intbl 1\cell 1\cell\row})"
                            R"(\pard\plain after\par})";
    const std::optional<Document> read = RtfReader::read(file, {});
    QVERIFY(read);
    QTextDocument document;
    RichTextDocument::build(document, *read, RichTextDocument::pixelsPerPoint());
    QCOMPARE(document.toPlainText(), QStringLiteral("foo\tbar\n1\t1\nafter"));

    const QByteArray written
        = RtfWriter::write(RichTextDocument::extract(document, FontCatalogFake::installed(), RichTextDocument::pixelsPerPoint()));
    const std::optional<Document> again = RtfReader::read(written, {});
    QVERIFY(again);
    QTextDocument reopened;
    RichTextDocument::build(reopened, *again, RichTextDocument::pixelsPerPoint());
    // Compared with the first opening, so a cell boundary lost on the way through the writer would
    // show up here.
    QCOMPARE(reopened.toPlainText(), document.toPlainText());
}

ORVO_TEST_MAIN(RichTextDocumentTest)
#include "tst_richtextdocument.moc"
