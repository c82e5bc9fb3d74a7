/*
 * Holds the icon frames reported for the Dock and uses them to work out its area and where a
 * pinned app goes. Pinning edits a copy of the preferences' Dock order and hands it back, so this
 * class keeps no order of its own. The swallow animation is two flags driven by timed stages, and
 * a shared token decides whether a stage may still act.
 */
#include "Model/SystemState/DockStore.h"

#include "Model/SystemState/Preferences.h"
#include "Model/SystemState/WindowGeometry.h"
#include "Core/Properties/AssignChanged.h"

DockStore::DockStore(Clock &clock, Preferences &preferences, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_preferences(preferences)
{
}

void DockStore::setDockIconFrames(const QHash<AppID, QRectF> &frames)
{
    if (frames == m_dockIconFrames)
        return;
    m_dockIconFrames = frames;
    Q_EMIT dockIconFramesChanged();
}

QVariantMap DockStore::dockIconFramesMap() const
{
    QVariantMap map;
    for (auto it = m_dockIconFrames.cbegin(); it != m_dockIconFrames.cend(); ++it)
        map.insert(AppIDs::rawValue(it.key()), it.value());
    return map;
}

// Replaces the whole set of frames; keys that name no app are dropped.
void DockStore::setDockIconFramesMap(const QVariantMap &frames)
{
    QHash<AppID, QRectF> parsed;
    for (auto it = frames.cbegin(); it != frames.cend(); ++it) {
        if (const auto app = AppIDs::fromRawValue(it.key()))
            parsed.insert(*app, it.value().toRectF());
    }
    setDockIconFrames(parsed);
}

std::optional<QRectF> DockStore::dockArea() const
{
    return WindowGeometry::dockArea(m_dockIconFrames);
}

void DockStore::pinToDock(AppID app, double x)
{
    // An app already in the Dock keeps its place, whatever x is.
    QList<AppID> order = m_preferences.dock()->dockOrder();
    if (order.contains(app))
        return;
    // The cap keeps the index within what a list insert accepts; an index equal to the size
    // appends.
    const int index = std::min(WindowGeometry::pinIndex(order, m_dockIconFrames, x), int(order.size()));
    order.insert(index, app);
    m_preferences.dock()->setDockOrder(order);
}

void DockStore::pinToDock(const QString &app, double x)
{
    if (const auto id = AppIDs::fromRawValue(app))
        pinToDock(*id, x);
}

void DockStore::swallow()
{
    // Each stage remembers this number. If a second swallow starts 200 ms after the first, the
    // first's 380 ms stage finds a newer token and does nothing, so swallowing stays on until 580
    // ms.
    const int token = ++m_swallowToken;
    setDockBackdropMounted(true);
    const auto stage = [this, token](qint64 delayMs, std::function<void()> step) {
        m_clock.after(delayMs, this, [this, token, step = std::move(step)] {
            if (m_swallowToken == token)
                step();
        });
    };
    stage(140, [this] { setDockSwallowing(true); });
    stage(380, [this] { setDockSwallowing(false); });
    stage(600, [this] { setDockBackdropMounted(false); });
}

void DockStore::cancelSwallow()
{
    // Must change even though both flags are reset here, or a stage still waiting could switch
    // swallowing on again.
    ++m_swallowToken;
    setDockSwallowing(false);
    setDockBackdropMounted(false);
}

void DockStore::setDockSwallowing(bool value)
{
    if (assignChanged(m_dockSwallowing, value))
        Q_EMIT dockSwallowingChanged();
}

void DockStore::setDockBackdropMounted(bool value)
{
    if (assignChanged(m_dockBackdropMounted, value))
        Q_EMIT dockBackdropMountedChanged();
}

#include "moc_DockStore.cpp"
