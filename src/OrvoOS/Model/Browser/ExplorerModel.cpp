/*
 * Holds the tabs of one browser window and keeps list, selection and page activity in step.
 * ExplorerTabs stores the tabs and tells views about row changes; ExplorerModel makes, places and
 * releases them. Commands that change the tabs first change the list, then emit tabsChanged, then
 * go through setSelectedID if the selection is affected. That method clears the find answer,
 * updates which page is active and reports a new selected tab.
 */
#include "Model/Browser/ExplorerModel.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserContext.h"
#include "Model/Browser/BrowserEngine.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/ExplorerFind.h"

namespace {
// One spring per kind of tab change. Each is stored in tabSpring before the list or selection
// changes, so whoever reacts to that change already reads the matching one.
const Spring kInsertSpring{0.23, 0.82};
const Spring kRemoveSpring{0.23, 0.85};
const Spring kSelectSpring{0.2, 0.85};
const Spring kMoveSpring{0.2, 0.82};
} // namespace

ExplorerTabs::ExplorerTabs(QObject *parent) : QAbstractListModel(parent) {}

void ExplorerTabs::insert(int row, BrowserTab *tab)
{
    beginInsertRows(QModelIndex(), row, row);
    m_tabs.insert(row, tab);
    endInsertRows();
}

void ExplorerTabs::remove(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_tabs.removeAt(row);
    endRemoveRows();
}

void ExplorerTabs::move(int from, int to)
{
    // Qt counts the destination before the move: moving down lands before row to + 1.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_tabs.move(from, to);
    endMoveRows();
}

void ExplorerTabs::replaceAll(const QList<BrowserTab *> &tabs)
{
    beginResetModel();
    m_tabs = tabs;
    endResetModel();
}

int ExplorerTabs::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_tabs.size());
}

QVariant ExplorerTabs::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tabs.size() || role != tabRole)
        return {};
    return QVariant::fromValue(m_tabs.at(index.row()));
}

QHash<int, QByteArray> ExplorerTabs::roleNames() const
{
    return {{tabRole, "tab"}};
}

