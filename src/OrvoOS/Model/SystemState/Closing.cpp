#include "Model/SystemState/SystemState.h"

#include "Model/Browser/ExplorerModel.h"

// Closing, quitting, minimising and the Dock swallow. The delayed steps (a closing window's
// removal, the swallow's three stages) each check their guard when they run instead of being
// cancelled: the closing set and the swallow token.

namespace {
constexpr qint64 kCloseRemovalMs = 320;
}

void SystemState::close(const WindowKey &key)
{
    // The pending file panel's window closes through its centre, which cancels the request and
    // then closes the window again.
    if (m_closeGuard && m_closeGuard(key))
        return;
    invalidateScheduledReveal(key);

    if (key.kind() == WindowKey::Kind::app && m_windows.contains(key)) {
        m_closing.insert(key);
        swallowIntoDock();
        WindowState state = m_windows.value(key);
        state.isMinimized = true;
        putWindow(key, state);
        m_clock.after(kCloseRemovalMs, this, [this, key] {
            if (!m_closing.remove(key))
                return;
            removeWindow(key);
            if (key == WindowKey::app(AppID::explorer))
                setExplorerRequest(QUrl());
        });
        return;
    }

    removeWindow(key);
    forgetTabFrames(key);
    if (key.kind() == WindowKey::Kind::browser) {
        if (ExplorerModel *model = m_browserModels.take(key.uuid())) {
            model->deleteLater();
            Q_EMIT browserModelsChanged();
        }
    }
    if (key == WindowKey::app(AppID::explorer))
        setExplorerRequest(QUrl());
}

void SystemState::forgetTabFrames(const WindowKey &key)
{
    m_tabStripFrames.remove(key);
    m_tabChipsArea.remove(key);
    m_loneTabArea.remove(key);
}

void SystemState::quit(AppID app)
{
    if (m_runningApps.remove(app))
        Q_EMIT runningAppsChanged();
    const QList<WindowKey> keys = m_windows.keys();
    for (const WindowKey &key : keys) {
        if (key.owner() == app)
            close(key);
    }
    if (const auto handler = m_quitHandlers.value(app))
        handler();
}

void SystemState::runQuitHandlers()
{
    const auto handlers = m_quitHandlers;
    for (const auto &handler : handlers) {
        if (handler)
            handler();
    }
}

void SystemState::closeEverything()
{
    runQuitHandlers();
    dismissOverlays();
    if (!m_banners.isEmpty()) {
        m_banners.clear();
        Q_EMIT bannersChanged();
    }
    Q_EMIT closingEverything();

    m_closing.clear();
    for (const WindowKey &key : m_windows.keys())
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
    if (!m_browserModels.isEmpty()) {
        for (ExplorerModel *model : std::as_const(m_browserModels))
            model->deleteLater();
        m_browserModels.clear();
        Q_EMIT browserModelsChanged();
    }
    m_tabStripFrames.clear();
    m_tabChipsArea.clear();
    m_loneTabArea.clear();
    updateFocusedApp();
}

void SystemState::minimize(const WindowKey &key)
{
    invalidateScheduledReveal(key);
    swallowIntoDock();
    if (auto state = windowState(key)) {
        state->isMinimized = true;
        putWindow(key, *state);
    }
}

void SystemState::goHome()
{
    dismissOverlays();
    if (!m_windows.isEmpty())
        swallowIntoDock();
    const QList<WindowKey> keys = m_windows.keys();
    for (const WindowKey &key : keys) {
        invalidateScheduledReveal(key);
        WindowState state = m_windows.value(key);
        state.isMinimized = true;
        putWindow(key, state);
    }
}

void SystemState::swallowIntoDock()
{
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

void SystemState::cancelDockSwallow()
{
    ++m_swallowToken;
    setDockSwallowing(false);
    setDockBackdropMounted(false);
}

void SystemState::setDockSwallowing(bool value)
{
    assign(m_dockSwallowing, value, &SystemState::dockSwallowingChanged);
}

void SystemState::setDockBackdropMounted(bool value)
{
    assign(m_dockBackdropMounted, value, &SystemState::dockBackdropMountedChanged);
}
