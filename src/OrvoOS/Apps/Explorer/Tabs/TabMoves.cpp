/*
 * Lists the windows a tab can move to, carries out the moves and builds the chip's menu on top of
 * both. A move detaches the tab from one model and lets another adopt it; a new window instead
 * gets the model that tearOff returns. The menu's rows hold guarded pointers and rebuild the
 * Window when picked, so they act on live objects or do nothing.
 */
#include "Apps/Explorer/Tabs/TabMoves.h"

#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/SystemState/SystemState.h"

#include <QPointer>

namespace TabMoves {

namespace {

bool hasStrip(const WindowKey &key)
{
    return key == WindowKey::app(AppID::explorer) || key.kind() == WindowKey::Kind::browser;
}

} // namespace

QList<Target> otherWindows(const Window &window)
{
    const WindowTable &windows = window.system.windows();
    // When no main model is given, this window's own model takes its place. A candidate that
    // resolves to it is then dropped by the comparison below, so a tab is never offered its own
    // model as a target.
    ExplorerModel *main = window.main ? window.main : &window.model;
    QList<Target> targets;
    const QList<WindowKey> &order = windows.zOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        // Passes over this window, windows without a strip and keys in the order that have no
        // window state.
        if (*it == window.key || !hasStrip(*it) || !windows.windowState(*it))
            continue;
        ExplorerModel *target = BrowserWindows::shownModel(windows, *it, main);
        if (target && target != &window.model && target->isPrivate() == window.model.isPrivate())
            targets.append({*it, target});
    }
    return targets;
}

std::optional<QString> selectedTitle(const ExplorerModel &target)
{
    for (const BrowserTab *tab : target.tabs()) {
        if (tab->id() == target.selectedID())
            return tab->displayTitle();
    }
    return std::nullopt;
}

void move(const Window &window, BrowserTab *tab, const Target &target)
{
    // A menu row can be picked after the tab has gone to another window, so the tab must still be
    // in this model.
    if (!tab || !target.second || !window.model.tabs().contains(tab))
        return;
    // Counted before the tab is detached, so that the last test tells whether it was the window's
    // only tab.
    const int count = window.model.tabCount();
    window.model.detach(tab);
    // The target's own count is the index after its last tab: with three tabs the moved one goes
    // in at 3.
    target.second->adopt(tab, target.second->tabCount());
    window.system.windows().focus(target.first);
    if (count == 1)
        window.system.windows().close(window.key);
}

std::optional<WindowKey> openInNewWindow(const Window &window, BrowserTab *tab, std::optional<QPointF> point)
{
    // No model comes back when the tab could not be torn off, and then no window is opened.
    ExplorerModel *model = window.model.tearOff(tab);
    if (!model)
        return std::nullopt;
    return window.system.windows().apps().openWindow(AppID::explorer, {.model = model}, point);
}

QList<MenuItem> chipMenu(const Window &window, BrowserTab *tab)
{
    if (!tab)
        return {};
    const QPointer<SystemState> system(&window.system);
    const QPointer<ExplorerModel> model(&window.model);
    // The main model may be null from the start, so act passes it on without testing it, unlike
    // the other three.
    const QPointer<ExplorerModel> main(window.main);
    const QPointer<BrowserTab> t(tab);
    const WindowKey key = window.key;
    // The window as it is when a row is picked; nothing once the window or the tab is gone.
    const auto act = [system, model, main, t, key](auto step) {
        return [system, model, main, t, key, step] {
            if (system && model && t)
                step(Window{*system, *model, key, main}, t.data());
        };
    };

    QList<MenuItem> moveItems;
    const QList<Target> targets = otherWindows(window);
    for (const Target &target : targets) {
        // The target is guarded apart from this window, since it can close while the menu is open;
        // the row then does nothing.
        const QPointer<ExplorerModel> to(target.second);
        const WindowKey toKey = target.first;
        // A target without a selected tab is listed under the plain name "Explorer".
        const std::optional<QString> name = selectedTitle(*target.second);
        moveItems.append(MenuItem::button(name.value_or(QStringLiteral("Explorer")),
                                          act([to, toKey](const Window &w, BrowserTab *moved) {
                                              if (to)
                                                  move(w, moved, {toKey, to.data()});
                                          }),
                                          {.icon = QStringLiteral("macwindow")}));
    }
    // The separator divides the open windows from the New Window row, so it is left out when there
    // are none.
    if (!targets.isEmpty())
        moveItems.append(MenuItem::separator());
    // Enabled only with two or more tabs, since a lone tab already has a window to itself.
    moveItems.append(MenuItem::button(QStringLiteral("New Window"), act([](const Window &w, BrowserTab *moved) {
                                          openInNewWindow(w, moved, std::nullopt);
                                      }),
                                      {.enabled = window.model.tabCount() > 1,
                                       .icon = QStringLiteral("plus.rectangle.on.rectangle")}));

    // The enabled states are fixed here as the menu is built, while the actions look at the window
    // when they run.
    const bool home = tab->isHome();
    return {
        MenuItem::button(QStringLiteral("New Tab to the Right"),
                         act([](const Window &w, BrowserTab *t) { w.model.newTabToTheRight(t); })),
        MenuItem::button(QStringLiteral("Duplicate"), act([](const Window &w, BrowserTab *t) { w.model.duplicate(t); }),
                         {.enabled = !home}),
        MenuItem::button(QStringLiteral("Reload"), act([](const Window &, BrowserTab *t) { t->reload(); }),
                         {.enabled = !home}),
        MenuItem::separator(),
        MenuItem::submenu(QStringLiteral("Move Tab to"), moveItems),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Close Tab"), act([](const Window &w, BrowserTab *t) { w.model.close(t); }),
                         {.shortcut = QStringLiteral("⌘W")}),
        MenuItem::button(QStringLiteral("Close Other Tabs"),
                         act([](const Window &w, BrowserTab *t) { w.model.closeOthers(t); }),
                         {.enabled = window.model.tabCount() > 1}),
    };
}

} // namespace TabMoves
