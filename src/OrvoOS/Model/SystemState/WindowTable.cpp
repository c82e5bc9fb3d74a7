/*
 * Keeps the simulated windows' states, their stacking order and the running apps, and tells
 * observers when these change. Operations such as open, focus and moveWindow copy a state, edit
 * the copy and hand it to putWindow, while stacking changes go through setZOrder; both finish a
 * real change with updateFront, which derives the front window, full screen and focused app again.
 * A new window is stored folded, placed on top, then unfolded by a deferred step that a later
 * action can cancel through a generation counter. The string overloads parse their argument and
 * forward to the typed methods.
 */
#include "Model/SystemState/WindowTable.h"

#include "Model/SystemState/DockStore.h"
#include "Model/SystemState/Overlays.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/SystemState/Preferences.h"

WindowTable::WindowTable(Clock &clock, const Preferences &preferences, Overlays &overlays, DockStore &dock,
                         PageRequests &pages, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_preferences(preferences)
    , m_overlays(overlays)
    , m_dock(dock)
    , m_pages(pages)
    , m_tiling(*this, preferences, overlays, this)
    , m_tabStrips(*this, this)
    , m_apps(*this, this)
{
    // Gives updateWorkArea a real baseline, so its first call signals only if the area differs
    // from the one at construction.
    m_workArea = workArea();
    connect(&preferences, &Preferences::dockIconSizeChanged, this, &WindowTable::updateWorkArea);
    connect(&preferences, &Preferences::reduceMotionChanged, this, &WindowTable::windowSpringChanged);
}

std::optional<WindowState> WindowTable::windowState(const WindowKey &key) const
{
    const auto it = m_windows.constFind(key);
    if (it == m_windows.cend())
        return std::nullopt;
    return *it;
}

std::optional<WindowKey> WindowTable::frontWindow() const
{
    // The order runs back to front, so the search starts at its end. Keys without a state and
    // minimised windows are passed over, which lets a folded window keep its place in the order.
    for (auto it = m_zOrder.crbegin(); it != m_zOrder.crend(); ++it) {
        const auto state = m_windows.constFind(*it);
        if (state != m_windows.cend() && !state->isMinimized)
            return *it;
    }
    return std::nullopt;
}

QString WindowTable::frontWindowRaw() const
{
    const auto key = frontWindow();
    return key ? key->toString() : QString();
}

std::optional<AppID> WindowTable::focusedApp() const
{
    const auto key = frontWindow();
    if (m_desktopActive || !key)
        return std::nullopt;
    return key->owner();
}

bool WindowTable::inFullScreen() const
{
    const auto key = frontWindow();
    return key && m_windows.value(*key).isFullScreen;
}

QString WindowTable::focusedAppRaw() const
{
    return m_focusedApp ? AppIDs::rawValue(*m_focusedApp) : QString();
}

bool WindowTable::isOpen(AppID app) const
{
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        if (it.key().owner() == app)
            return true;
    }
    return false;
}

QStringList WindowTable::windowKeys() const
{
    QStringList keys;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        keys.append(it.key().toString());
    // QHash iterates in no fixed order; sorting keeps the list stable between calls.
    keys.sort();
    return keys;
}

QStringList WindowTable::zOrderRaw() const
{
    QStringList keys;
    for (const WindowKey &key : m_zOrder)
        keys.append(key.toString());
    return keys;
}

QStringList WindowTable::runningAppsRaw() const
{
    QStringList apps;
    // Walking allCases rather than the set gives the apps a fixed order.
    for (AppID app : AppIDs::allCases()) {
        if (m_runningApps.contains(app))
            apps.append(AppIDs::rawValue(app));
    }
    return apps;
}

void WindowTable::setDesktopActive(bool value)
{
    assign(m_desktopActive, value, &WindowTable::desktopActiveChanged);
    // The focused app depends on this flag, so it can change here although no window did.
    updateFront();
}

QRectF WindowTable::workArea() const
{
    return WindowGeometry::workArea(m_desktopSize, m_preferences.dockIconSize());
}

void WindowTable::setHostFullScreen(bool value)
{
    assign(m_hostFullScreen, value, &WindowTable::hostFullScreenChanged);
}

