#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

// Where desktop icons sit. Points are in the icon layer's space: origin at the desktop's top-left
// corner (the menu-bar strip included), y downwards. A point is an icon's centre.
namespace DesktopLayout {

constexpr double cellWidth = 78;
constexpr double cellHeight = 85;
// The first column's right edge lies this far from the layer's right edge.
constexpr double rightMargin = 16;
// The first row's top edge.
constexpr double firstRowTop = 42.5;
// A placed icon blocks a grid slot only when their cells overlap by more than this on each side.
constexpr double overlapSlack = 8;
// Past this slot the grid stops looking for a free one and takes the next.
constexpr int slotCap = 2000;
// Files brought in by one drop land as a diagonal stack this far apart.
constexpr double stackStep = 12;

// The 78 x 85 cell of an icon centred on the point.
QRectF cell(QPointF center);
// Where an icon takes clicks and rubber bands: its picture and label, not the whole cell.
QRectF hitRect(QPointF center);
// Whether an icon centred on the point shows on a layer of that size: its cell touches the layer.
bool isDrawn(QPointF center, QSizeF size);
// Rows of the grid in a layer of that height with the bottom inset kept free; at least one.
int rows(double height, double bottomInset);
// The centre of a grid slot: columns fill from the right edge, top to bottom.
QPointF slotCenter(int slot, int rows, double width);

struct Entry
{
    QUrl url;
    QString name; // what positions are stored under
};

// Every entry's centre: a stored position when its name has one (never moved by the grid, even
// when placed icons overlap), else the next grid slot that no placed icon blocks.
QHash<QUrl, QPointF> layout(const QList<Entry> &entries, const QHash<QString, QPointF> &positions, QSizeF size,
                            double bottomInset);

// The new centre of an icon moved by a drop at point: the dragged (anchor) icon lands on the point
// and the others keep their places around it when both their last centres are known; otherwise
// they go down in a column, one row per index.
QPointF movedCenter(QPointF point, std::optional<QPointF> last, std::optional<QPointF> anchorLast, int index);
// The centre of the index-th file brought onto the desktop by one drop.
QPointF stackedCenter(QPointF point, int index);

} // namespace DesktopLayout
