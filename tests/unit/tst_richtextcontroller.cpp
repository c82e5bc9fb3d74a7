/*
 * Exercises character and paragraph commands by selecting a range, calling the controller and
 * reading the result from two sides: the QTextDocument itself and model.format(), the format
 * reported for the selection. With a range selected the commands edit the text; at an insertion
 * point a character command sets the format of what is typed next. List markers are ordinary
 * characters in the text, so the list tests compare whole paragraphs. Where it matters whether a
 * command touched the document at all, the tests compare its revision before and after.
 */
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextContent.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"

#include "FontCatalogFake.h"
#include "HostFileSystemFake.h"
#include "ManualClock.h"
#include "SystemParts.h"
#include "TestMain.h"
#include "TextEditTesting.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// One rich document with its controller, over the document's own text.
struct Formatting
{
    explicit Formatting(const QString &text = {}, const FontCatalog &fonts = FontCatalogFake::installed())
        : parts(clock)
        , model({disk, codec, fonts, parts.confirm, parts.defaults, clock, [](FolderPickerRequest) {}, QUrl(), [] {}, QString()})
    {
        model.newDocument();
        document = model.current();
        // As in an editor: a document tells which characters changed only once it is laid out.
        document->text()->documentLayout();
        QTextCursor(document->text()).insertText(text);
        controller = model.controller(document);
    }

    QTextDocument &text() const { return *document->text(); }
    // Format of the character at the given position, counted from 0. QTextCursor::charFormat()
    // describes the character before the cursor, hence the + 1: formatAt(0) puts the cursor at 1
    // and reads the first character. The position must be below the length of the text.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(document->text());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }
    // toPlainText() turns paragraph separators into newlines, so one entry is one paragraph; an
    // empty document gives a single empty string.
    QStringList paragraphs() const { return text().toPlainText().split(QLatin1Char('\n')); }
    void select(int from, int to) { controller->select(from, to); }

    // Members are initialized in declaration order, and the model's initializer uses clock, parts,
    // disk and codec, so it has to stay below them. It is also destroyed before them.
    ManualClock clock;
    SystemParts parts;
    HostFileSystemFake disk;
    PlainRichCodec codec;
    TextEditModel model;
    // Both pointers are obtained from the model in the constructor and are not deleted here.
    TextDocument *document = nullptr;
    RichTextController *controller = nullptr;
};

} // namespace

class RichTextControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Bold adds the trait to each run and keeps each run's family and size.
    void boldAcrossMixedFonts()
    {
        Formatting f(QStringLiteral("serif sans"));
        QTextCharFormat serif;
        serif.setFontFamilies({QStringLiteral("Noto Serif")});
        serif.setFontPointSize(20);
        // Characters 0 to 4, the word "serif", become a run with its own family and size; " sans"
        // stays as it was inserted, without a family.
        QTextCursor cursor(&f.text());
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(serif);
        f.select(0, 10);
        const qint64 before = f.document->revision();
        f.controller->toggle(RichTextController::Trait::bold, true);
        QVERIFY(f.document->revision() > before);
        QCOMPARE(f.formatAt(0).fontWeight(), int(QFont::Bold));
        QCOMPARE(f.formatAt(0).fontFamilies().toStringList(), QStringList{QStringLiteral("Noto Serif")});
        QCOMPARE(f.formatAt(0).fontPointSize(), 20.0);
        QCOMPARE(f.formatAt(7).fontWeight(), int(QFont::Bold));
        // The second run had no family, and bold must not write one in, or the run would stop
        // following the default font.
        QVERIFY(!f.formatAt(7).hasProperty(QTextFormat::FontFamilies));
        QVERIFY(f.model.format().bold);
    }

    // Sizes are clamped to the range from 4 to 288 points: 500 comes down to 288, and 3, one step
    // below the minimum, goes back up to 4.
    void sizesStayWithinLimits_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("size");
        QTest::newRow("2 gives 4") << 2.0 << 4.0;
        QTest::newRow("500 gives 288") << 500.0 << 288.0;
        QTest::newRow("13 stays") << 13.0 << 13.0;
        QTest::newRow("smaller at 4 stays 4") << 3.0 << 4.0;
    }
    void sizesStayWithinLimits()
    {
        QFETCH(double, asked);
        Formatting f(QStringLiteral("text"));
        f.select(0, 4);
        f.controller->setSize(asked);
        // QTEST compares with the column of that name in the data row, so the text and the
        // reported format are held to the same clamped value.
        QTEST(f.formatAt(1).fontPointSize(), "size");
        QTEST(f.model.format().size, "size");
    }

    // At an insertion point a command changes what is typed next, not the document.
    void anInsertionPointTakesATypingFormat()
    {
        Formatting f(QStringLiteral("plain "));
        f.select(6, 6);
        const qint64 before = f.document->revision();
        f.controller->toggle(RichTextController::Trait::bold, true);
        // An unchanged revision shows that the bold is kept outside the text until something is
        // typed.
        QCOMPARE(f.document->revision(), before);
        QVERIFY(f.model.format().bold);
        QTextCursor cursor(&f.text());
        cursor.setPosition(6);
        cursor.insertText(QStringLiteral("b"));
        f.select(7, 7);
        // The typed character may get its format after insertText() has returned, so this
        // processes events until the value matches or the time runs out. The new "b" is character
        // 6, right behind the six of "plain ".
        QTRY_COMPARE(f.formatAt(6).fontWeight(), int(QFont::Bold));
        QCOMPARE(f.formatAt(0).fontWeight(), int(QFont::Normal));
        // Moving away forgets it.
        f.select(2, 2);
        QVERIFY(!f.model.format().bold);
    }

    // Removal has to take the underline and highlight properties out of the character format, not
    // set them to a value meaning none, which hasProperty() would still find. An invalid QColor is
    // the request to clear the highlight.
    void removingStylesRemovesThem()
    {
        Formatting f(QStringLiteral("text"));
        f.select(0, 4);
        f.controller->setUnderline(true);
        f.controller->setStrike(true);
        f.controller->setHighlight(QColor(255, 0, 0, 115));
        QVERIFY(f.model.format().underline && f.model.format().strike);
        f.controller->setUnderline(false);
        f.controller->setStrike(false);
        f.controller->setHighlight(QColor());
        QVERIFY(!f.formatAt(0).hasProperty(QTextFormat::TextUnderlineStyle));
        QVERIFY(!f.formatAt(0).fontStrikeOut());
        QVERIFY(!f.formatAt(0).hasProperty(QTextFormat::BackgroundBrush));
        QVERIFY(!f.model.format().underline && !f.model.format().strike);
    }

    void alignmentAndSpacingCoverWholeParagraphs()
    {
        Formatting f(QStringLiteral("one\ntwo\nthree"));
        // "two" covers positions 4 to 6, so this selects just its "w"; paragraph commands still
        // apply to the whole block.
        f.select(5, 6);
        f.controller->align(TextFormat::Alignment::center);
        f.controller->setLineSpacing(1.15);
        // alignment() can also carry vertical flags, which the mask keeps out of the comparison.
        QCOMPARE(f.text().findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                 Qt::Alignment(Qt::AlignHCenter));
        QVERIFY((f.text().findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter) == 0);
        QCOMPARE(f.model.format().alignment, TextFormat::Alignment::center);
        QCOMPARE(f.model.format().lineSpacing, 1.15);
    }

    // The kinds of a row are applied one after another to the same text, so a later kind has to
    // replace the markers of the earlier one, not put its own in front of them.
    void lists_data()
    {
        QTest::addColumn<QList<RichTextController::ListKind>>("kinds");
        QTest::addColumn<QStringList>("paragraphs");
        using Kind = RichTextController::ListKind;
        QTest::newRow("numbered") << QList<Kind>{Kind::numbers} << QStringList{"1.\tone", "2.\ttwo", "3.\tthree"};
        QTest::newRow("numbered then bulleted")
            << QList<Kind>{Kind::numbers, Kind::bullets} << QStringList{"•\tone", "•\ttwo", "•\tthree"};
        QTest::newRow("then plain") << QList<Kind>{Kind::numbers, Kind::bullets, Kind::none}
                                    << QStringList{"one", "two", "three"};
    }
    void lists()
    {
        QFETCH(QList<RichTextController::ListKind>, kinds);
        Formatting f(QStringLiteral("one\ntwo\nthree"));
        for (RichTextController::ListKind kind : kinds) {
            // Measured again for each kind, since markers change the length: the 13 characters
            // become 22 with three numbers of three characters. characterCount() includes the
            // closing paragraph separator, which a selection cannot cover, hence the - 1.
            f.select(0, f.text().characterCount() - 1);
            f.controller->setList(kind);
        }
        QTEST(f.paragraphs(), "paragraphs");
    }

    // insertNewline() returns whether it dealt with the key. True means it continued or ended the
    // list; false means it changed nothing and the caller has to insert the break. Numbering goes
    // on from the current item, so 3 is followed by 4 even without a 1 and 2 above it.
    void returnInAList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("paragraphs");
        QTest::newRow("continues the numbers") << "3.\ttext" << true << QStringList{"3.\ttext", "4.\t"};
        QTest::newRow("continues the bullets") << "•\ttext" << true << QStringList{"•\ttext", "•\t"};
        QTest::newRow("an empty item ends the list") << "2.\t" << true << QStringList{""};
        QTest::newRow("an ordinary paragraph is the editor's") << "text" << false << QStringList{"text"};
    }
    void returnInAList()
    {
        QFETCH(QString, text);
        Formatting f(text);
        const int end = f.text().characterCount() - 1;
        f.select(end, end);
        QTEST(f.controller->insertNewline(), "handled");
        QTEST(f.paragraphs(), "paragraphs");
    }

    void faceNeedsAFaceOfTheFamily()
    {
        Formatting f(QStringLiteral("text"));
        f.select(0, 4);
        const qint64 before = f.document->revision();
        // A face the family does not have leaves the document alone, rather than applying the
        // family without the face.
        f.controller->setFace(QStringLiteral("No Such Face"), QStringLiteral("Noto Sans"));
        QCOMPARE(f.document->revision(), before);
        // One call sets the family and the trait that the face stands for, so bold is reported
        // without a toggle.
        f.controller->setFace(QStringLiteral("Bold"), QStringLiteral("Noto Sans"));
        QCOMPARE(f.model.format().family, QStringLiteral("Noto Sans"));
        QVERIFY(f.model.format().bold);
    }

    // The face shown is the one the catalogue lists, for a family the host does not have too.
    void faceShownIsTheCataloguesFace()
    {
        // Declared before the Formatting that uses it, so that it is destroyed after it.
        const FontCatalogFake fonts({
            {QStringLiteral("Tourmaline Sans"), QStringLiteral("Regular"), QStringLiteral("TourmalineSans-Regular")},
            {QStringLiteral("Tourmaline Sans"), QStringLiteral("Italic"), QStringLiteral("TourmalineSans-Italic")},
        });
        Formatting f(QStringLiteral("text"), fonts);
        f.select(0, 4);
        f.controller->setFace(QStringLiteral("Italic"), QStringLiteral("Tourmaline Sans"));
        QCOMPARE(f.model.format().family, QStringLiteral("Tourmaline Sans"));
        QCOMPARE(f.model.format().face, QStringLiteral("Italic"));
    }
};

ORVO_TEST_MAIN(RichTextControllerTest)
#include "tst_richtextcontroller.moc"
