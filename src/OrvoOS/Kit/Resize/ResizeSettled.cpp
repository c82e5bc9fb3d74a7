/*
 * Feeds the target's size into a debounce and raises epoch when it settles. setTarget() moves the
 * signal connections from the old target to the new one.
 */
#include "Kit/Resize/ResizeSettled.h"

#include "Core/Properties/AssignChanged.h"

ResizeSettled::ResizeSettled(QObject *parent) : QObject(parent) {}

void ResizeSettled::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (target) {
        connect(target, &QQuickItem::widthChanged, this, &ResizeSettled::measure);
        connect(target, &QQuickItem::heightChanged, this, &ResizeSettled::measure);
        // Gives the debounce its starting size. The debounce outlives a change of target, so a
        // later target of another size counts as a size change and raises epoch after the wait.
        measure();
    }
    Q_EMIT targetChanged();
}

void ResizeSettled::setEpoch(int epoch)
{
    if (assignChanged(m_epoch, epoch))
        Q_EMIT epochChanged();
}

void ResizeSettled::measure()
{
    // The bump belongs to the owner of the counter; it still lands when the target has gone.
    if (Clock *clock = m_clock.of(this))
        m_debounce.measured(m_target->size(), *clock, this, [this] { setEpoch(m_epoch + 1); });
}

#include "moc_ResizeSettled.cpp"
