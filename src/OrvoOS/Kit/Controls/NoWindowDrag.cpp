/*
 * Publishes the item's scene rectangle, grown by the margin, to a shared areas object under an id
 * of its own. Entering a window, a visibility change and each animated frame of that window all
 * lead to refresh(), which either stores the rectangle or withdraws it. m_stored tells whether an
 * entry is held there, so forget() may be called at any time.
 */
#include "Kit/Controls/NoWindowDrag.h"

#include "Kit/Controls/NoWindowDragAreas.h"

#include <QQuickWindow>

NoWindowDrag::NoWindowDrag(QQuickItem *parent) : QQuickItem(parent) {}

NoWindowDrag::~NoWindowDrag()
{
    forget();
}

void NoWindowDrag::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        QObject::disconnect(m_frameConnection);
        // Windows move without telling their descendants, so the frame is checked once per frame.
        if (data.window)
            m_frameConnection = connect(data.window, &QQuickWindow::afterAnimating, this, &NoWindowDrag::refresh);
        refresh();
    } else if (change == ItemVisibleHasChanged) {
        refresh();
    }
}

void NoWindowDrag::refresh()
{
    if (!window() || !isVisible()) {
        forget();
        return;
    }
    const QRectF area = mapRectToScene(QRectF(0, 0, width(), height()))
                            .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    if (m_stored && area == m_area)
        return;
    // Nothing is recorded before the areas object is found, so a failed lookup is tried again on
    // the next frame.
    NoWindowDragAreas *areas = m_areas.of(this);
    if (!areas)
        return;
    m_area = area;
    m_stored = true;
    areas->set(m_id, area);
}

void NoWindowDrag::forget()
{
    if (!m_stored)
        return;
    m_stored = false;
    if (NoWindowDragAreas *areas = m_areas.of(this))
        areas->remove(m_id);
}

#include "moc_NoWindowDrag.cpp"
