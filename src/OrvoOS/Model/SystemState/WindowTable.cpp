#include "Model/SystemState/SystemState.h"

// Window frames are desktop coordinates. Every deferred step (a new window's reveal) checks a
// guard when it runs, so a late step never undoes a later user action.

std::optional<WindowState> SystemState::windowState(const WindowKey &key) const
{
    const auto it = m_windows.constFind(key);
    if (it == m_windows.cend())
        return std::nullopt;
    return *it;
}

std::optional<AppID> SystemState::focusedApp() const
{
    if (m_desktopActive)
        return std::nullopt;
    for (auto it = m_zOrder.crbegin(); it != m_zOrder.crend(); ++it) {
        const auto state = m_windows.constFind(*it);
        if (state != m_windows.cend() && !state->isMinimized)
            return it->owner();
    }
    return std::nullopt;
}

QString SystemState::focusedAppRaw() const
{
    return m_focusedApp ? AppIDs::rawValue(*m_focusedApp) : QString();
}

bool SystemState::isOpen(AppID app) const
{
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        if (it.key().owner() == app)
            return true;
    }
    return false;
}

QStringList SystemState::windowKeys() const
{
    QStringList keys;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        keys.append(it.key().toString());
    keys.sort();
    return keys;
}

QStringList SystemState::zOrderRaw() const
{
    QStringList keys;
    for (const WindowKey &key : m_zOrder)
        keys.append(key.toString());
    return keys;
}

QStringList SystemState::runningAppsRaw() const
{
    QStringList apps;
    for (AppID app : AppIDs::allCases()) {
        if (m_runningApps.contains(app))
            apps.append(AppIDs::rawValue(app));
    }
    return apps;
}

void SystemState::setDesktopActive(bool value)
{
    assign(m_desktopActive, value, &SystemState::desktopActiveChanged);
    updateFocusedApp();
}

QRectF SystemState::workArea() const
{
    return WindowGeometry::workArea(m_desktopSize, m_dockIconSize);
}

void SystemState::setHostFullScreen(bool value)
{
    assign(m_hostFullScreen, value, &SystemState::hostFullScreenChanged);
}

Spring SystemState::windowSpring() const
{
    return m_reduceMotion ? Spring{0.2, 1.0} : flow();
}

QString SystemState::snapZoneRaw() const
{
    if (!m_snapZone)
        return {};
    switch (*m_snapZone) {
    case SnapZone::full: return QStringLiteral("full");
    case SnapZone::left: return QStringLiteral("left");
    case SnapZone::right: return QStringLiteral("right");
    }
    return {};
}

void SystemState::setSnapZoneRaw(const QString &raw)
{
    if (raw == u"full")
        setSnapZone(SnapZone::full);
    else if (raw == u"left")
        setSnapZone(SnapZone::left);
    else if (raw == u"right")
        setSnapZone(SnapZone::right);
    else
        setSnapZone(std::nullopt);
}

void SystemState::setSnapZone(std::optional<SnapZone> zone)
{
    assign(m_snapZone, zone, &SystemState::snapZoneChanged);
}

void SystemState::putWindow(const WindowKey &key, const WindowState &state)
{
    const auto it = m_windows.constFind(key);
    if (it != m_windows.cend() && *it == state)
        return;
    m_windows.insert(key, state);
    Q_EMIT windowChanged(key.toString());
    Q_EMIT windowsChanged();
    updateFocusedApp();
}

void SystemState::removeWindow(const WindowKey &key)
{
    const bool removed = m_windows.remove(key);
    QList<WindowKey> order = m_zOrder;
    order.removeAll(key);
    setZOrder(order);
    if (removed) {
        Q_EMIT windowChanged(key.toString());
        Q_EMIT windowsChanged();
    }
    updateFocusedApp();
}

void SystemState::insertRunning(AppID app)
{
    if (m_runningApps.contains(app))
        return;
    m_runningApps.insert(app);
    Q_EMIT runningAppsChanged();
}