Spring WindowTable::windowSpring() const
{
    return m_preferences.reduceMotion() ? Spring{0.2, 1.0} : flow();
}

void WindowTable::putWindow(const WindowKey &key, const WindowState &state)
{
    // An unchanged state ends here without signals, so callers may write back a state without
    // checking whether they altered it.
    const auto it = m_windows.constFind(key);
    if (it != m_windows.cend() && *it == state)
        return;
    m_windows.insert(key, state);
    Q_EMIT windowChanged(key.toString());
    Q_EMIT windowsChanged();
    updateFront();
}

void WindowTable::removeWindow(const WindowKey &key)
{
    // The state goes before the order entry, so the updateFront inside setZOrder already works on
    // a table without this window.
    const bool removed = m_windows.remove(key);
    QList<WindowKey> order = m_zOrder;
    order.removeAll(key);
    setZOrder(order);
    if (removed) {
        Q_EMIT windowChanged(key.toString());
        Q_EMIT windowsChanged();
    }
    updateFront();
}

void WindowTable::insertRunning(AppID app)
{
    if (m_runningApps.contains(app))
        return;
    m_runningApps.insert(app);
    Q_EMIT runningAppsChanged();
}

void WindowTable::setZOrder(const QList<WindowKey> &order)
{
    if (order == m_zOrder)
        return;
    m_zOrder = order;
    Q_EMIT zOrderChanged();
    updateFront();
}

void WindowTable::updateFront()
{
    // The fields hold the last announced values. Comparing them with fresh results means that
    // raising a window behind a still visible front one, or repeating a call, emits nothing.
    assign(m_front, frontWindow(), &WindowTable::frontWindowChanged);
    assign(m_inFullScreen, inFullScreen(), &WindowTable::inFullScreenChanged);
    const std::optional<AppID> app = focusedApp();
    if (app == m_focusedApp)
        return;
    // Stored before the signal, because focusedAppRaw answers from this field instead of working
    // the app out again.
    m_focusedApp = app;
    Q_EMIT focusedAppChanged();
}

QRectF WindowTable::dockIconRect(AppID app) const
{
    const QHash<AppID, QRectF> frames = m_dock.dockIconFrames();
    const auto frame = frames.constFind(app);
    return WindowGeometry::dockIconRect(frame == frames.cend() ? std::nullopt : std::optional<QRectF>(*frame),
                                        m_desktopSize);
}

void WindowTable::updateWorkArea()
{
    const QRectF area = workArea();
    if (exactlyEqual(area, m_workArea))
        return;
    m_workArea = area;
    Q_EMIT workAreaChanged();
}

void WindowTable::bringToFront(const WindowKey &key)
{
    setDesktopActive(false);
    QList<WindowKey> order = m_zOrder;
    order.removeAll(key);
    order.append(key);
    setZOrder(order);
}

void WindowTable::invalidateScheduledReveal(const WindowKey &key)
{
    // Operator[] starts a missing key at 0, so the first call yields 1. A reveal scheduled with
    // generation 1 finds 2 after another call and gives up.
    ++m_revealGenerations[key];
}

void WindowTable::scheduleInitialReveal(const WindowKey &key)
{
    invalidateScheduledReveal(key);
    const quint64 generation = m_revealGenerations.value(key);
    m_clock.after(0, this, [this, key, generation] {
        // By now the window may have been restored, scheduled again, marked as closing or removed;
        // in those cases the later action stands and the reveal does nothing.
        if (m_revealGenerations.value(key) != generation || m_closing.contains(key))
            return;
        auto state = windowState(key);
        if (!state || !state->isMinimized)
            return;
        state->isMinimized = false;
        putWindow(key, *state);
    });
}

void WindowTable::open(AppID app)
{
    if (app == AppID::spotlight) {
        // Search gets no window here and is not marked as running.
        m_overlays.toggleSpotlight();
        return;
    }
    m_dock.cancelSwallow();
    insertRunning(app);
    m_overlays.dismissOverlays();
    const WindowKey key = WindowKey::app(app);
    // The count is taken before the new window is stored and includes minimised windows and those
    // of other apps: with two windows in the table, the third is placed with count 2.
    const QRectF frame = WindowGeometry::initialFrame(app, workArea(), int(m_windows.size()));
    // A close still pending for this window will find it kept.
    m_closing.remove(key);
    if (auto state = windowState(key)) {
        // The window unfolds right here, so a reveal still waiting from its creation is made void.
        invalidateScheduledReveal(key);
        state->isMinimized = false;
        putWindow(key, *state);
    } else {
        WindowState created;
        created.frame = frame;
        // Starting folded gives the reveal a change to animate from. Until then frontWindow skips
        // this window, even though it is raised below.
        created.isMinimized = true;
        putWindow(key, created);
        scheduleInitialReveal(key);
    }
    // Raising comes after putWindow, so the key has a state by the time it enters the order.
    bringToFront(key);
}

