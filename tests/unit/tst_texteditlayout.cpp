#include "Apps/TextEdit/Canvas/TextEditLayout.h"

#include "TestMain.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QImage>
#include <QPainter>

namespace {

constexpr qreal kWidth = 300;

QString paragraphs(int count, const QString &each)
{
    QStringList all;
    for (int n = 0; n < count; ++n)
        all << each.arg(n);
    return all.join(u'\n');
}

bool laidOut(const QTextBlock &block)
{
    return block.layout()->lineCount() > 0;
}

// Every paragraph laid out: the height each would have, summed from the top.
QList<int> exactHeights(QTextDocument &text, TextEditLayout &layout)
{
    QList<int> heights;
    for (QTextBlock block = text.firstBlock(); block.isValid(); block = block.next()) {
        layout.ensureLaidOut(block);
        heights << block.lineCount();
    }
    return heights;
}

} // namespace

class TextEditLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A long text is laid out only where it is asked for; the rest counts an estimate, which the
    // sweep puts in over later turns, close to the real height.
    void aLongTextIsLaidOutOnlyWhereAsked()
    {
        QTextDocument text;
        text.setPlainText(paragraphs(20000, QStringLiteral("paragraph %1 with a few words to wrap at times")));
        TextEditLayout *layout = TextEditLayout::of(&text);
        layout->setWidth(kWidth);
        const QTextBlock atTop = layout->blockAt(0);
        QCOMPARE(atTop.blockNumber(), 0);
        QVERIFY(laidOut(atTop));
        QVERIFY(!laidOut(text.findBlockByNumber(10000)));
        // The sweep has estimated every paragraph once the last one is no longer unmeasured.
        QTRY_VERIFY(text.lastBlock().userState() != -1);
        const qreal estimated = layout->height();
        int laid = 0;
        for (QTextBlock block = text.firstBlock(); block.isValid(); block = block.next())
            laid += laidOut(block);
        QVERIFY2(laid < 100, qPrintable(QString::number(laid)));

        const QList<int> heights = exactHeights(text, *layout);
        const qreal exact = std::accumulate(heights.begin(), heights.end(), 0.0);
        QCOMPARE(layout->height(), exact);
        QVERIFY2(std::abs(estimated - exact) < exact * 0.25, qPrintable(QStringLiteral("%1 %2").arg(estimated).arg(exact)));
    }

    // Tops are the heights above, and the paragraph found at a height holds it, before and after
    // an edit that changes one paragraph's height in the middle.
    void topsFollowTheHeightsAbove()
    {
        QTextDocument text;
        text.setPlainText(paragraphs(200, QStringLiteral("line %1")));
        TextEditLayout *layout = TextEditLayout::of(&text);
        layout->setWidth(kWidth);
        for (int round = 0; round < 2; ++round) {
            const QList<int> heights = exactHeights(text, *layout);
            int top = 0;
            for (QTextBlock block = text.firstBlock(); block.isValid(); block = block.next()) {
                QCOMPARE(int(layout->blockTop(block)), top);
                QCOMPARE(layout->blockAt(top + block.lineCount() / 2.0), block);
                top += heights.at(block.blockNumber());
            }
            QCOMPARE(int(layout->height()), top);
            QCOMPARE(layout->blockAt(top + 50), text.lastBlock());
            // The paragraph an edit grew is laid out again when next needed, not drawn as it was.
            QTextCursor(text.findBlockByNumber(100)).insertText(QString(400, u'w'));
            const QTextBlock grown = text.findBlockByNumber(100);
            layout->ensureLaidOut(grown);
            QVERIFY(grown.layout()->lineCount() > 1);
            QVERIFY(grown.lineCount() > heights.at(100));
        }
    }

    // A change across more paragraphs than are estimated at once leaves none of them drawn with
    // the lines it had: each is laid out again, its height following its new format.
    void aWideChangeLaysOutEveryParagraphAgain()
    {
        QTextDocument text;
        text.setPlainText(paragraphs(6000, QStringLiteral("paragraph %1 in a few words")));
        TextEditLayout *layout = TextEditLayout::of(&text);
        layout->setWidth(kWidth);
        const QList<int> before = exactHeights(text, *layout);
        QTextCursor all(&text);
        all.select(QTextCursor::Document);
        QTextCharFormat larger;
        larger.setFontPointSize(36);
        all.mergeCharFormat(larger);

        const QTextBlock late = text.findBlockByNumber(5000);
        QImage page(int(kWidth), 400, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&page);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, layout->blockTop(late), kWidth, 400);
        layout->draw(&painter, context);
        QVERIFY(late.layout()->lineCount() >= 2);
        QVERIFY(late.lineCount() > 2 * before.at(5000));
    }

    // The paragraph's own format places its lines: indents, alignment and spacing.
    void theParagraphFormatPlacesTheLines_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<qreal>("left");
        QTest::addColumn<qreal>("firstLine");
        QTest::addColumn<qreal>("spacing");
        QTest::newRow("plain") << int(Qt::AlignLeft) << 0.0 << 0.0 << 100.0;
        QTest::newRow("indented with a first-line indent") << int(Qt::AlignLeft) << 40.0 << 20.0 << 100.0;
        QTest::newRow("centred") << int(Qt::AlignHCenter) << 0.0 << 0.0 << 100.0;
        QTest::newRow("right") << int(Qt::AlignRight) << 0.0 << 0.0 << 100.0;
        QTest::newRow("one and a half lines") << int(Qt::AlignLeft) << 0.0 << 0.0 << 150.0;
    }
    void theParagraphFormatPlacesTheLines()
    {
        QFETCH(int, alignment);
        QFETCH(qreal, left);
        QFETCH(qreal, firstLine);
        QFETCH(qreal, spacing);
        QTextDocument plain;
        plain.setPlainText(QStringLiteral("short words in a paragraph long enough to wrap over two lines or three"));
        TextEditLayout *plainLayout = TextEditLayout::of(&plain);
        plainLayout->setWidth(kWidth);
        plainLayout->ensureLaidOut(plain.firstBlock());

        QTextDocument text;
        text.setPlainText(plain.toPlainText());
        QTextBlockFormat format;
        format.setAlignment(Qt::Alignment(alignment));
        format.setLeftMargin(left);
        format.setTextIndent(firstLine);
        format.setLineHeight(spacing, QTextBlockFormat::ProportionalHeight);
        QTextCursor(&text).setBlockFormat(format);
        TextEditLayout *layout = TextEditLayout::of(&text);
        layout->setWidth(kWidth);
        const QTextBlock block = text.firstBlock();
        layout->ensureLaidOut(block);
        const QTextLayout *lines = block.layout();
        QVERIFY(lines->lineCount() >= 2);
        const QTextLine first = lines->lineAt(0);
        const QTextLine second = lines->lineAt(1);
        QCOMPARE(first.x(), left + firstLine);
        QCOMPARE(second.x(), left);
        QVERIFY(first.naturalTextWidth() <= kWidth - left - firstLine);
        const qreal gap = kWidth - left - second.naturalTextWidth();
        const qreal startsAt = second.naturalTextRect().left() - left;
        if (alignment == Qt::AlignHCenter)
            QVERIFY(std::abs(startsAt - gap / 2) < 1);
        else if (alignment == Qt::AlignRight)
            QVERIFY(std::abs(startsAt - gap) < 1);
        else
            QCOMPARE(startsAt, 0.0);
        QCOMPARE(second.y() - first.y(), first.height() * spacing / 100);
        const qreal plainHeight = plain.firstBlock().lineCount();
        if (spacing > 100)
            QVERIFY(block.lineCount() > plainHeight * 1.3);
    }

    // A point hit in the text is the position whose insertion point is there, across wrapped lines
    // and paragraphs; a narrower width wraps again where the text is next needed.
    void hitsFindThePositionsDrawnThere()
    {
        QTextDocument text;
        text.setPlainText(paragraphs(5, QStringLiteral("paragraph %1 holds words enough to wrap once at this width")));
        TextEditLayout *layout = TextEditLayout::of(&text);
        for (const qreal width : {kWidth, kWidth / 2}) {
            layout->setWidth(width);
            for (int position = 0; position < text.characterCount() - 1; position += 7) {
                const QRectF at = layout->cursorRect(position, 0, 1);
                QCOMPARE(layout->hitTest(at.center(), Qt::FuzzyHit), position);
            }
            QVERIFY(text.firstBlock().layout()->lineCount() >= (width < kWidth ? 3 : 2));
        }
    }
};

ORVO_TEST_MAIN(TextEditLayoutTest)
#include "tst_texteditlayout.moc"
