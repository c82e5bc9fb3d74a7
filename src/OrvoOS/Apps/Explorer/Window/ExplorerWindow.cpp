/*
 * Connects one browser window's view to its model and to the system's shared state. The setters
 * and componentComplete all lead to attach, which finds the model for the window key, drops the
 * old connections, makes new ones and then brings every derived value up to date. From then on
 * signals drive small update methods, each of which recomputes its value from the source and
 * signals only a change. The address field has two modes: it mirrors the current tab until it
 * gains focus, then holds what is typed until focus leaves.
 */
#include "Apps/Explorer/Window/ExplorerWindow.h"

#include "Apps/Explorer/Toolbar/AddressDisplay.h"
#include "Apps/Explorer/Window/ExplorerCommands.h"
#include "Apps/Explorer/Window/ExplorerPanels.h"
#include "Apps/Explorer/Window/FindBarFocus.h"
#include "Apps/Explorer/Window/PageFilePanel.h"
#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserServices.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/DownloadsManager.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/SystemState/SystemState.h"
#include "Model/SystemState/WindowKey.h"
#include "Platform/AppPaths.h"


ExplorerWindow::ExplorerWindow(QObject *parent)
    : QObject(parent)
    , m_panels(new ExplorerPanels(this))
    , m_findBar(new FindBarFocus(*this))
    , m_commands(new ExplorerCommands(*this))
{
    // Connected once for the window's lifetime and kept out of m_connections, because the panels
    // belong to the window and not to the attached model.
    connect(m_panels, &ExplorerPanels::showDownloadsChanged, this, &ExplorerWindow::updateInputGate);
    connect(m_panels, &ExplorerPanels::showHistoryChanged, this, &ExplorerWindow::updateInputGate);
}

ExplorerWindow::~ExplorerWindow()
{
    // The view goes away: its pages stop, but stay open, and ask for files no more.
    setWindowVisible(false);
    // The pages stay open without this window, so the model must not keep a host that presents
    // panels for it.
    if (m_model)
        m_model->setFilePanelHost({});
}

// The three setters that decide the model share one pattern: ignore an equal value, signal, then
// attach again. They may be called in any order, since attach finds no model until system, browser
// and a valid key are all there.
void ExplorerWindow::setSystem(SystemState *system)
{
    if (!assignChanged(m_system, system))
        return;
    Q_EMIT systemChanged();
    attach();
}

void ExplorerWindow::setBrowser(BrowserServices *browser)
{
    if (!assignChanged(m_browser, browser))
        return;
    Q_EMIT browserChanged();
    attach();
}

void ExplorerWindow::setWindowKey(const QString &key)
{
    if (!assignChanged(m_windowKey, key))
        return;
    Q_EMIT windowKeyChanged();
    attach();
}

FolderPickerCenter *ExplorerWindow::folderPicker() const
{
    return m_folderPicker;
}

void ExplorerWindow::setFolderPicker(FolderPickerCenter *picker)
{
    if (!assignChanged(m_folderPicker, picker))
        return;
    Q_EMIT folderPickerChanged();
    // The picker has no part in choosing the model, so only the file panel host is renewed and the
    // connections stay.
    hostFilePanels();
}

