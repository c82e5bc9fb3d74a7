/*
 * Takes windows off the desktop: an app's main window is minimised first and removed after a
 * delay, other windows go at once, and closeEverything() empties the table in one pass. close()
 * ends in removeClosed() either way, which tells the app only after the window has left the table.
 * Both ways of quitting ask the checks before they touch a window, so a refusal leaves the windows
 * as they were.
 */
#include "Model/SystemState/WindowTable.h"

#include "Model/SystemState/DockStore.h"
#include "Model/SystemState/Overlays.h"
#include "Model/SystemState/PageRequests.h"

// Closing, quitting and minimising. A closing window's delayed removal checks the closing set when
// it runs instead of being cancelled.

namespace {
constexpr qint64 kCloseRemovalMs = 320;
}

void WindowTable::close(const WindowKey &key)
{
    // The pending file panel's window closes through its centre, which cancels the request and
    // then closes the window again.
    if (m_apps.guardClose(key))
        return;
    invalidateScheduledReveal(key);

    if (key.kind() == WindowKey::Kind::app && m_windows.contains(key)) {
        m_closing.insert(key);
        m_dock.swallow();
        WindowState state = m_windows.value(key);
        state.isMinimized = true;
        putWindow(key, state);
        m_clock.after(kCloseRemovalMs, this, [this, key] {
            // remove() answers true only while the key is still in the set. After a second close()
            // the later timer finds nothing, and once closeEverything() has cleared the set a
            // pending timer removes nothing.
            if (m_closing.remove(key))
                removeClosed(key);
        });
        return;
    }

    m_tabStrips.forget(key);
    removeClosed(key);
}

void WindowTable::removeClosed(const WindowKey &key)
{
    removeWindow(key);
    m_apps.windowClosed(key);
    if (key == WindowKey::app(AppID::explorer))
        m_pages.setExplorerRequest(QUrl());
}

void WindowTable::quit(AppID app)
{
    if (!m_apps.mayQuit(app))
        return;
    m_apps.runQuitHandler(app);
    if (m_runningApps.remove(app))
        Q_EMIT runningAppsChanged();
    // A copy of the keys, since close() takes windows out of m_windows during the loop.
    const QList<WindowKey> keys = m_windows.keys();
    for (const WindowKey &key : keys) {
        if (key.owner() == app)
            close(key);
    }
}

bool WindowTable::closeEverything()
{
    if (!m_apps.mayLeave())
        return false;
    m_apps.runQuitHandlers();
    m_overlays.dismissOverlays();
    m_overlays.clearBanners();
    Q_EMIT closingEverything();

    m_closing.clear();
    // Taken before the table is cleared: the apps are told of these windows further down, when
    // m_windows no longer holds them.
    const QList<WindowKey> keys = m_windows.keys();
    for (const WindowKey &key : keys)
        invalidateScheduledReveal(key);
    if (!m_windows.isEmpty()) {
        m_windows.clear();
        Q_EMIT windowsChanged();
    }
    if (!m_runningApps.isEmpty()) {
        m_runningApps.clear();
        Q_EMIT runningAppsChanged();
    }
    setZOrder({});
    for (const WindowKey &key : keys)
        m_apps.windowClosed(key);
    m_tabStrips.clear();
    updateFront();
    return true;
}

void WindowTable::minimize(const WindowKey &key)
{
    invalidateScheduledReveal(key);
    m_dock.swallow();
    // A key without a window stores nothing, so minimising can't bring a closed window back into
    // the table.
    if (auto state = windowState(key)) {
        state->isMinimized = true;
        putWindow(key, *state);
    }
}

void WindowTable::goHome()
{
    m_overlays.dismissOverlays();
    if (!m_windows.isEmpty())
        m_dock.swallow();
    const QList<WindowKey> keys = m_windows.keys();
    for (const WindowKey &key : keys) {
        invalidateScheduledReveal(key);
        WindowState state = m_windows.value(key);
        state.isMinimized = true;
        putWindow(key, state);
    }
}
