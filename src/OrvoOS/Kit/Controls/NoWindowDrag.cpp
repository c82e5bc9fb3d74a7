#include "Kit/Controls/NoWindowDrag.h"

#include "Model/SystemState/SystemState.h"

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
    SystemState *system = m_system.of(this);
    if (!system)
        return;
    m_area = area;
    m_stored = true;
    system->windows().setNoWindowDragArea(m_id, area);
}

void NoWindowDrag::forget()
{
    if (!m_stored)
        return;
    m_stored = false;
    if (SystemState *system = m_system.of(this))
        system->windows().removeNoWindowDragArea(m_id);
}