// Gives the model a pair of callbacks, one to present a file panel and one to close it. Runs when
// the model or the picker changes; if the picker or browser is absent, an empty host replaces any
// earlier one.
void ExplorerWindow::hostFilePanels()
{
    if (!m_model)
        return;
    if (!m_folderPicker || !m_browser) {
        m_model->setFilePanelHost({});
        return;
    }
    // The callbacks live in the model and may run after the picker or browser is gone, so they
    // hold guarded pointers and not this window.
    const QPointer<FolderPickerCenter> picker = m_folderPicker;
    const QPointer<BrowserServices> browser = m_browser;
    m_model->setFilePanelHost({
        [picker, browser](FileChoice choice) {
            // The page is still owed a reply, so the choice is answered empty instead of being
            // dropped.
            if (!picker || !browser) {
                choice.answer({});
                return;
            }
            // The choice is moved into the request here and must not be used afterwards.
            FolderPickerRequest request = pageFilePanel(std::move(choice));
            // Uploads start in Documents, what a page saves in the download folder, each in the
            // folder last shown for it once there is one.
            const bool saving = request.mode.kind == FolderPickerMode::Kind::save;
            request.fallback = saving ? QUrl::fromLocalFile(browser->prefs().downloadFolderPath()) : AppPaths::documents();
            request.start = FilePanel::startFolder(picker->defaults(), request.rememberKey.value_or(QString()), request.fallback);
            picker->present(std::move(request));
        },
        [picker](const QUuid &id) {
            // Closes the panel only if it still shows the request with this id; a different
            // request that has since taken its place stays open.
            if (picker && picker->request() && picker->request()->id == id)
                picker->finish();
        },
    });
}

void ExplorerWindow::componentComplete()
{
    // Until this is set attach returns at once, so the properties assigned while the component is
    // being created cause one attach here and not one each.
    m_complete = true;
    attach();
}

// Undoes what attach and followTab connected but keeps m_model, so attach can compare the old
// model with the new one. Clearing m_followedTab makes the next followTab connect again even when
// the current tab is the same.
void ExplorerWindow::detach()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    for (const QMetaObject::Connection &connection : std::as_const(m_tabConnections))
        disconnect(connection);
    m_tabConnections.clear();
    m_followedTab = nullptr;
}

// Coming into view: a pending request opens, the field shows the address, the model learns
// whether the window can be seen.
void ExplorerWindow::attach()
{
    if (!m_complete)
        return;
    // Must come before the new connections; otherwise a second attach to the same model would run
    // every handler twice.
    detach();
    const auto key = WindowKey::fromString(m_windowKey);
    ExplorerModel *model = m_system && m_browser && key
                               ? BrowserWindows::shownModel(m_system->windows(), *key, m_browser->mainModel())
                               : nullptr;
    if (model != m_model) {
        // The model left behind is told it is out of view and loses its file panel host before the
        // new one takes over, so it does not keep acting for a window that no longer shows it.
        if (m_model) {
            m_model->setWindowVisible(false);
            m_model->setFilePanelHost({});
        }
        m_model = model;
        hostFilePanels();
        Q_EMIT modelChanged();
        Q_EMIT darkChanged();
        Q_EMIT engineNameChanged();
    }
    // Without a model nothing is connected; the next setter call that changes a value tries again.
    if (!m_model)
        return;

    WindowTable &windows = m_system->windows();
    PageRequests &pages = m_system->pages();
    Overlays &overlays = m_system->overlays();
    BrowserPrefs &prefs = m_browser->prefs();
    DownloadsManager &downloads = m_browser->downloads();
    // Every connection made here is kept in the list, because detach can only remove what it finds
    // there. The handlers fall into groups: front and minimized state, requests from the system,
    // whatever blocks page input, preferences that change shown text, and the model's own signals.
    m_connections = {
        connect(&windows, &WindowTable::frontWindowChanged, this, &ExplorerWindow::updateFront),
        connect(&windows, &WindowTable::windowsChanged, this, &ExplorerWindow::updateMinimized),
        connect(&windows, &WindowTable::windowChanged, this,
                [this](const QString &changed) {
                    // The signal names the window that changed, and other windows' changes are
                    // skipped.
                    if (changed == m_windowKey)
                        updateMinimized();
                }),
        connect(&pages, &PageRequests::explorerRequestChanged, this, &ExplorerWindow::handleRequest),
        connect(&pages, &PageRequests::explorerShowFavoritesChanged, this, &ExplorerWindow::showStartPageOnRequest),
        connect(&pages, &PageRequests::tabDraggingChanged, this, &ExplorerWindow::updateInputGate),
        connect(&overlays, &Overlays::spotlightOpenChanged, this, &ExplorerWindow::updateInputGate),
        connect(&overlays, &Overlays::controlCenterOpenChanged, this, &ExplorerWindow::updateInputGate),
        connect(&overlays, &Overlays::bannersChanged, this, &ExplorerWindow::updateInputGate),
        connect(&m_system->preferences(), &Preferences::isDarkChanged, this, &ExplorerWindow::darkChanged),
        connect(&prefs, &BrowserPrefs::showFullAddressChanged, this,
                [this] {
                    // A preference change must not overwrite text being typed; the new form
                    // appears once focus leaves the field.
                    if (!m_fieldFocused)
                        showShownAddress();
                }),
        connect(prefs.search(), &SearchPrefs::searchEngineChanged, this, &ExplorerWindow::engineNameChanged),
        connect(prefs.search(), &SearchPrefs::privateSearchEngineChanged, this, &ExplorerWindow::engineNameChanged),
        connect(&downloads, &DownloadsManager::countChanged, this, &ExplorerWindow::downloadsCountChanged),
        connect(m_model, &ExplorerModel::selectedTabChanged, this,
                [this] {
                    // Selecting another tab rewrites the field even during editing, unlike an
                    // address change within the same tab.
                    followTab();
                    showShownAddress();
                }),
        connect(m_model, &ExplorerModel::focusAddressTokenChanged, this, [this] { setFieldFocused(true); }),
    };
    // Takes the present count as the baseline, so downloads that were there before attaching do
    // not count as new.
    m_downloadCount = downloads.count();

    // The request goes first because it may change the selected tab; followTab and
    // showShownAddress then work with the result. The last two calls set front, visibility and
    // input state for the model just attached.
    handleRequest();
    followTab();
    showShownAddress();
    updateFront();
    updateMinimized();
}

