/*
 * Builds a fixed list of rows whose actions call into the SystemState's parts: its pages, windows
 * and overlays, or the state itself for restarting and shutting down. Nothing is read from the
 * state while building; it is used only when a row is chosen. The actions keep a plain pointer to
 * it, so the state must outlive the rows.
 */
#include "Model/Menus/SystemMenu.h"

#include "Model/SystemState/SystemState.h"

namespace SystemMenu {

QList<MenuItem> items(SystemState &system)
{
    SystemState *s = &system;
    // Returns the action itself, with the page copied in. The page is set before the window is
    // opened, so Settings comes up already on it.
    const auto openSettingsOn = [s](SettingsPage page) {
        return [s, page] {
            s->pages().setSettingsPage(page);
            s->windows().open(AppID::settings);
        };
    };
    return {
        MenuItem::button(QStringLiteral("About OrvoOS"), openSettingsOn(SettingsPage::about)),
        MenuItem::button(QStringLiteral("Software Update…"), openSettingsOn(SettingsPage::softwareUpdate)),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Settings…"), [s] { s->windows().open(AppID::settings); },
                         {.shortcut = QStringLiteral("⌘,")}),
        MenuItem::button(QStringLiteral("Bazaro…"), [s] { s->windows().open(AppID::appStore); }),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Search"), [s] { s->overlays().toggleSpotlight(); },
                         {.shortcut = QStringLiteral("⌘K")}),
        MenuItem::button(QStringLiteral("Show Desktop"), [s] { s->windows().goHome(); },
                         {.shortcut = QStringLiteral("⌥⌘D")}),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Restart…"), [s] { s->restart(); }, {.shortcut = QStringLiteral("⌥⌘R")}),
        MenuItem::button(QStringLiteral("Shut Down…"), [s] { s->shutDown(); }),
    };
}

} // namespace SystemMenu
