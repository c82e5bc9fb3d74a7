/*
 * Keeps the size from the first beginResize as the drag's base until endResize; repeated calls to
 * either change nothing.
 */
#include "Views/Dock/DockState.h"

DockState::DockState(QObject *parent)
    : QObject(parent)
{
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

#include "moc_DockState.cpp"
