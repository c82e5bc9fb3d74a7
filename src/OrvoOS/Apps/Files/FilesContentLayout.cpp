/*
 * Computes where grid cells and list rows lie from a few measures, and which of them a marquee
 * meets. The functions keep no state of their own. The grid's whole set of frames is built from
 * the same single-cell calculation that point hits use, so both agree on where an item is.
 */
#include "Apps/Files/FilesContentLayout.h"

#include <QtMath>

namespace FilesContentLayout {

int gridColumns(qreal width)
{
    // The last column has no spacing after it, so one spacing is added back before dividing. A
    // width of 544 gives 525 / 105, which is 5 columns; 543 gives 4.
    return qMax(1, int(qFloor((width - 2 * kGridPadding + kColumnSpacing) / kColumnPitch)));
}

QRectF IconGridBox::frameAt(qsizetype index) const
{
    const int c = qMax(1, columns);
    // The columns share the width left over and each cell is centred in its own. With a frame 544
    // wide and 5 columns, a column is 100, the inset 7.5, and the second cell starts at 12 + 105 +
    // 7.5 = 124.5.
    const qreal column = (frame.width() - 2 * kGridPadding - (c - 1) * kColumnSpacing) / c;
    const qreal inset = (column - kCellWidth) / 2;
    const qreal x = frame.x() + kGridPadding + qreal(index % c) * (column + kColumnSpacing) + inset;
    const qreal y = frame.y() + kGridPadding + qreal(index / c) * kRowPitch;
    return QRectF(x, y, kCellWidth, kCellHeight);
}

QHash<QUrl, QRectF> IconGridBox::frames(const QList<QUrl> &urls) const
{
    QHash<QUrl, QRectF> result;
    result.reserve(urls.size());
    for (qsizetype i = 0; i < urls.size(); ++i)
        result.insert(urls[i], frameAt(i));
    return result;
}

QHash<QUrl, QRectF> listFrames(const QList<QUrl> &urls, QPointF origin, qreal width)
{
    QHash<QUrl, QRectF> result;
    for (qsizetype i = 0; i < urls.size(); ++i)
        result.insert(urls[i], QRectF(origin.x(), origin.y() + i * kListRowHeight, width, kListRowHeight));
    return result;
}

ListColumns listColumns(qreal usable)
{
    // In the order date, size, kind: a usable width of 500 shows date and size but not kind.
    return {usable >= 380, usable >= 480, usable >= 600};
}

QRectF spanned(QPointF a, QPointF b)
{
    return QRectF(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qAbs(a.x() - b.x()), qAbs(a.y() - b.y()));
}

QSet<QUrl> marqueeSelection(const QHash<QUrl, QRectF> &frames, const QRectF &rect, const QSet<QUrl> &base)
{
    QSet<QUrl> selection = base;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        // A marquee of no height or width still meets what it crosses.
        const QRectF &frame = it.value();
        // The comparisons include the edges, so touching is enough; QRectF::intersects would
        // report nothing for an empty rectangle.
        if (rect.left() <= frame.right() && frame.left() <= rect.right() && rect.top() <= frame.bottom()
            && frame.top() <= rect.bottom())
            selection.insert(it.key());
    }
    return selection;
}

} // namespace FilesContentLayout
