#include "Views/Dock/DockState.h"

#include <QQmlEngine>

DockState &DockState::shared()
{
    static DockState *instance = new DockState;
    return *instance;
}

DockState *DockState::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void DockState::beginResize(double iconSize)
{
    if (m_resizing)
        return;
    m_resizing = true;
    m_resizeStart = iconSize;
    Q_EMIT resizeStartChanged();
}

void DockState::endResize()
{
    if (!m_resizing)
        return;
    m_resizing = false;
    Q_EMIT resizeStartChanged();
}
