/*
 * Lays out a document's paragraphs only when drawing, hit testing or a cursor needs them, and
 * keeps every other paragraph at an estimated or earlier height. A new width raises the
 * generation, which makes finished lines stale without touching a block; an edit marks just the
 * changed blocks. Both leave the work to ensureLaidOut, which the drawing and measuring methods
 * call before they read lines. Paragraphs never measured get a quick estimate, at once for short
 * changes and otherwise in a queued sweep that runs in slices between other events.
 */
#include "Apps/TextEdit/Canvas/TextEditLayout.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>
#include <limits>

namespace {

// User states below the first generation. The generation starts at 1 and only rises, so a finished
// paragraph's stamp cannot be mistaken for either; -1 is also what Qt gives a new block.
constexpr int kNeverMeasured = -1;
constexpr int kEstimated = 0;
// Paragraphs of a change estimated at once; the rest of a long one is estimated over later turns.
constexpr int kEstimatedAtOnce = 2048;
constexpr qint64 kSweepSliceMs = 4;

// Turns a paragraph's alignment into the side its lines go to. Left and right mean leading and
// trailing unless AlignAbsolute is set, so a right-to-left paragraph with no alignment of its own
// ends up at the right.
Qt::Alignment visualAlignment(Qt::LayoutDirection direction, Qt::Alignment alignment)
{
    Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == 0)
        horizontal = Qt::AlignLeading;
    if (horizontal & Qt::AlignAbsolute)
        return horizontal & ~Qt::AlignAbsolute;
    if (direction == Qt::RightToLeft) {
        if (horizontal & Qt::AlignLeft)
            return (horizontal & ~Qt::AlignLeft) | Qt::AlignRight;
        if (horizontal & Qt::AlignRight)
            return (horizontal & ~Qt::AlignRight) | Qt::AlignLeft;
    }
    return horizontal;
}

qreal lineAdvance(const QTextBlockFormat &format, const QTextLine &line)
{
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        return line.height() * format.lineHeight() / 100.0;
    case QTextBlockFormat::FixedHeight:
        return format.lineHeight();
    case QTextBlockFormat::MinimumHeight:
        return std::max(line.height(), format.lineHeight());
    case QTextBlockFormat::LineDistanceHeight:
        return line.height() + format.lineHeight();
    default:
        return line.height();
    }
}

} // namespace

TextEditLayout::TextEditLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
{
    measureMetrics();
}

TextEditLayout *TextEditLayout::of(QTextDocument *document)
{
    // Not through documentLayout(), which would first make and run the document's default layout.
    if (auto *layout = document->findChild<TextEditLayout *>(QString(), Qt::FindDirectChildrenOnly))
        return layout;
    auto *layout = new TextEditLayout(document);
    // Installing tells everyone the whole text changed; it did not, so only the layout hears it.
    const QSignalBlocker quiet(document);
    document->setDocumentLayout(layout);
    return layout;
}

void TextEditLayout::setWidth(qreal width)
{
    if (qFuzzyCompare(width, m_width))
        return;
    const bool first = m_width <= 0;
    m_width = width;
    // Old lines no longer match the generation, but their heights stay in the tree until each
    // paragraph is laid out again. Only the first width starts a sweep, as nothing has been
    // measured before it.
    ++m_generation;
    measureMetrics();
    if (first)
        sweepFrom(0);
    Q_EMIT documentSizeChanged(documentSize());
    Q_EMIT update();
}

void TextEditLayout::measureMetrics()
{
    // The font's own average is made for all its letters; running text is mostly small ones.
    const QString sample = QStringLiteral("The quick brown fox jumps over the lazy dog, 0123456789.");
    const QFontMetricsF metrics(document()->defaultFont());
    m_charWidth = std::max<qreal>(1, metrics.horizontalAdvance(sample) / sample.size());
    m_lineHeight = std::max<qreal>(1, metrics.height());
}

qreal TextEditLayout::height() const
{
    return document()->lineCount();
}

// Line counts hold pixels, so the first line number is the sum of the heights above: after
// paragraphs of 20 and 35, the third starts at 55.
qreal TextEditLayout::blockTop(const QTextBlock &block) const
{
    return block.firstLineNumber();
}

QTextBlock TextEditLayout::blockAt(qreal y) const
{
    QTextDocument *text = document();
    // Laying a paragraph out may change its height, and so which paragraph is at this height.
    for (int settle = 0; settle < 4; ++settle) {
        QTextBlock block = y < 0 ? text->firstBlock() : text->findBlockByLineNumber(int(y));
        if (!block.isValid())
            block = text->lastBlock();
        const int before = block.lineCount();
        ensureLaidOut(block);
        // The answer stands if the height did not change or still covers y. A paragraph at 90
        // estimated at 16 but laid out at 8 ends at 98, so for y = 100 the search runs again, four
        // times at most.
        if (block.lineCount() == before || y < blockTop(block) + block.lineCount())
            return block;
    }
    QTextBlock block = text->findBlockByLineNumber(int(std::max<qreal>(0, y)));
    return block.isValid() ? block : text->lastBlock();
}

