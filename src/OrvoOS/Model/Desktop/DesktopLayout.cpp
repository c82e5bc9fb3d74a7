/*
 * Turns entries, stored positions and the layer's size into icon centres, and works out where
 * dropped icons land. Placed icons get their stored centres first; the others then fill a grid
 * column by column from the right, passing over slots that placed icons cover. The functions keep
 * no state between calls.
 */
#include "Model/Desktop/DesktopLayout.h"

#include <cmath>

namespace DesktopLayout {

QRectF cell(QPointF center)
{
    return {center.x() - cellWidth / 2, center.y() - cellHeight / 2, cellWidth, cellHeight};
}

QRectF hitRect(QPointF center)
{
    return {center.x() - 30, center.y() - 36.5, 51, 73};
}

// A cell that only touches the layer's edge does not count as drawn.
bool isDrawn(QPointF center, QSizeF size)
{
    return cell(center).intersects(QRectF(QPointF(0, 0), size));
}

int rows(double height, double bottomInset)
{
    // Only whole rows count: room for 3.7 gives 3. The answer is at least 1, because slotCenter
    // divides by it.
    const double fit = std::trunc((height - firstRowTop - bottomInset) / cellHeight);
    return fit < 1 ? 1 : int(fit);
}

QPointF slotCenter(int slot, int rows, double width)
{
    // With 3 rows, slot 4 is column 1, row 1: second column from the right, second icon down.
    const int column = slot / rows;
    const int row = slot % rows;
    return {width - rightMargin - cellWidth / 2 - cellWidth * column, firstRowTop + cellHeight / 2 + cellHeight * row};
}

QHash<QUrl, QPointF> layout(const QList<Entry> &entries, const QHash<QString, QPointF> &positions, QSizeF size,
                            double bottomInset)
{
    QHash<QUrl, QPointF> result;
    result.reserve(entries.size());
    // Only placed icons can block a slot: a grid cell never reaches into another slot's cell
    // shrunk by the slack, and each slot is handed out once.
    QList<QRectF> blocked;
    for (const Entry &entry : entries) {
        const auto stored = positions.constFind(entry.name);
        if (stored == positions.constEnd())
            continue;
        result.insert(entry.url, *stored);
        blocked.append(cell(*stored).adjusted(overlapSlack, overlapSlack, -overlapSlack, -overlapSlack));
    }

    const int rowCount = rows(size.height(), bottomInset);
    // Runs on across entries, so a slot found blocked or given out is not tried again.
    int slot = 0;
    for (const Entry &entry : entries) {
        if (result.contains(entry.url))
            continue;
        for (;; ++slot) {
            const QPointF center = slotCenter(slot, rowCount, size.width());
            const QRectF slotCell = cell(center);
            bool free = true;
            for (const QRectF &rect : blocked) {
                if (rect.intersects(slotCell)) {
                    free = false;
                    break;
                }
            }
            // From slotCap on a slot is taken even when blocked, which ends the search.
            if (free || slot >= slotCap) {
                result.insert(entry.url, center);
                ++slot;
                break;
            }
        }
    }
    return result;
}

QPointF movedCenter(QPointF point, std::optional<QPointF> last, std::optional<QPointF> anchorLast, int index)
{
    if (last && anchorLast)
        return point + (*last - *anchorLast);
    return {point.x(), point.y() + cellHeight * index};
}

QPointF stackedCenter(QPointF point, int index)
{
    // Index 0 lands on the point itself, index 2 two steps right and down.
    return point + QPointF(stackStep * index, stackStep * index);
}

} // namespace DesktopLayout
