#include "Kit/PanelDrag/PanelDragArea.h"

#include "Kit/WindowChrome/WindowEnvironment.h"

#include <QtQml/qqml.h>

PanelDragArea::PanelDragArea(QQuickItem *parent) : QQuickItem(parent) {}

void PanelDragArea::componentComplete()
{
    QQuickItem::componentComplete();
    auto *environment = qobject_cast<WindowEnvironment *>(qmlAttachedPropertiesObject<WindowEnvironment>(this));
    connect(environment, &WindowEnvironment::windowChromeChanged, this, &PanelDragArea::watch);
    watch();
}

void PanelDragArea::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (!isComponentComplete())
        return;
    if (change == ItemParentHasChanged)
        watch();
    else if (change == ItemVisibleHasChanged)
        report();
}

void PanelDragArea::watch()
{
    for (const auto &connection : std::as_const(m_watches))
        disconnect(connection);
    m_watches.clear();
    if (!parentItem()) {
        withdraw();
        m_chrome = nullptr;
        return;
    }
    WindowEnvironment *environment = WindowEnvironment::of(this);
    WindowChrome *chrome = environment ? environment->windowChrome() : nullptr;
    if (chrome != m_chrome)
        withdraw();
    m_chrome = chrome;
    if (chrome) {
        m_watches << connect(chrome, &WindowChrome::spaceChanged, this, &PanelDragArea::watch);
        for (QQuickItem *item = this; item && item != chrome->space(); item = item->parentItem()) {
            for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                                &QQuickItem::heightChanged})
                m_watches << connect(item, signal, this, &PanelDragArea::report);
            if (item != this)
                m_watches << connect(item, &QQuickItem::parentChanged, this, &PanelDragArea::watch);
        }
    }
    report();
}

void PanelDragArea::report()
{
    QQuickItem *space = m_chrome ? m_chrome->space() : nullptr;
    if (!space || !isVisible() || !space->isAncestorOf(this)) {
        withdraw();
        return;
    }
    m_chrome->setPanelDragArea(this, mapRectToItem(space, QRectF(0, 0, width(), height())));
}

void PanelDragArea::withdraw()
{
    if (m_chrome)
        m_chrome->setPanelDragArea(this, QRectF());
}