void TextEditLayout::ensureLaidOut(const QTextBlock &block) const
{
    // The stamp alone is not enough: a block can carry the current generation and yet have no
    // lines to draw or measure.
    if (block.isValid() && (block.userState() != m_generation || block.layout()->lineCount() == 0))
        layOut(block);
}

void TextEditLayout::layOutAgain(const QTextBlock &block)
{
    if (!block.isValid())
        return;
    // Goes past ensureLaidOut, which would see a current stamp and keep the old lines.
    layOut(block);
    Q_EMIT documentSizeChanged(documentSize());
    Q_EMIT update();
}

void TextEditLayout::layOut(QTextBlock block) const
{
    QTextLayout *lines = block.layout();
    const QTextBlockFormat format = block.blockFormat();
    const Qt::LayoutDirection direction = block.textDirection();
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(direction);
    option.setAlignment(visualAlignment(direction, format.alignment()));
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    if (!tabs.isEmpty())
        option.setTabs(tabs);
    lines->setTextOption(option);

    const qreal left = format.leftMargin();
    // Margins wider than the view would leave a negative width; lines keep at least one pixel.
    const qreal available = std::max<qreal>(1, m_width - left - format.rightMargin());
    qreal y = format.topMargin();
    bool first = true;
    lines->beginLayout();
    for (QTextLine line = lines->createLine(); line.isValid(); line = lines->createLine()) {
        const qreal indent = first ? format.textIndent() : 0;
        line.setLineWidth(std::max<qreal>(1, available - indent));
        // The first line is narrowed by the indent in both directions, but only left-to-right text
        // is also moved. With a width of 400, a left margin of 10 and an indent of 30, the line is
        // 360 wide and starts at 40, or at 10 in right-to-left text, which leaves the gap on the
        // right.
        line.setPosition(QPointF(direction == Qt::RightToLeft ? left : left + indent, y));
        y += lineAdvance(format, line);
        first = false;
    }
    lines->endLayout();
    y += format.bottomMargin();
    block.setUserState(m_generation);
    // Margins and lines are summed in fractions and rounded once: 4 + 16.4 + 16.4 + 4 gives 41. A
    // height of at least 1 keeps the paragraph findable by height.
    block.setLineCount(std::max(1, int(std::lround(y))));
}

// Guesses the height from the length alone, without shaping text. At width 640 and 8 a character,
// 80 fit a line, so 200 characters make 3 lines, or 48 pixels at 16 each. The length counts the
// paragraph separator, hence the minus one; an empty paragraph still gets one line.
void TextEditLayout::estimate(QTextBlock block) const
{
    const qreal perLine = std::max<qreal>(1, std::floor(std::max<qreal>(1, m_width) / m_charWidth));
    const qreal lines = std::max<qreal>(1, std::ceil((block.length() - 1) / perLine));
    block.setUserState(kEstimated);
    block.setLineCount(std::max(1, int(std::lround(lines * m_lineHeight))));
}

void TextEditLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    // Nothing is laid out before the width is known; then every paragraph is estimated.
    if (m_width <= 0)
        return;
    // The changed paragraphs are laid out again when next needed; their lines as they were must
    // not be drawn, as they may reach past the text they now hold.
    QTextDocument *text = document();
    const QTextBlock first = text->findBlock(from);
    // Kept to the last position in the text. Past it findBlock gives an invalid block, and the
    // loop below would not stop before the end of the document.
    const QTextBlock last = text->findBlock(std::min(from + charsAdded, text->characterCount() - 1));
    int estimated = 0;
    bool leftToSweep = false;
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        // A paragraph measured before keeps its old height until it is laid out again, so what
        // lies below does not move to a guess in between.
        if (block.userState() != kNeverMeasured)
            block.setUserState(kEstimated);
        else if (estimated++ < kEstimatedAtOnce)
            estimate(block);
        else
            leftToSweep = true;
        if (block == last)
            break;
    }
    // What is left of a long change is estimated later, a slice a turn; until then it counts a
    // pixel a paragraph.
    if (leftToSweep)
        sweepFrom(first.blockNumber());
    Q_EMIT documentSizeChanged(documentSize());
    Q_EMIT update();
}

