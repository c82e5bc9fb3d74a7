/*
 * Gives the Settings pages their English titles and builds the app's bar menus from them. titles()
 * hands out a function for View, so view() makes its rows from the page shown at the moment it is
 * called, and clicking a row sets the page in the system's page requests. The callbacks hold plain
 * references into the system, so it must outlive the menus.
 */
#include "Apps/Settings/Menus/SettingsMenus.h"

#include "Model/SystemState/SystemState.h"

namespace SettingsMenus {

QString title(SettingsPage page)
{
    // There is no default case, which lets compilers warn when a new page has no title here.
    switch (page) {
    case SettingsPage::account: return QStringLiteral("Calderwick ID");
    case SettingsPage::wifi: return QStringLiteral("Wi-Fi");
    case SettingsPage::network: return QStringLiteral("Network");
    case SettingsPage::battery: return QStringLiteral("Battery");
    case SettingsPage::general: return QStringLiteral("General");
    case SettingsPage::accessibility: return QStringLiteral("Accessibility");
    case SettingsPage::appearance: return QStringLiteral("Appearance");
    case SettingsPage::desktopDock: return QStringLiteral("Desktop & Dock");
    case SettingsPage::displays: return QStringLiteral("Displays");
    case SettingsPage::wallpaper: return QStringLiteral("Wallpaper");
    case SettingsPage::notifications: return QStringLiteral("Notifications");
    case SettingsPage::sound: return QStringLiteral("Sound");
    case SettingsPage::orvoPlus: return QStringLiteral("Orvo +");
    case SettingsPage::about: return QStringLiteral("About");
    case SettingsPage::softwareUpdate: return QStringLiteral("Software Update");
    case SettingsPage::storage: return QStringLiteral("Storage");
    case SettingsPage::legal: return QStringLiteral("Legal");
    case SettingsPage::dateTime: return QStringLiteral("Date & Time");
    case SettingsPage::languageRegion: return QStringLiteral("Language & Region");
    case SettingsPage::wifiDetails: return QStringLiteral("Network Details");
    case SettingsPage::ringtone: return QStringLiteral("Ringtone");
    }
    // Reached only by a value that is none of the pages above.
    return {};
}

QList<MenuItem> view(SystemState &system)
{
    PageRequests *pages = &system.pages();
    QList<MenuItem> menu;
    // Walks the enum by number, so the values from account to orvoPlus must be consecutive. A page
    // declared between them becomes a row in that place.
    for (int raw = int(SettingsPage::account); raw <= int(SettingsPage::orvoPlus); ++raw) {
        const auto page = SettingsPage(raw);
        menu << MenuItem::button(title(page), [pages, page] { pages->setSettingsPage(page); },
                                 {.checked = pages->settingsPage() == page});
    }
    return menu;
}

QList<AppMenuTitle> titles(SystemState &system)
{
    return {{QStringLiteral("Edit"), {}}, {QStringLiteral("View"), [&system] { return view(system); }}};
}

} // namespace SettingsMenus
