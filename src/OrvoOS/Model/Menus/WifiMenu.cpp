/*
 * Builds one row that selects the Wi-Fi page before opening Settings; the SystemState must outlive
 * the row.
 */
#include "Model/Menus/WifiMenu.h"

#include "Model/SystemState/SystemState.h"

namespace WifiMenu {

QList<MenuItem> items(SystemState &system)
{
    SystemState *s = &system;
    return {MenuItem::button(QStringLiteral("Wi-Fi Settings…"), [s] {
        s->pages().setSettingsPage(SettingsPage::wifi);
        s->windows().open(AppID::settings);
    })};
}

} // namespace WifiMenu