BrowserTab *ExplorerWindow::currentTab() const
{
    return m_model ? m_model->selectedTab() : nullptr;
}

BrowserTab *ExplorerWindow::tab() const
{
    return currentTab();
}

bool ExplorerWindow::isPrivate() const
{
    return m_model && m_model->isPrivate();
}

bool ExplorerWindow::dark() const
{
    // A private window is dark whatever the system preference says.
    return isPrivate() || (m_system && m_system->preferences().isDark());
}

QString ExplorerWindow::engineName() const
{
    BrowserTab *current = currentTab();
    // The tab's own private flag picks between the two search engines; without a browser or tab
    // the name is empty.
    return m_browser && current ? m_browser->prefs().search()->engineTitle(current->isPrivate()) : QString();
}

// The field follows the current tab's address while it is not being edited.
void ExplorerWindow::followTab()
{
    BrowserTab *current = currentTab();
    // Returning early for the same tab avoids a second address connection and needless signals.
    if (current == m_followedTab)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_tabConnections))
        disconnect(connection);
    m_tabConnections.clear();
    m_followedTab = current;
    if (current) {
        m_tabConnections.append(connect(current, &BrowserTab::addressChanged, this, [this] {
            if (!m_fieldFocused)
                showShownAddress();
        }));
    }
    Q_EMIT tabChanged();
    // The engine name depends on the current tab, so it may change along with it.
    Q_EMIT engineNameChanged();
}

void ExplorerWindow::showShownAddress()
{
    BrowserTab *current = currentTab();
    setField(current ? displayed(current->address()) : QString());
}

QString ExplorerWindow::displayed(const QString &address) const
{
    // Without a browser there is no preference to read, and the short host-only form is used.
    return AddressDisplay::displayed(address, m_browser && m_browser->prefs().showFullAddress());
}

QString ExplorerWindow::pageMark(bool isHome, const QString &address) const
{
    return AddressDisplay::pageMark(isHome, address);
}

int ExplorerWindow::zoomPercent(double zoom) const
{
    return AddressDisplay::zoomPercent(zoom);
}

void ExplorerWindow::updateFront()
{
    const auto front = m_system ? m_system->windows().frontWindow() : std::nullopt;
    // With no front window this is false, so the window never counts as front by default.
    const bool value = front && front->toString() == m_windowKey;
    if (value != m_isFront) {
        m_isFront = value;
        Q_EMIT isFrontChanged();
    }
    // Runs even if the front state did not change, since attach relies on it to refresh the gate.
    updateInputGate();
}

