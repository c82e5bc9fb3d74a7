/*
 * Holds one rectangle per id: setting an id again replaces its rectangle, and a point matches when
 * at least one of them contains it.
 */
#include "Kit/Controls/NoWindowDragAreas.h"

void NoWindowDragAreas::set(const QUuid &id, const QRectF &frame)
{
    m_areas.insert(id, frame);
}

void NoWindowDragAreas::remove(const QUuid &id)
{
    m_areas.remove(id);
}

bool NoWindowDragAreas::contains(const QPointF &screenPoint) const
{
    for (const QRectF &area : m_areas) {
        if (area.contains(screenPoint))
            return true;
    }
    return false;
}

#include "moc_NoWindowDragAreas.cpp"
