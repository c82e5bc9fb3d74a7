#pragma once

#include "Core/Motion/Spring.h"
#include "Model/Browser/BrowserEngine.h"

#include <QAbstractListModel>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class BrowserTab;
class ExplorerFind;
struct BrowserContext;
enum class OpenWith;

Q_MOC_INCLUDE("Model/Browser/BrowserTab.h")
Q_MOC_INCLUDE("Model/Browser/ExplorerFind.h")

// The tabs of one window in strip order, for the tab strip: one row per tab (role "tab"), rows
// inserted, moved and removed one at a time.
class ExplorerTabs : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of a window model")

public:
    enum Role { tabRole = Qt::UserRole + 1 };

    explicit ExplorerTabs(QObject *parent = nullptr);

    const QList<BrowserTab *> &tabs() const { return m_tabs; }
    void insert(int row, BrowserTab *tab);
    void remove(int row);
    void move(int from, int to);
    void replaceAll(const QList<BrowserTab *> &tabs);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<BrowserTab *> m_tabs;
};

// The state of one Explorer window: its tabs, which one is selected, its find bar, the closed
// tabs, whether the window is private and whether it is on screen. It always holds at least one
// tab. Only the selected tab's page of a visible window, off its start page, is active.
//
// A private window's tabs share its session; a tab moved in from another window keeps its own,
// and so do the pop-ups, copies and reopened tabs that come from it. Commands naming a tab that is
// not in this window do nothing. Tab changes carry their spring in tabSpring.
class ExplorerModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the system")
    Q_PROPERTY(ExplorerTabs *tabs READ tabsModel CONSTANT)
    Q_PROPERTY(int tabCount READ tabCount NOTIFY tabsChanged)
    Q_PROPERTY(QString selectedID READ selectedIDText NOTIFY selectedIDChanged)
    Q_PROPERTY(BrowserTab *selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(bool isPrivate READ isPrivate CONSTANT)
    Q_PROPERTY(ExplorerFind *find READ find CONSTANT)
    Q_PROPERTY(int focusAddressToken READ focusAddressToken NOTIFY focusAddressTokenChanged)
    Q_PROPERTY(bool canReopenClosed READ canReopenClosed NOTIFY closedChanged)
    Q_PROPERTY(Spring tabSpring READ tabSpring NOTIFY tabSpringChanged)

public:
    struct ClosedTab
    {
        QUrl url;
        std::optional<QUuid> session;
    };

    // With a tab, the model holds it, selected, and takes its private session if it has one;
    // without, it starts with one fresh tab on the start page (private with a new session when
    // asked).
    ExplorerModel(BrowserContext &context, BrowserTab *tab, bool isPrivate, QObject *parent = nullptr);
    ~ExplorerModel() override;

    // A model for a new browser window, its tab filled per the new-windows preference.
    static ExplorerModel *newWindow(BrowserContext &context, bool isPrivate, QObject *parent = nullptr);
    ExplorerTabs *tabsModel() const { return m_tabs; }
    const QList<BrowserTab *> &tabs() const { return m_tabs->tabs(); }
    int tabCount() const { return int(tabs().size()); }
    QUuid selectedID() const { return m_selectedID; }
    QString selectedIDText() const { return m_selectedID.toString(QUuid::WithoutBraces); }
    // The tab whose id is selectedID, else the first; never null.
    BrowserTab *selectedTab();
    // The same without making a tab: null for a window that has none. For readers that must not
    // change the window (menus, settings).
    BrowserTab *currentTab() const;

    // How the window showing the model asks a page's file choice in the file panel: present asks
    // it; withdraw ends the one with that id unanswered while it is still the one shown. Without a
    // window every choice is cancelled at once.
    struct FilePanelHost
    {
        std::function<void(FileChoice)> present;
        std::function<void(const QUuid &)> withdraw;
    };
    const FilePanelHost &filePanelHost() const { return m_filePanelHost; }
    void setFilePanelHost(FilePanelHost host) { m_filePanelHost = std::move(host); }
    std::optional<QUuid> privateSession() const { return m_privateSession; }
    bool isPrivate() const { return m_privateSession.has_value(); }
    ExplorerFind *find() const { return m_find; }
    int focusAddressToken() const { return m_focusAddressToken; }
    const QList<ClosedTab> &closed() const { return m_closed; }
    bool canReopenClosed() const { return !m_closed.isEmpty(); }
    bool windowIsVisible() const { return m_windowIsVisible; }
    Spring tabSpring() const { return m_tabSpring; }

    // Inserts a tab of this window's session after `after`, else at the end when new tabs are
    // appended, else after the selected tab (spring 0.23 / 0.82); loads the URL, or fills the tab
    // per the new-tabs preference and asks for the address field.
    BrowserTab *newTab(const std::optional<QUrl> &url, std::unique_ptr<BrowserEngine> engine, bool select,
                       BrowserTab *after);
    Q_INVOKABLE BrowserTab *newTab() { return newTab(std::nullopt, nullptr, true, nullptr); }
    Q_INVOKABLE BrowserTab *newTabWithURL(const QUrl &url) { return newTab(url, nullptr, true, nullptr); }
    Q_INVOKABLE BrowserTab *newTabToTheRight(BrowserTab *after) { return newTab(std::nullopt, nullptr, true, after); }
    // A pop-up's tab in the given session, inserted and selected as a new tab is; nothing loads.
    BrowserTab *insertPopupTab(std::optional<QUuid> session);

    Q_INVOKABLE void select(BrowserTab *tab);
    // +1 for the next tab, -1 for the previous, wrapping around.
    Q_INVOKABLE void selectNext(int offset);
    // The tab's page address goes on the closed stack, its page closes for good; a window left
    // without tabs gets a fresh one.
    Q_INVOKABLE void close(BrowserTab *tab);
    Q_INVOKABLE void closeOthers(BrowserTab *keep);
    Q_INVOKABLE void duplicate(BrowserTab *tab);
    Q_INVOKABLE void reopenClosed();
    // Index limited to the tabs; the selection stays (spring 0.2 / 0.82).
    Q_INVOKABLE void move(BrowserTab *tab, int index);
    // Takes the tab out of the window with its page open and inactive; the caller hands it to
    // another model.
    Q_INVOKABLE void detach(BrowserTab *tab);
    // Detaches the tab into a model of its own for a new window; that model keeps the tab's
    // private session. Null for a tab not in this window.
    ExplorerModel *tearOff(BrowserTab *tab);
    // Inserts a tab from another window at the index and selects it.
    Q_INVOKABLE void adopt(BrowserTab *tab, int index);
    Q_INVOKABLE void goHome();
    // Closes every tab's page and leaves one fresh tab; hides the find bar, keeps the closed stack.
    Q_INVOKABLE void shutDownAll();
    void updatePageActivity();
    // The window is shown and not minimised.
    Q_INVOKABLE void setWindowVisible(bool visible);
    // Asks the window to focus its address field.
    Q_INVOKABLE void focusAddress();

Q_SIGNALS:
    void tabsChanged();
    void selectedIDChanged();
    void selectedTabChanged();
    void focusAddressTokenChanged();
    void closedChanged();
    void tabSpringChanged();

private:
    // favorites: nothing; homepage: loads it when set; empty: loads about:blank.
    static void applyOpenWith(BrowserContext &context, OpenWith choice, BrowserTab &tab);
    BrowserTab *makeTab(std::unique_ptr<BrowserEngine> engine, std::optional<QUuid> session);
    BrowserTab *freshTab();
    void insertNew(BrowserTab *tab, bool select, BrowserTab *after);
    void setSelectedID(const QUuid &id);
    void setTabSpring(Spring spring);
    int indexOf(const BrowserTab *tab) const;
    void release(BrowserTab *tab);

    BrowserContext &m_context;
    ExplorerTabs *m_tabs;
    QUuid m_selectedID;
    BrowserTab *m_lastSelected = nullptr;
    ExplorerFind *m_find;
    int m_focusAddressToken = 0;
    QList<ClosedTab> m_closed;
    std::optional<QUuid> m_privateSession;
    bool m_windowIsVisible = false;
    Spring m_tabSpring{0.23, 0.82};
    FilePanelHost m_filePanelHost;
};