void ExplorerWindow::updateMinimized()
{
    const auto key = WindowKey::fromString(m_windowKey);
    const auto state = m_system && key ? m_system->windows().windowState(*key) : std::nullopt;
    // A window the table has no state for counts as not minimized, and so as visible, while the
    // input gate refuses it.
    const bool value = state && state->isMinimized;
    if (value != m_isMinimized) {
        m_isMinimized = value;
        Q_EMIT isMinimizedChanged();
    }
    // Called even when the value is unchanged, because a newly attached model has not yet been
    // told whether it is in view.
    setWindowVisible(!value);
    updateInputGate();
}

void ExplorerWindow::setWindowVisible(bool visible)
{
    if (m_model)
        m_model->setWindowVisible(visible);
}

// Recomputes from scratch whether the page may take input. Every condition must hold: this window
// is in front and not minimized, no tab is being dragged, neither panel is open, and no Spotlight,
// Control Center or banner is showing. One banner is enough to close the gate, and it opens again
// only when the last blocker goes. A new condition also needs its change signal connected to this
// method, or the gate goes stale.
void ExplorerWindow::updateInputGate()
{
    bool value = false;
    if (m_system) {
        const auto key = WindowKey::fromString(m_windowKey);
        // Reads the window state directly instead of m_isMinimized, so the result does not depend
        // on which update method ran first.
        const auto state = key ? m_system->windows().windowState(*key) : std::nullopt;
        const Overlays &overlays = m_system->overlays();
        value = m_isFront && !m_system->pages().tabDragging() && !m_panels->anyShown()
             && !overlays.spotlightOpen() && !overlays.controlCenterOpen() && overlays.bannerCount() == 0 && state
             && !state->isMinimized;
    }
    if (assignChanged(m_pageAcceptsInput, value))
        Q_EMIT pageAcceptsInputChanged();
}

void ExplorerWindow::setField(const QString &value)
{
    if (assignChanged(m_field, value))
        Q_EMIT fieldChanged();
}

// Editing starts from the whole address; leaving the field drops what was typed.
void ExplorerWindow::setFieldFocused(bool value)
{
    if (!assignChanged(m_fieldFocused, value))
        return;
    Q_EMIT fieldFocusedChanged();
    BrowserTab *current = currentTab();
    // With no tab there is no address to show, so only the focus flag changes and the text stays.
    if (!current)
        return;
    if (value)
        setField(current->address());
    else
        showShownAddress();
}

// Only the Explorer app window takes requests; further browser windows leave them waiting.
void ExplorerWindow::handleRequest()
{
    if (!m_model || !m_system || m_windowKey != WindowKey::app(AppID::explorer).toString())
        return;
    const QUrl url = m_system->pages().explorerRequest();
    if (url.isEmpty())
        return;
    // Cleared before loading, so the request opens once: a nested or later call finds an empty URL
    // and returns.
    m_system->pages().setExplorerRequest(QUrl());
    BrowserTab *current = currentTab();
    // A tab on the start page is reused whatever the preference, since no page is lost; otherwise
    // the external-links preference decides between this tab and a new one.
    if (current->isHome() || m_browser->prefs().tabs()->externalLinks() == ExternalLinks::currentTab)
        current->load(url);
    else
        m_model->newTab(url, nullptr, true, nullptr);
    // Shows the requested address in full at once; when called from attach, showShownAddress
    // replaces it shortly after.
    setField(url.toString());
}

void ExplorerWindow::showStartPageOnRequest()
{
    // Other browser windows may hear the same signal; one that is not in front returns here and
    // leaves the flag set.
    if (!m_system || !m_model || !m_isFront || !m_system->pages().explorerShowFavorites())
        return;
    m_system->pages().setExplorerShowFavorites(false);
    currentTab()->showFavorites();
}

