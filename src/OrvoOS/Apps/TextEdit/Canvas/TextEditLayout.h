#pragma once

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>

// The layout of a text document shown in the editor, which lays out only what is asked of it: the
// paragraphs in view, the one a cursor moves through, the ones an edit touched. A paragraph not
// laid out yet counts the height its length suggests, so a long text opens and takes an edit in
// time that does not grow with its length.
//
// Each paragraph's height in whole pixels is kept as the document's line count of its block: the
// document keeps those counts in a tree, so the top of any paragraph and the paragraph at any
// height are found without walking the paragraphs before it. A block's user state tells whether
// its lines are for the current width (the layout's generation), only estimated (0) or never
// measured (-1). Main thread.
class TextEditLayout : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    // The document's layout, made and installed the first time it is asked for.
    static TextEditLayout *of(QTextDocument *document);

    qreal width() const { return m_width; }
    // Lines wrap at this width; paragraphs are laid out again as they are next needed.
    void setWidth(qreal width);

    // The whole text's height, estimated where it is not laid out.
    qreal height() const;
    qreal blockTop(const QTextBlock &block) const;
    // The paragraph at this height, laid out; the last one below the text.
    QTextBlock blockAt(qreal y) const;
    // Lays the paragraph out unless its lines are for the current width and text.
    void ensureLaidOut(const QTextBlock &block) const;
    // Lays the paragraph out now: what is shown in it changed outside the text (text composed
    // with an input method).
    void layOutAgain(const QTextBlock &block);
    // The insertion point's rectangle for a position in the text, in the layout's coordinates;
    // shift moves it on through text being composed there.
    QRectF cursorRect(int position, int shift, qreal cursorWidth) const;

    void draw(QPainter *painter, const PaintContext &context) override;
    // Draws the paragraphs in the clip from its top until the budget is spent, at least one;
    // answers where the drawing stopped. Glyphs are drawn slowly the first time in each font.
    qreal drawFor(QPainter *painter, const PaintContext &context, qint64 budgetNs);
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {m_width, height()}; }
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    explicit TextEditLayout(QTextDocument *document);

    void layOut(QTextBlock block) const;
    void estimate(QTextBlock block) const;
    void measureMetrics();
    void sweepFrom(int blockNumber);
    void sweep();

    qreal m_width = 0;
    int m_generation = 1;
    qreal m_charWidth = 8;
    qreal m_lineHeight = 16;
    // Blocks from this number on may still be unmeasured; the sweep estimates them a slice a turn.
    int m_sweepFrom = -1;
    bool m_sweepQueued = false;
};
