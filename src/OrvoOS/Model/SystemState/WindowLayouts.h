#pragma once

#include <QPointF>
#include <QString>

// Arrangements of the work area a window (and for two, three and four, its neighbours) can take.
enum class TileLayout : quint8 { left, right, top, bottom, fill, two, three, four };
// The screen edge under a dragged window: full is the top edge.
enum class SnapZone : quint8 { full, left, right };

// An Explorer tab being dragged between windows; point is where the desktop draws it.
struct DraggedTab
{
    QString title;
    QPointF point;

    friend bool operator==(const DraggedTab &a, const DraggedTab &b)
    {
        return a.title == b.title && a.point.x() == b.point.x() && a.point.y() == b.point.y();
    }
};
