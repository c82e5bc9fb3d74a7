/*
 * Forwards each command to whatever the window holds at that moment: tab commands go to the
 * current tab, tab-list commands to the model, and window commands to the system. Nothing is
 * cached between calls, so a switch of tab or model needs no update here. The one piece of state
 * is the turn of the reload symbol.
 */
#include "Apps/Explorer/Window/ExplorerCommands.h"

#include "Apps/Explorer/Window/ExplorerWindow.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"

#include <QClipboard>
#include <QGuiApplication>

// The window is also the QObject parent, so this object is deleted with it and the reference needs
// no null check; what the window returns does.
ExplorerCommands::ExplorerCommands(ExplorerWindow &window) : QObject(&window), m_window(window) {}

void ExplorerCommands::newTab()
{
    if (ExplorerModel *model = m_window.model())
        model->newTab();
}

void ExplorerCommands::newPrivateWindow()
{
    // Needs only the system, so it works even while this window has no model or tab.
    if (SystemState *system = m_window.system())
        system->windows().apps().openWindow(AppID::explorer, {.isPrivate = true});
}

void ExplorerCommands::reopenClosedTab()
{
    if (ExplorerModel *model = m_window.model())
        model->reopenClosed();
}

void ExplorerCommands::duplicateTab()
{
    if (ExplorerModel *model = m_window.model())
        model->duplicate(m_window.tab());
}

void ExplorerCommands::copyLink()
{
    if (BrowserTab *current = m_window.tab())
        QGuiApplication::clipboard()->setText(current->address());
}

void ExplorerCommands::home()
{
    BrowserTab *current = m_window.tab();
    BrowserServices *browser = m_window.browser();
    if (!current || !browser)
        return;
    // Without a configured home address, home means the start page of the same tab.
    if (const auto url = browser->prefs().homeURL())
        current->load(*url);
    else
        current->showFavorites();
}

void ExplorerCommands::back()
{
    if (BrowserTab *current = m_window.tab())
        current->back();
}

void ExplorerCommands::forward()
{
    if (BrowserTab *current = m_window.tab())
        current->forward();
}

void ExplorerCommands::reload()
{
    if (BrowserTab *current = m_window.tab())
        current->reload();
}

void ExplorerCommands::reloadOrStop()
{
    BrowserTab *current = m_window.tab();
    if (!current)
        return;
    if (current->isLoading()) {
        current->stop();
        return;
    }
    // The angle adds up instead of resetting, so each click turns the symbol onward: three reloads
    // reach 1080. Stopping a load returned above and leaves it alone.
    m_refreshSpin += 360;
    Q_EMIT refreshSpinChanged();
    current->reload();
}

void ExplorerCommands::zoomIn()
{
    if (BrowserTab *current = m_window.tab())
        current->setZoom(current->zoom() + 0.1);
}

void ExplorerCommands::zoomOut()
{
    if (BrowserTab *current = m_window.tab())
        current->setZoom(current->zoom() - 0.1);
}

void ExplorerCommands::actualSize()
{
    if (BrowserTab *current = m_window.tab())
        current->setZoom(1.0);
}

void ExplorerCommands::explorerSettings()
{
    if (SystemState *system = m_window.system())
        system->windows().openExplorerSettings();
}

void ExplorerCommands::toggleFavorite()
{
    BrowserServices *browser = m_window.browser();
    if (BrowserTab *current = m_window.tab(); current && browser)
        browser->prefs().toggleFavorite(current->title(), current->address());
}

void ExplorerCommands::selectNextTab(int offset)
{
    if (ExplorerModel *model = m_window.model())
        model->selectNext(offset);
}

// Favourites and history are stored text: only the schemes a stored address may open load.
void ExplorerCommands::openAddress(const QUrl &url)
{
    if (BrowserTab *current = m_window.tab())
        current->loadStored(url.toString());
}

bool ExplorerCommands::canGoForward() const
{
    BrowserTab *current = m_window.tab();
    if (!current)
        return false;
    // On the start page the engine may still hold the page that was open before; a non-empty
    // engine URL then enables Forward even when the tab's own history has nothing ahead.
    return current->canGoForward() || (current->isHome() && !current->engine().url().isEmpty());
}

#include "moc_ExplorerCommands.cpp"
