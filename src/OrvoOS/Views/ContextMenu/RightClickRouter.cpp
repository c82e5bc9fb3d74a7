/*
 * Sorts mouse presses on an overlay into those that open a context menu and those left to the
 * items beneath. mousePressEvent() first asks claims() about the button, then overWebPage() about
 * the spot, and only then hands the scene point and the system state to the centre.
 */
#include "Views/ContextMenu/RightClickRouter.h"

#include "Core/Properties/AssignChanged.h"
#include "Kit/NativeViewport/NativeViewport.h"
#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"

#include <QMouseEvent>
#include <QQuickWindow>

#include <algorithm>

RightClickRouter::RightClickRouter(QQuickItem *parent) : QQuickItem(parent)
{
    // The left button is needed too, because a Control-click arrives as a left press with a
    // modifier.
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void RightClickRouter::setSystem(SystemState *system)
{
    if (assignChanged(m_system, system))
        Q_EMIT systemChanged();
}

namespace {

// Hidden and transparent branches hold no page that can be seen.
bool pageUnder(const QQuickItem *item, QPointF scenePoint)
{
    // opacity() is an item's own value, not multiplied by its parents', so the walk has to test it
    // at each level.
    if (!item->isVisible() || item->opacity() <= 0.01)
        return false;
    // A viewport answers for itself and its children are not searched. The point must lie inside
    // both the viewport and its page, as a page may reach past the viewport's edges.
    if (const auto *viewport = qobject_cast<const NativeViewport *>(item)) {
        const QQuickItem *page = viewport->content();
        return page && viewport->acceptsContentInput() && page->isVisible() && page->opacity() > 0.01
            && viewport->contains(viewport->mapFromScene(scenePoint))
            && page->contains(page->mapFromScene(scenePoint));
    }
    const auto children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [scenePoint](const QQuickItem *child) { return pageUnder(child, scenePoint); });
}

} // namespace

bool RightClickRouter::overWebPage(QPointF scenePoint) const
{
    return window() && pageUnder(window()->contentItem(), scenePoint);
}

bool RightClickRouter::claims(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return button == Qt::RightButton || (button == Qt::LeftButton && modifiers.testFlag(Qt::MetaModifier));
}

void RightClickRouter::mousePressEvent(QMouseEvent *event)
{
    if (!claims(event->button(), event->modifiers()) || overWebPage(event->scenePosition())) {
        event->ignore();
        return;
    }
    // Taken even when no system or centre is at hand, so a claimed press does not reach the items
    // beneath.
    event->accept();
    ContextMenuCenter *center = m_menus.of(this);
    if (m_system && center)
        center->rightClick(event->scenePosition(), *m_system);
}

// The release of a claimed press is taken and does nothing.
void RightClickRouter::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

#include "moc_RightClickRouter.cpp"