void TextEditLayout::sweepFrom(int blockNumber)
{
    // Requests merge into one sweep from the lowest block: 5000 waiting and 300 asked for gives
    // 300.
    m_sweepFrom = m_sweepFrom < 0 ? blockNumber : std::min(m_sweepFrom, blockNumber);
    if (m_sweepQueued)
        return;
    m_sweepQueued = true;
    QMetaObject::invokeMethod(this, &TextEditLayout::sweep, Qt::QueuedConnection);
}

void TextEditLayout::sweep()
{
    // Cleared first, so that sweepFrom below can queue the next slice.
    m_sweepQueued = false;
    if (m_sweepFrom < 0)
        return;
    QElapsedTimer took;
    took.start();
    QTextBlock block = document()->findBlockByNumber(m_sweepFrom);
    for (int counted = 1; block.isValid(); block = block.next(), ++counted) {
        if (block.userState() == kNeverMeasured)
            estimate(block);
        // The clock is read once in 1024 blocks, so a slice covers at least that many if the text
        // has them. The block it stops at is visited again next time and skipped, being estimated
        // by then.
        if (counted % 1024 == 0 && took.elapsed() >= kSweepSliceMs)
            break;
    }
    const int next = block.isValid() ? block.blockNumber() : -1;
    // Reset before going on: sweepFrom keeps the lower number, and would otherwise start again
    // from where this slice began.
    m_sweepFrom = -1;
    if (next >= 0)
        sweepFrom(next);
    Q_EMIT documentSizeChanged(documentSize());
}

QRectF TextEditLayout::cursorRect(int position, int shift, qreal cursorWidth) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    ensureLaidOut(block);
    const QTextLayout *lines = block.layout();
    const int inBlock = position - block.position() + shift;
    const QTextLine line = lines->lineForTextPosition(inBlock);
    const qreal top = blockTop(block);
    // Without a line to measure, the cursor stands at the left edge with the default font's
    // height.
    if (!line.isValid())
        return {0, top, cursorWidth, m_lineHeight};
    return {line.cursorToX(inBlock), top + line.y(), cursorWidth, line.height()};
}

void TextEditLayout::draw(QPainter *painter, const PaintContext &context)
{
    drawFor(painter, context, std::numeric_limits<qint64>::max());
}

qreal TextEditLayout::drawFor(QPainter *painter, const PaintContext &context, qint64 budgetNs)
{
    const QRectF clip = context.clip.isValid() ? context.clip : QRectF(0, 0, m_width, height());
    painter->setPen(context.palette.color(QPalette::Text));
    QElapsedTimer took;
    took.start();
    for (QTextBlock block = blockAt(clip.top()); block.isValid(); block = block.next()) {
        const qreal top = blockTop(block);
        if (top >= clip.bottom())
            break;
        // The paragraph not drawn yet is where the caller can go on; a finished pass answers the
        // clip's bottom even if the text ends above it.
        if (took.nsecsElapsed() > budgetNs)
            return top;
        ensureLaidOut(block);
        const int start = block.position();
        const int end = start + block.length();
        QList<QTextLayout::FormatRange> selections;
        for (const Selection &selection : context.selections) {
            const int from = std::max(selection.cursor.selectionStart(), start);
            // Leaves out the separator, which the paragraph's lines do not hold. For a paragraph
            // at 10 of length 12, a selection from 5 to 30 becomes 11 characters from 0.
            const int to = std::min(selection.cursor.selectionEnd(), end - 1);
            if (from < to)
                selections.append({from - start, to - from, selection.format});
        }
        block.layout()->draw(painter, QPointF(0, top), selections, clip);
        if (context.cursorPosition >= start && context.cursorPosition < end)
            block.layout()->drawCursor(painter, QPointF(0, top), context.cursorPosition - start);
    }
    return clip.bottom();
}

int TextEditLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    Q_UNUSED(accuracy);
    const QTextBlock block = blockAt(point.y());
    const QTextLayout *lines = block.layout();
    const qreal y = point.y() - blockTop(block);
    for (int index = 0; index < lines->lineCount(); ++index) {
        const QTextLine line = lines->lineAt(index);
        // A point in the space between two lines goes to the lower one, and a point below the last
        // line to the last.
        if (y < line.y() + line.height() || index == lines->lineCount() - 1)
            return block.position() + line.xToCursor(point.x());
    }
    return block.position();
}

QRectF TextEditLayout::frameBoundingRect(QTextFrame *frame) const
{
    Q_UNUSED(frame);
    return {0, 0, m_width, height()};
}

QRectF TextEditLayout::blockBoundingRect(const QTextBlock &block) const
{
    if (!block.isValid())
        return {};
    ensureLaidOut(block);
    return {0, blockTop(block), m_width, qreal(block.lineCount())};
}

#include "moc_TextEditLayout.cpp"
