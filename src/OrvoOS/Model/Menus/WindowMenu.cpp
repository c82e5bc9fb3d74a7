/*
 * Builds the Window menu from the window table as it stands at the call: commands for the front
 * window, then a row for each open window in zOrder, then Show Desktop. The front window is read
 * once and copied into the actions, so a command acts on the window that was in front when the
 * menu was built. The actions keep a plain pointer to the table, which must outlive them.
 */
#include "Model/Menus/WindowMenu.h"

#include "Core/Localization/Localization.h"
#include "Model/Menus/AppMenu.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/SystemState/WindowTable.h"

#include <ranges>

namespace WindowMenu {

QString title(const WindowKey &key, const WindowTable &windows)
{
    if (key.kind() == WindowKey::Kind::explorerSettings)
        return L(QStringLiteral("Explorer Settings"));
    const QString app = L(AppMenu::displayName(key.owner()));
    const QString shown = windows.apps().windowTitle(key);
    // An app named "Notes" with a window titled "Draft" gives "Notes — Draft"; an empty window
    // title leaves the app name alone.
    return shown.isEmpty() ? app : app + QStringLiteral(" — ") + shown;
}

QList<MenuItem> items(WindowTable &windows)
{
    WindowTable *w = &windows;
    const std::optional<WindowKey> front = windows.frontWindow();
    const bool arrangeable = front && front->kind() != WindowKey::Kind::filePicker;
    // A window without a recorded state counts as not full screen.
    const bool fullScreen = front && windows.windowState(*front).value_or(WindowState{}).isFullScreen;
    // Wraps an act on table and key into an action without arguments, which does nothing when no
    // window was in front.
    const auto onFront = [w, front](auto act) {
        return [w, front, act] {
            if (front)
                act(*w, *front);
        };
    };
    const auto tile = [&](TileLayout layout) {
        return onFront([layout](WindowTable &table, const WindowKey &key) { table.tiling().tile(key, layout); });
    };

    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Minimize"),
                              onFront([](WindowTable &table, const WindowKey &key) { table.minimize(key); }),
                              {.shortcut = QStringLiteral("⌘M")}))
        .when(arrangeable, [&](MenuBuilder &b) {
            b.add(MenuItem::button(fullScreen ? QStringLiteral("Exit Full Screen") : QStringLiteral("Enter Full Screen"),
                                   onFront([](WindowTable &table, const WindowKey &key) { table.tiling().toggleZoom(key); })))
                .add(MenuItem::separator())
                .add(MenuItem::button(QStringLiteral("Move Window to Left of Screen"), tile(TileLayout::left)))
                .add(MenuItem::button(QStringLiteral("Move Window to Right of Screen"), tile(TileLayout::right)))
                .add(MenuItem::button(QStringLiteral("Fill"), tile(TileLayout::fill)));
        })
        .add(MenuItem::separator())
        .forEach(windows.zOrder() | std::views::reverse, [&](MenuBuilder &b, const WindowKey &key) {
            // The title has already been through L, so plainTitle keeps it from being looked up
            // again. With no front window the comparison is false for every key, and no row is
            // checked.
            b.add(MenuItem::button(title(key, windows), [w, key] { w->focus(key); },
                                   {.checked = key == front, .plainTitle = true}));
        })
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Show Desktop"), [w] { w->goHome(); },
                              {.shortcut = QStringLiteral("⌥⌘D")}))
        .items();
}

} // namespace WindowMenu
