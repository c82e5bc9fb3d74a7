#pragma once

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QUrl>

// The geometry of the Files content area, worked out from the views' own measures so that the
// marquee and the pointer can hit items whose cells or rows were never built.
namespace FilesContentLayout {

constexpr qreal kGridPadding = 12;
constexpr qreal kColumnSpacing = 5;
constexpr qreal kColumnPitch = 105;
constexpr qreal kCellWidth = 85;
constexpr qreal kCellHeight = 88.5;
constexpr qreal kRowPitch = 97;
constexpr qreal kListRowHeight = 22;
// The trailing margin a scrolling list keeps for its scroller.
constexpr qreal kScrollerGutter = 12;

// How many columns the icon grid of a width has: the whole part of (width - 19) / 105, at least 1.
int gridColumns(qreal width);

// The icon grid as laid out: the padded grid's frame (content coordinates; it moves as the grid
// scrolls) and its column count.
struct IconGridBox
{
    QRectF frame;
    int columns = 1;

    // The frame of the cell at a position in grid order.
    QRectF frameAt(qsizetype index) const;
    // The frame of each cell, for URLs in grid order.
    QHash<QUrl, QRectF> frames(const QList<QUrl> &urls) const;
};

// The frames of list rows, for URLs in list order, the first row's top-left at origin.
QHash<QUrl, QRectF> listFrames(const QList<QUrl> &urls, QPointF origin, qreal width);

// The optional list columns that fit a usable width (the list's less its scroller's gutter).
struct ListColumns
{
    bool date = false;
    bool size = false;
    bool kind = false;

    bool operator==(const ListColumns &) const = default;
};
ListColumns listColumns(qreal usable);

// The rectangle spanned by two corners.
QRectF spanned(QPointF a, QPointF b);

// What a marquee selects: every item whose frozen frame meets the rectangle, and the base.
QSet<QUrl> marqueeSelection(const QHash<QUrl, QRectF> &frames, const QRectF &rect, const QSet<QUrl> &base);

} // namespace FilesContentLayout