void SystemState::setZOrder(const QList<WindowKey> &order)
{
    if (order == m_zOrder)
        return;
    m_zOrder = order;
    Q_EMIT zOrderChanged();
    updateFocusedApp();
}

// Also keeps the derived full-screen flag current: both follow the table and the order.
void SystemState::updateFocusedApp()
{
    updateInFullScreen();
    const std::optional<AppID> app = focusedApp();
    if (app == m_focusedApp)
        return;
    m_focusedApp = app;
    Q_EMIT focusedAppChanged();
}

void SystemState::updateWorkArea()
{
    const QRectF area = workArea();
    if (exactlyEqual(area, m_workArea))
        return;
    m_workArea = area;
    Q_EMIT workAreaChanged();
}

void SystemState::bringToFront(const WindowKey &key)
{
    setDesktopActive(false);
    QList<WindowKey> order = m_zOrder;
    order.removeAll(key);
    order.append(key);
    setZOrder(order);
}

void SystemState::invalidateScheduledReveal(const WindowKey &key)
{
    ++m_revealGenerations[key];
}

void SystemState::scheduleInitialReveal(const WindowKey &key)
{
    invalidateScheduledReveal(key);
    const quint64 generation = m_revealGenerations.value(key);
    m_clock.after(0, this, [this, key, generation] {
        if (m_revealGenerations.value(key) != generation || m_closing.contains(key))
            return;
        auto state = windowState(key);
        if (!state || !state->isMinimized)
            return;
        state->isMinimized = false;
        putWindow(key, *state);
    });
}

void SystemState::open(AppID app)
{
    if (app == AppID::spotlight) {
        toggleSpotlight();
        return;
    }
    cancelDockSwallow();
    insertRunning(app);
    dismissOverlays();
    const WindowKey key = WindowKey::app(app);
    const QRectF frame = WindowGeometry::initialFrame(app, workArea(), int(m_windows.size()));
    // A close still pending for this window will find it kept.
    m_closing.remove(key);
    if (auto state = windowState(key)) {
        invalidateScheduledReveal(key);
        state->isMinimized = false;
        putWindow(key, *state);
    } else {
        WindowState created;
        created.frame = frame;
        created.isMinimized = true;
        putWindow(key, created);
        scheduleInitialReveal(key);
    }
    bringToFront(key);
}

void SystemState::focus(const WindowKey &key)
{
    setDesktopActive(false);
    if (auto state = windowState(key); state && state->isMinimized) {
        invalidateScheduledReveal(key);
        state->isMinimized = false;
        putWindow(key, *state);
    }
    if (m_zOrder.isEmpty() || m_zOrder.last() != key)
        bringToFront(key);
}

void SystemState::moveWindow(const WindowKey &key, const QRectF &frame)
{
    auto state = windowState(key);
    if (!state || state->isFullScreen)
        return;
    state->frame = state->pickerSize
        ? WindowGeometry::pickerFrame(*state->pickerSize, frame.topLeft(), m_desktopSize)
        : WindowGeometry::clamp(frame, m_desktopSize);
    state->restoreFrame.reset();
    putWindow(key, *state);
}

void SystemState::desktopSizeChanged(const QSizeF &size)
{
    if (size.width() != m_desktopSize.width() || size.height() != m_desktopSize.height()) {
        m_desktopSize = size;
        Q_EMIT desktopSizeUpdated();
        updateWorkArea();
    }
    const QHash<WindowKey, WindowState> windows = m_windows;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        WindowState state = it.value();
        if (state.isFullScreen)
            state.frame = WindowGeometry::fullScreenFrame(m_desktopSize);
        else if (it.key().kind() == WindowKey::Kind::filePicker && state.pickerSize)
            state.frame = WindowGeometry::pickerFrame(*state.pickerSize, state.frame.topLeft(), m_desktopSize);
        else
            continue;
        putWindow(it.key(), state);
    }
}

void SystemState::setQuitHandler(AppID app, std::function<void()> handler)
{
    m_quitHandlers.insert(app, std::move(handler));
}

void SystemState::setCloseGuard(std::function<bool(const WindowKey &)> guard)
{
    m_closeGuard = std::move(guard);
}
