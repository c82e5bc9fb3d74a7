/*
 * Checks that copying a document slice by slice ends in the same result as copying it at once.
 * Each rich case builds a source through a cursor, copies it into one target as a single fragment
 * and into another through repeated `step` calls, then compares the HTML and the number of lists.
 * A plain-text case compares the text and the paragraph count instead. The last test needs no
 * document: it feeds `nextSlice` a slice size and a time and checks the size it proposes.
 */
#include "Model/TextEdit/TextDocumentFill.h"

#include "TestMain.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <functional>

namespace {

using TextDocumentFillBuild = std::function<void(QTextCursor &)>;

// The builder gets a cursor at the start of an empty document and writes everything through it.
// The result is a shared pointer because `TextDocumentFill` is constructed from one.
QSharedPointer<QTextDocument> textDocumentFillSource(const TextDocumentFillBuild &build)
{
    QSharedPointer<QTextDocument> source(new QTextDocument);
    source->setUndoRedoEnabled(false);
    QTextCursor cursor(source.get());
    build(cursor);
    return source;
}

// The formats repeat at different periods (3, 2, 5 and 4), so neighbouring paragraphs differ in
// more than one respect. `insertBlock` applies its format to the block it opens, so the alignment
// and margin of round n land on the paragraph after it, and the last round leaves an empty
// formatted paragraph behind.
void textDocumentFillParagraphs(QTextCursor &cursor, int count, const QString &word)
{
    for (int n = 0; n < count; ++n) {
        QTextCharFormat run;
        run.setFontWeight(n % 3 == 0 ? QFont::Bold : QFont::Normal);
        run.setFontItalic(n % 2 == 1);
        run.setFontPointSize(10 + n % 5);
        cursor.insertText(word + QString::number(n) + u' ', run);
        QTextCharFormat other;
        // The remainder keeps red within 0 to 255: n = 37 gives 259, which becomes 3.
        other.setForeground(QColor(n * 7 % 256, 40, 120));
        cursor.insertText(QStringLiteral("and more "), other);
        QTextBlockFormat paragraph;
        paragraph.setAlignment(n % 4 == 0 ? Qt::AlignRight : Qt::AlignLeft);
        paragraph.setLeftMargin(n % 3 * 12);
        cursor.insertBlock(paragraph);
    }
}

// What one fragment of the whole document copies into an editor.
void textDocumentFillWhole(const QTextDocument &source, QTextDocument &target)
{
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    cursor.insertFragment(QTextDocumentFragment(&source));
    const QTextBlock first = source.firstBlock();
    // Insertion leaves the cursor behind the copied text, so it has to return to 0; otherwise the
    // first paragraph's formats would land on the last one.
    cursor.setPosition(0);
    cursor.setBlockFormat(first.blockFormat());
    cursor.setBlockCharFormat(first.charFormat());
    cursor.endEditBlock();
}

// Lists in the order of their first items, each counted once however many paragraphs belong to it.
// The pointers belong to the document and must not outlive it.
QList<QTextList *> textDocumentFillLists(const QTextDocument &document)
{
    QList<QTextList *> lists;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        if (block.textList() && !lists.contains(block.textList()))
            lists.append(block.textList());
    }
    return lists;
}

} // namespace

// Lets the builder travel through a test data column, which stores values by metatype. It has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TextDocumentFillBuild)

class TextDocumentFillTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slicesCopyWhatTheWholeCopies_data()
    {
        QTest::addColumn<TextDocumentFillBuild>("build");
        QTest::addColumn<int>("characters");
        // Forty paragraphs come to about 790 characters, so a size of 100 covers only a part and
        // 1000000 covers them all.
        const TextDocumentFillBuild mixed = [](QTextCursor &cursor) { textDocumentFillParagraphs(cursor, 40, "harbour"); };
        QTest::newRow("mixed runs, a paragraph a slice") << mixed << 1;
        QTest::newRow("mixed runs, a few paragraphs a slice") << mixed << 100;
        QTest::newRow("mixed runs in one slice") << mixed << 1000000;
        QTest::newRow("empty first paragraph with a format of its own") << TextDocumentFillBuild([](QTextCursor &cursor) {
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.setBlockFormat(centred);
            cursor.insertBlock(QTextBlockFormat());
            textDocumentFillParagraphs(cursor, 6, "quay");
        }) << 1;
        QTest::newRow("a list across slice ends") << TextDocumentFillBuild([](QTextCursor &cursor) {
            textDocumentFillParagraphs(cursor, 3, "before");
            cursor.insertList(QTextListFormat::ListDecimal);
            for (int n = 0; n < 5; ++n) {
                cursor.insertText(QStringLiteral("item %1").arg(n));
                cursor.insertBlock();
            }
            // A plain format replaces the one tying this block to the list. Without it the first
            // paragraph of "after" would become a sixth item.
            cursor.setBlockFormat(QTextBlockFormat());
            textDocumentFillParagraphs(cursor, 3, "after");
        }) << 1;
        QTest::newRow("a table between paragraphs") << TextDocumentFillBuild([](QTextCursor &cursor) {
            textDocumentFillParagraphs(cursor, 3, "before");
            QTextTable *table = cursor.insertTable(3, 2);
            // Row and column come from one counter: cell 3 is row 1, column 1.
            for (int cell = 0; cell < 6; ++cell)
                table->cellAt(cell / 2, cell % 2).firstCursorPosition().insertText(QStringLiteral("cell %1").arg(cell));
            // `insertTable` leaves the cursor in the first cell, so it must move out before the
            // following paragraphs are written.
            cursor.movePosition(QTextCursor::End);
            textDocumentFillParagraphs(cursor, 3, "after");
        }) << 1;
    }

    void slicesCopyWhatTheWholeCopies()
    {
        QFETCH(TextDocumentFillBuild, build);
        QFETCH(int, characters);
        const QSharedPointer<QTextDocument> source = textDocumentFillSource(build);
        QTextDocument whole;
        textDocumentFillWhole(*source, whole);
        QTextDocument sliced;
        // Text already in the target must be gone afterwards, or the HTML would differ.
        QTextCursor(&sliced).insertText(QStringLiteral("what the editor held before"));
        TextDocumentFill fill(source, sliced, true);
        // Starts at 1 because the call that returns true ends the loop uncounted.
        int steps = 1;
        while (!fill.step(characters))
            ++steps;
        QVERIFY(fill.done());
        QCOMPARE(sliced.toHtml(), whole.toHtml());
        QCOMPARE(textDocumentFillLists(sliced).size(), textDocumentFillLists(whole).size());
        // A fill that copied everything in one call would pass the comparisons above, so the
        // smallest size must also take several calls.
        if (characters == 1)
            QVERIFY(steps > 3);
    }

    // Plain text arrives as toPlainText reads it: line separators break paragraphs and no-break
    // spaces are blanks, as the whole copy always had them.
    void plainSlicesReadAsThePlainText()
    {
        QSharedPointer<QTextDocument> source(new QTextDocument);
        source->setPlainText(QStringLiteral("first\u00a0line\nsecond\u2028half\n\nlast"));
        QTextDocument sliced;
        TextDocumentFill fill(source, sliced, false);
        while (!fill.step(1)) {
        }
        QCOMPARE(sliced.toPlainText(), source->toPlainText());
        // The source has four blocks; the line separator splits "second" from "half", and the
        // empty paragraph counts too, which makes five.
        QCOMPARE(sliced.blockCount(), 5);
    }

    // The expected sizes scale by target time over time taken, with a target of 6 ms: 32768 at 12
    // ms gives 16384. At 0.1 ms the ratio is 60, so the fourfold cap decides and gives 131072; a
    // time of zero must reach the same cap.
    void theNextSliceAimsAtItsTime_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<double>("tookMs");
        QTest::addColumn<int>("next");
        QTest::newRow("twice too slow halves") << 32768 << 12.0 << 16384;
        QTest::newRow("on time stays") << 32768 << 6.0 << 32768;
        QTest::newRow("fast grows at most four times") << 32768 << 0.1 << 131072;
        QTest::newRow("unmeasurably fast grows four times") << 32768 << 0.0 << 131072;
        QTest::newRow("never under the smallest") << TextDocumentFill::kSmallestSlice << 600.0
                                                  << TextDocumentFill::kSmallestSlice;
        QTest::newRow("never over the largest") << TextDocumentFill::kLargestSlice << 1.0
                                                << TextDocumentFill::kLargestSlice;
    }
    void theNextSliceAimsAtItsTime()
    {
        QFETCH(int, characters);
        QFETCH(double, tookMs);
        QFETCH(int, next);
        QCOMPARE(TextDocumentFill::nextSlice(characters, tookMs, 6), next);
    }
};

ORVO_TEST_MAIN(TextDocumentFillTest)
#include "tst_textdocumentfill.moc"