// A new download opens the panel of the front window only; clearing downloads opens nothing.
void ExplorerWindow::downloadsCountChanged()
{
    const int count = m_browser ? m_browser->downloads().count() : 0;
    const bool grew = count > m_downloadCount;
    // Stored even when no panel opens, so downloads begun while another window was in front do not
    // count as new later. Going from 2 to 3 counts as growth, from 3 to 0 does not.
    m_downloadCount = count;
    // The browser needs no check here: without one the count is 0, which cannot exceed an earlier
    // count.
    if (grew && m_isFront && m_browser->prefs().showDownloadsOnStart())
        m_panels->setShowDownloads(true);
}

// The order matters: the typed text goes to the tab first, because leaving the field replaces it
// with the tab's address.
void ExplorerWindow::submit()
{
    if (BrowserTab *current = currentTab())
        current->submit(m_field);
    setFieldFocused(false);
    // Repeated because setFieldFocused does nothing if the field had already lost focus, which
    // would leave the typed text standing.
    showShownAddress();
}

void ExplorerWindow::escape()
{
    // Losing focus is what restores the address; pressing escape outside the field changes
    // nothing.
    setFieldFocused(false);
}

// Builds a new menu on each call. The enabled flags are fixed at that moment, so a menu already
// open does not follow later changes of tab; the commands themselves look up the current tab when
// they run.
MenuItems ExplorerWindow::menu()
{
    BrowserTab *current = currentTab();
    // Duplicate Tab and Copy Link need a real page, so they are disabled on the start page and
    // without a tab.
    const bool onPage = current && !current->isHome();
    // The menu may outlive the window: it stays open while the window closes.
    auto run = [](auto *target, auto command) {
        // Binds a member function to its object, so the same helper serves both the commands and
        // the panels.
        return [target = QPointer(target), command] {
            if (target)
                (target.data()->*command)();
        };
    };
    auto shortcut = [](const char *text) { return std::optional<QString>(QString::fromUtf8(text)); };
    MenuItems menu;
    menu.items = {
        MenuItem::button(QStringLiteral("Zoom In"), run(m_commands, &ExplorerCommands::zoomIn),
                         {.shortcut = shortcut("⌘+")}),
        MenuItem::button(QStringLiteral("Zoom Out"), run(m_commands, &ExplorerCommands::zoomOut),
                         {.shortcut = shortcut("⌘\u2212")}),
        MenuItem::button(QStringLiteral("Actual Size"), run(m_commands, &ExplorerCommands::actualSize),
                         {.shortcut = shortcut("⌘0")}),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("New Tab"), run(m_commands, &ExplorerCommands::newTab),
                         {.shortcut = shortcut("⌘T")}),
        MenuItem::button(QStringLiteral("New Private Window"), run(m_commands, &ExplorerCommands::newPrivateWindow),
                         {.shortcut = shortcut("⇧⌘N")}),
        MenuItem::button(QStringLiteral("Reopen Closed Tab"), run(m_commands, &ExplorerCommands::reopenClosedTab),
                         {.shortcut = shortcut("⇧⌘T"), .enabled = m_model && m_model->canReopenClosed()}),
        MenuItem::button(QStringLiteral("Duplicate Tab"), run(m_commands, &ExplorerCommands::duplicateTab),
                         {.enabled = onPage}),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Copy Link"), run(m_commands, &ExplorerCommands::copyLink), {.enabled = onPage}),
        MenuItem::button(QStringLiteral("explorer.home"), run(m_commands, &ExplorerCommands::home)),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("History"), run(m_panels, &ExplorerPanels::toggleHistory),
                         {.shortcut = shortcut("⌘Y")}),
        MenuItem::button(QStringLiteral("Downloads"), run(m_panels, &ExplorerPanels::toggleDownloads),
                         {.shortcut = shortcut("⌥⌘L")}),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Explorer Settings\u2026"),
                         run(m_commands, &ExplorerCommands::explorerSettings),
                         {.shortcut = shortcut("⌘;")}),
    };
    return menu;
}

#include "moc_ExplorerWindow.cpp"