void WindowTable::focus(const WindowKey &key)
{
    setDesktopActive(false);
    if (auto state = windowState(key); state && state->isMinimized) {
        invalidateScheduledReveal(key);
        state->isMinimized = false;
        putWindow(key, *state);
    }
    // A window already on top needs no reordering; the desktop flag was cleared above, so its app
    // still regains the focus.
    if (m_zOrder.isEmpty() || m_zOrder.last() != key)
        bringToFront(key);
}

void WindowTable::moveWindow(const WindowKey &key, const QRectF &frame)
{
    auto state = windowState(key);
    if (!state || state->isFullScreen)
        return;
    // A picker takes only the top-left corner from the requested frame and keeps its stored size;
    // other windows take the whole frame, clamped.
    state->frame = state->pickerSize
        ? WindowGeometry::pickerFrame(*state->pickerSize, frame.topLeft(), m_desktopSize)
        : WindowGeometry::clamp(frame, m_desktopSize);
    // A frame set by a move replaces whatever full screen would have returned to.
    state->restoreFrame.reset();
    putWindow(key, *state);
}

void WindowTable::desktopSizeChanged(const QSizeF &size)
{
    // Width and height are compared singly because QSizeF's own == is fuzzy and would swallow tiny
    // changes.
    if (size.width() != m_desktopSize.width() || size.height() != m_desktopSize.height()) {
        m_desktopSize = size;
        Q_EMIT desktopSizeUpdated();
        updateWorkArea();
    }
    // putWindow inserts into m_windows and emits signals while this loop runs, so it iterates over
    // a copy that those writes cannot disturb.
    const QHash<WindowKey, WindowState> windows = m_windows;
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        WindowState state = it.value();
        if (state.isFullScreen)
            state.frame = WindowGeometry::fullScreenFrame(m_desktopSize);
        else if (it.key().kind() == WindowKey::Kind::filePicker && state.pickerSize)
            state.frame = WindowGeometry::pickerFrame(*state.pickerSize, state.frame.topLeft(), m_desktopSize);
        else
            continue;
        // Runs even when the size was unchanged; putWindow then drops the states that come out
        // equal. Ordinary windows are skipped above and keep their frames.
        putWindow(it.key(), state);
    }
}

void WindowTable::setQuitHandler(AppID app, std::function<bool()> handler)
{
    m_quitHandlers.insert(app, std::move(handler));
}

void WindowTable::setLeaveCheck(std::function<bool()> check)
{
    m_leaveCheck = std::move(check);
}

void WindowTable::setCloseGuard(std::function<bool(const WindowKey &)> guard)
{
    m_closeGuard = std::move(guard);
}

// QML entry points

void WindowTable::open(const QString &app)
{
    if (const auto id = AppIDs::fromRawValue(app))
        open(*id);
}

void WindowTable::focus(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        focus(*k);
}

void WindowTable::close(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        close(*k);
}

void WindowTable::minimize(const QString &key)
{
    if (const auto k = WindowKey::fromString(key))
        minimize(*k);
}

bool WindowTable::hasWindow(const QString &key) const
{
    const auto k = WindowKey::fromString(key);
    return k && m_windows.contains(*k);
}

WindowState WindowTable::windowState(const QString &key) const
{
    const auto k = WindowKey::fromString(key);
    // A key that parses but has no window also gives a default state, so hasWindow is needed to
    // tell the cases apart.
    return k ? m_windows.value(*k) : WindowState();
}

bool WindowTable::isOpen(const QString &app) const
{
    const auto id = AppIDs::fromRawValue(app);
    return id && isOpen(*id);
}

#include "moc_WindowTable.cpp"
