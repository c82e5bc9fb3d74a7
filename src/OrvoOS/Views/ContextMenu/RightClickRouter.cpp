#include "Views/ContextMenu/RightClickRouter.h"

#include "Model/Menus/ContextMenuCenter.h"
#include "Model/SystemState/SystemState.h"

#include <QMouseEvent>

RightClickRouter::RightClickRouter(QQuickItem *parent) : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
}

void RightClickRouter::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    m_system = system;
    Q_EMIT systemChanged();
}

bool RightClickRouter::claims(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    return button == Qt::RightButton || (button == Qt::LeftButton && modifiers.testFlag(Qt::MetaModifier));
}

void RightClickRouter::mousePressEvent(QMouseEvent *event)
{
    if (!claims(event->button(), event->modifiers())) {
        event->ignore();
        return;
    }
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
