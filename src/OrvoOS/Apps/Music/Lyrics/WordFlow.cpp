/*
 * Places child items in wrapped rows and reports the size they need. Property, child and width
 * changes only ask for a polish; updatePolish() then does the whole layout in one pass, leaving
 * the row breaking to LyricLineLayout.
 */
#include "Apps/Music/Lyrics/WordFlow.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Music/Lyrics/LyricLineLayout.h"

WordFlow::WordFlow(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void WordFlow::setSpacing(double spacing)
{
    if (!assignChanged(m_spacing, spacing))
        return;
    Q_EMIT spacingChanged();
    relayout();
}

void WordFlow::setLineSpacing(double spacing)
{
    if (!assignChanged(m_lineSpacing, spacing))
        return;
    Q_EMIT lineSpacingChanged();
    relayout();
}

void WordFlow::setTrailing(bool trailing)
{
    if (!assignChanged(m_trailing, trailing))
        return;
    Q_EMIT trailingChanged();
    relayout();
}

void WordFlow::relayout()
{
    // Qt runs one polish before the next frame however often it is asked, so ten words added
    // together cost one layout.
    polish();
}

void WordFlow::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange) {
        connect(data.item, &QQuickItem::implicitWidthChanged, this, &WordFlow::relayout);
        connect(data.item, &QQuickItem::implicitHeightChanged, this, &WordFlow::relayout);
        relayout();
    } else if (change == ItemChildRemovedChange) {
        // The item may live on under another parent, where its size no longer concerns this flow.
        disconnect(data.item, nullptr, this, nullptr);
        relayout();
    }
    QQuickItem::itemChange(change, data);
}

void WordFlow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is a result of the layout; reacting to it would make each layout ask for another.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void WordFlow::updatePolish()
{
    QList<QQuickItem *> words;
    QList<LyricLineLayout::Size> sizes;
    for (QQuickItem *child : childItems()) {
        // A Repeater is a child without size; only the words count.
        if (!child->isVisible() || child->implicitWidth() <= 0)
            continue;
        words.append(child);
        sizes.append({child->implicitWidth(), child->implicitHeight()});
    }
    // Arranged without a width limit first, to learn the natural width.
    const QList<LyricLineLayout::Row> unlimited = LyricLineLayout::arrange(-1, sizes, m_spacing);
    double widest = 0;
    for (const LyricLineLayout::Row &row : unlimited)
        widest = std::max(widest, row.width);
    setImplicitWidth(widest);
    // Until the flow has a width, the natural one stands in for it.
    const QList<LyricLineLayout::Row> rows = LyricLineLayout::arrange(width() > 0 ? width() : widest, sizes, m_spacing);
    setImplicitHeight(LyricLineLayout::flowHeight(rows, m_lineSpacing));
    double y = 0;
    for (const LyricLineLayout::Row &row : rows) {
        // In a flow 100 wide, a trailing row of 70 starts at 30.
        double x = m_trailing ? width() - row.width : 0;
        for (int index : row.items) {
            QQuickItem *word = words[index];
            word->setSize(QSizeF(word->implicitWidth(), word->implicitHeight()));
            word->setPosition(QPointF(x, y));
            // With spacing 7, words 30 and 20 wide start at 0 and 37.
            x += word->implicitWidth() + m_spacing;
        }
        y += row.height + m_lineSpacing;
    }
}
