/*
 * Turns two hover flags into one delayed show or hide. A real change of either flag announces
 * itself and reschedules a single timer for the combined state, while a choice in the panel skips
 * the timer.
 */
#include "Views/Windows/TilePanelTiming.h"

#include "Core/Properties/AssignChanged.h"

TilePanelTiming::TilePanelTiming(QObject *parent) : QObject(parent)
{
}

TilePanelTiming::TilePanelTiming(Clock &clock, QObject *parent) : QObject(parent), m_clock(&clock)
{
}

Clock *TilePanelTiming::clock()
{
    return m_clock ? m_clock : m_engineClock.of(this);
}

void TilePanelTiming::setOverGreen(bool over)
{
    if (!assignChanged(m_overGreen, over))
        return;
    Q_EMIT overGreenChanged();
    update();
}

void TilePanelTiming::setOverPanel(bool over)
{
    if (!assignChanged(m_overPanel, over))
        return;
    Q_EMIT overPanelChanged();
    update();
}

void TilePanelTiming::picked()
{
    // Without this a show still waiting could reopen the panel after the choice.
    m_pending.cancel();
    // The panel goes away under the pointer, which then rests over neither.
    if (m_overPanel) {
        m_overPanel = false;
        Q_EMIT overPanelChanged();
    }
    setShowTiles(false);
}

void TilePanelTiming::update()
{
    m_pending.cancel();
    const bool wanted = m_overGreen || m_overPanel;
    Clock *c = clock();
    if (!c)
        return;
    // wanted is captured by value, so the timer applies the state seen here; a later hover change
    // replaces it.
    m_pending = c->after(wanted ? showDelayMs : hideDelayMs, this, [this, wanted] { setShowTiles(wanted); });
}

void TilePanelTiming::setShowTiles(bool show)
{
    if (assignChanged(m_showTiles, show))
        Q_EMIT showTilesChanged();
}

#include "moc_TilePanelTiming.cpp"
