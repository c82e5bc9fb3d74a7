/*
 * Two paths run side by side here: updateRect publishes the mapped rectangle, while check decides
 * when revealed turns true. Both start from attachWindow, which ties the frame signal to the
 * item's current window and resets the reveal state when that window changes. A change found by
 * updateRect also schedules a check, which is how a check that stopped on an empty item is taken
 * up again.
 */
#include "Kit/Glass/BackdropPlacement.h"

#include "Core/Properties/AssignChanged.h"

#include <QQuickWindow>

#include <cmath>

namespace {

bool nearlyEqual(const QRectF &a, const QRectF &b, double tolerance)
{
    return std::abs(a.x() - b.x()) < tolerance && std::abs(a.y() - b.y()) < tolerance
        && std::abs(a.width() - b.width()) < tolerance && std::abs(a.height() - b.height()) < tolerance;
}

} // namespace

BackdropPlacement::BackdropPlacement(QObject *parent)
    : QObject(parent)
{
}

void BackdropPlacement::setItem(QQuickItem *item)
{
    if (m_item == item)
        return;
    // The old item's signals are dropped first, or its moves would go on updating the rectangle of
    // the new one.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (m_item) {
        connect(m_item, &QQuickItem::windowChanged, this, &BackdropPlacement::attachWindow);
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged}) {
            connect(m_item, signal, this, [this] {
                updateRect();
                scheduleCheck();
            });
        }
    }
    attachWindow();
    Q_EMIT itemChanged();
}

void BackdropPlacement::setBackdrop(QQuickItem *backdrop)
{
    if (!assignChanged(m_backdrop, backdrop))
        return;
    updateRect();
    Q_EMIT backdropChanged();
}

void BackdropPlacement::attachWindow()
{
    QQuickWindow *window = m_item ? m_item->window() : nullptr;
    // A new item in the same window keeps the frame connection and the revealed state, so the blur
    // is not hidden again.
    if (window == m_window)
        return;
    disconnect(m_frameConnection);
    m_window = window;
    if (!m_window) {
        m_check.cancel();
        setRevealed(false);
        return;
    }
    // Ancestors move the item without telling it; every frame re-reads the placement before the
    // scene is synchronised, so the blur never lags a frame behind.
    m_frameConnection = connect(m_window, &QQuickWindow::afterAnimating, this, &BackdropPlacement::updateRect);
    enteredWindow();
}

void BackdropPlacement::enteredWindow()
{
    setRevealed(false);
    const Clock *clock = m_clock.of(this);
    m_firstShownMs = clock ? clock->uptimeMs() : 0;
    m_lastPlacement.reset();
    updateRect();
    scheduleCheck();
}

void BackdropPlacement::scheduleCheck()
{
    Clock *clock = m_clock.of(this);
    // At most one check is pending, so the frequent calls from geometry changes and updateRect do
    // not stack timers.
    if (m_revealed || !m_window || m_check.isActive() || !clock)
        return;
    m_check = clock->after(checkIntervalMs, this, [this] { check(); });
}

void BackdropPlacement::check()
{
    if (m_revealed || !m_item || !m_window)
        return;
    const QRectF placement = m_item->mapRectToScene(QRectF(0, 0, m_item->width(), m_item->height()));
    // An empty frame waits for its next change of size or place, which checks again; a timer
    // would wake the idle desktop sixty times a second for a closed panel.
    if (placement.isEmpty()) {
        m_lastPlacement.reset();
        return;
    }
    const qint64 elapsed = m_clock.of(this)->uptimeMs() - m_firstShownMs;
    // The first check has nothing to compare with: with a still item it stores the placement at
    // about 16 ms and the second, at about 32 ms, reveals. Scene coordinates are used, so a moving
    // backdrop does not count as unrest.
    const bool stable = m_lastPlacement && nearlyEqual(*m_lastPlacement, placement, 0.5);
    m_lastPlacement = placement;
    if (elapsed >= settleLimitMs || stable) {
        m_lastPlacement.reset();
        setRevealed(true);
        return;
    }
    scheduleCheck();
}

void BackdropPlacement::updateRect()
{
    if (!m_item)
        return;
    const QRectF bounds(0, 0, m_item->width(), m_item->height());
    const QRectF rect = m_backdrop ? m_item->mapRectToItem(m_backdrop, bounds) : m_item->mapRectToScene(bounds);
    // The comparison is with the last published rectangle, so steps too small to report add up
    // until they pass 0.01.
    if (nearlyEqual(rect, m_rect, 0.01))
        return;
    m_rect = rect;
    Q_EMIT rectChanged();
    scheduleCheck();
}

void BackdropPlacement::setRevealed(bool revealed)
{
    if (assignChanged(m_revealed, revealed))
        Q_EMIT revealedChanged();
}

#include "moc_BackdropPlacement.cpp"