ExplorerModel::ExplorerModel(BrowserContext &context, BrowserTab *tab, bool isPrivate, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_tabs(new ExplorerTabs(this))
    , m_find(new ExplorerFind(*this))
{
    // A session brought by the tab wins over isPrivate; a new one is created only for a private
    // window whose tab brings none.
    if (tab && tab->privateSession())
        m_privateSession = tab->privateSession();
    else if (isPrivate)
        m_privateSession = QUuid::createUuid();
    BrowserTab *first = tab ? tab : makeTab(nullptr, m_privateSession);
    first->setParent(this);
    first->setOwner(this);
    m_tabs->insert(0, first);
    // Set directly, without setSelectedID, as nobody can be connected yet. m_lastSelected has to
    // match from the start so that the first real switch counts as a change.
    m_selectedID = first->id();
    m_lastSelected = first;
}

// Clears the owner here because child objects are deleted only after this body, when the model is
// no longer whole.
ExplorerModel::~ExplorerModel()
{
    // The tabs go with the model; their engines close their pages as they go.
    for (BrowserTab *tab : tabs())
        tab->setOwner(nullptr);
}

ExplorerModel *ExplorerModel::newWindow(BrowserContext &context, bool isPrivate, QObject *parent)
{
    auto *model = new ExplorerModel(context, nullptr, isPrivate, parent);
    applyOpenWith(context, context.prefs.newWindowsOpenWith(), *model->selectedTab());
    return model;
}

void ExplorerModel::applyOpenWith(BrowserContext &context, OpenWith choice, BrowserTab &tab)
{
    switch (choice) {
    case OpenWith::favorites: break;
    case OpenWith::homepage:
        if (const auto home = context.prefs.homeURL())
            tab.load(*home);
        break;
    case OpenWith::empty: tab.load(QUrl(QStringLiteral("about:blank"))); break;
    }
}

BrowserTab *ExplorerModel::makeTab(std::unique_ptr<BrowserEngine> engine, std::optional<QUuid> session)
{
    auto *tab = new BrowserTab(m_context, std::move(engine), session, this);
    tab->setOwner(this);
    return tab;
}

BrowserTab *ExplorerModel::freshTab()
{
    return makeTab(nullptr, m_privateSession);
}

int ExplorerModel::indexOf(const BrowserTab *tab) const
{
    return tab ? int(tabs().indexOf(const_cast<BrowserTab *>(tab))) : -1;
}

BrowserTab *ExplorerModel::currentTab() const
{
    for (BrowserTab *tab : tabs()) {
        if (tab->id() == m_selectedID)
            return tab;
    }
    return tabs().isEmpty() ? nullptr : tabs().first();
}

// Asking can change the window: an empty list gets a fresh, selected tab. setSelectedID calls back
// into this method, but by then the new tab is found by its id, so the recursion ends.
BrowserTab *ExplorerModel::selectedTab()
{
    if (BrowserTab *current = currentTab())
        return current;
    BrowserTab *tab = freshTab();
    m_tabs->insert(0, tab);
    setSelectedID(tab->id());
    Q_EMIT tabsChanged();
    return tab;
}

void ExplorerModel::setSelectedID(const QUuid &id)
{
    const bool changed = id != m_selectedID;
    m_selectedID = id;
    if (changed) {
        // An answer about another tab's page says nothing about this one's.
        m_find->setFound(std::nullopt);
        Q_EMIT selectedIDChanged();
    }
    // Every assignment refreshes which page is active.
    updatePageActivity();
    // Compared by pointer and not by id, since an id that matches no tab falls back to the first
    // one, which can change while the id stays.
    BrowserTab *now = selectedTab();
    if (now != m_lastSelected) {
        m_lastSelected = now;
        Q_EMIT selectedTabChanged();
    }
}

void ExplorerModel::setTabSpring(Spring spring)
{
    if (assignChanged(m_tabSpring, spring))
        Q_EMIT tabSpringChanged();
}

// The tab goes after an anchor: the given tab, else the selected one unless new tabs are appended.
// Without an anchor, or with one that is not in the list, position stays at the end. With the
// second of three tabs as anchor, the match at i = 1 gives position 2.
void ExplorerModel::insertNew(BrowserTab *tab, bool select, BrowserTab *after)
{
    setTabSpring(kInsertSpring);
    std::optional<QUuid> anchor;
    if (after)
        anchor = after->id();
    else if (!m_context.prefs.tabs()->appendNewTabs())
        anchor = m_selectedID;
    int position = tabCount();
    if (anchor) {
        for (int i = 0; i < tabCount(); ++i) {
            if (tabs().at(i)->id() == *anchor) {
                position = i + 1;
                break;
            }
        }
    }
    m_tabs->insert(position, tab);
    Q_EMIT tabsChanged();
    if (select)
        setSelectedID(tab->id());
}

BrowserTab *ExplorerModel::newTab(const std::optional<QUrl> &url, std::unique_ptr<BrowserEngine> engine, bool select,
                                  BrowserTab *after)
{
    BrowserTab *tab = makeTab(std::move(engine), m_privateSession);
    insertNew(tab, select, after);
    if (url) {
        tab->load(*url);
    } else {
        applyOpenWith(m_context, m_context.prefs.newTabsOpenWith(), *tab);
        focusAddress();
    }
    return tab;
}

BrowserTab *ExplorerModel::insertPopupTab(std::optional<QUuid> session)
{
    BrowserTab *tab = makeTab(nullptr, session);
    insertNew(tab, true, nullptr);
    return tab;
}

void ExplorerModel::focusAddress()
{
    ++m_focusAddressToken;
    Q_EMIT focusAddressTokenChanged();
}

void ExplorerModel::select(BrowserTab *tab)
{
    if (indexOf(tab) < 0)
        return;
    setTabSpring(kSelectSpring);
    setSelectedID(tab->id());
}

void ExplorerModel::selectNext(int offset)
{
    int i = -1;
    for (int k = 0; k < tabCount(); ++k) {
        if (tabs().at(k)->id() == m_selectedID)
            i = k;
    }
    if (i < 0 || tabCount() < 2)
        return;
    const int count = tabCount();
    // A remainder keeps the sign of a negative number, so count is added before the second one.
    // With three tabs, i = 0 and offset -1: -1 % 3 is -1, plus 3 is 2, the last tab.
    const int j = ((i + offset) % count + count) % count;
    select(tabs().at(j));
}

// Call this once the tab is out of the list. deleteLater keeps it alive until control returns to
// the event loop, so a tab whose own code led here can finish.
void ExplorerModel::release(BrowserTab *tab)
{
    tab->setOwner(nullptr);
    tab->deleteLater();
}

void ExplorerModel::close(BrowserTab *tab)
{
    const int i = indexOf(tab);
    if (i < 0)
        return;
    // The address and session are read before the page closes; a tab without an address leaves
    // nothing to reopen.
    const QUrl url = tab->engine().url();
    if (!url.isEmpty()) {
        m_closed.append({url, tab->privateSession()});
        Q_EMIT closedChanged();
    }
    tab->engine().close();
    const bool wasSelected = tab->id() == m_selectedID;
    setTabSpring(kRemoveSpring);
    m_tabs->remove(i);
    release(tab);
    if (tabs().isEmpty())
        m_tabs->insert(0, freshTab());
    Q_EMIT tabsChanged();
    // Selects the tab that moved into the gap, or the new last one: closing the selected third of
    // three gives min(2, 1) = 1, the second. If another tab was closed but the fallback tab
    // changed, assigning the same id again sends selectedTabChanged.
    if (wasSelected)
        setSelectedID(tabs().at(std::min(i, tabCount() - 1))->id());
    else if (selectedTab() != m_lastSelected)
        setSelectedID(m_selectedID);
}

void ExplorerModel::closeOthers(BrowserTab *keep)
{
    // A copy, since close takes tabs out of the list being walked.
    const QList<BrowserTab *> all = tabs();
    for (BrowserTab *tab : all) {
        if (tab != keep)
            close(tab);
    }
}

void ExplorerModel::duplicate(BrowserTab *tab)
{
    if (indexOf(tab) < 0)
        return;
    const QUrl url = tab->engine().url();
    BrowserTab *copy = makeTab(nullptr, tab->privateSession());
    insertNew(copy, true, nullptr);
    if (!url.isEmpty()) {
        copy->load(url);
    } else {
        applyOpenWith(m_context, m_context.prefs.newTabsOpenWith(), *copy);
        focusAddress();
    }
}

void ExplorerModel::reopenClosed()
{
    if (m_closed.isEmpty())
        return;
    const ClosedTab last = m_closed.takeLast();
    Q_EMIT closedChanged();
    BrowserTab *tab = makeTab(nullptr, last.session);
    insertNew(tab, true, nullptr);
    tab->load(last.url);
}

void ExplorerModel::move(BrowserTab *tab, int index)
{
    const int i = indexOf(tab);
    if (i < 0)
        return;
    const int target = std::clamp(index, 0, tabCount() - 1);
    if (target == i)
        return;
    setTabSpring(kMoveSpring);
    m_tabs->move(i, target);
    Q_EMIT tabsChanged();
}

// The tab keeps its QObject parent until adopt or the ExplorerModel constructor takes it over, so
// the handover has to happen while this model is alive.
void ExplorerModel::detach(BrowserTab *tab)
{
    const int i = indexOf(tab);
    if (i < 0)
        return;
    tab->engine().setActive(false);
    tab->setOwner(nullptr);
    const bool wasSelected = tab->id() == m_selectedID;
    // The only tab is swapped for a fresh one in a single reset, so views do not see an empty
    // window in between.
    if (tabCount() == 1) {
        BrowserTab *fresh = freshTab();
        m_tabs->replaceAll({fresh});
        Q_EMIT tabsChanged();
        setSelectedID(fresh->id());
        return;
    }
    setTabSpring(kRemoveSpring);
    m_tabs->remove(i);
    Q_EMIT tabsChanged();
    if (wasSelected)
        setSelectedID(tabs().at(std::min(i, tabCount() - 1))->id());
}

ExplorerModel *ExplorerModel::tearOff(BrowserTab *tab)
{
    if (indexOf(tab) < 0)
        return nullptr;
    detach(tab);
    // False is enough for isPrivate, because the constructor takes the session from the tab. The
    // model gets no parent, so the caller owns it.
    return new ExplorerModel(m_context, tab, false);
}

void ExplorerModel::adopt(BrowserTab *tab, int index)
{
    if (!tab || indexOf(tab) >= 0)
        return;
    tab->setParent(this);
    tab->setOwner(this);
    setTabSpring(kInsertSpring);
    // The upper limit is tabCount, not tabCount - 1 as in move, because an inserted tab may also
    // land behind the last one.
    m_tabs->insert(std::clamp(index, 0, tabCount()), tab);
    Q_EMIT tabsChanged();
    setSelectedID(tab->id());
}

void ExplorerModel::goHome()
{
    BrowserTab *tab = selectedTab();
    if (const auto home = m_context.prefs.homeURL())
        tab->load(*home);
    else
        tab->showFavorites();
}

void ExplorerModel::shutDownAll()
{
    const QList<BrowserTab *> old = tabs();
    for (BrowserTab *tab : old)
        tab->engine().close();
    BrowserTab *fresh = freshTab();
    // The new list is in place before the old tabs are released, so views no longer find them in
    // the model when they are deleted.
    m_tabs->replaceAll({fresh});
    for (BrowserTab *tab : old)
        release(tab);
    Q_EMIT tabsChanged();
    setSelectedID(fresh->id());
    m_find->setVisible(false);
}

void ExplorerModel::updatePageActivity()
{
    for (BrowserTab *tab : tabs())
        tab->engine().setActive(m_windowIsVisible && tab->id() == m_selectedID && !tab->isHome());
}

void ExplorerModel::setWindowVisible(bool visible)
{
    if (!assignChanged(m_windowIsVisible, visible))
        return;
    updatePageActivity();
}

#include "moc_ExplorerModel.cpp"
