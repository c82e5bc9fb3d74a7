/*
 * Maps each Settings page to the resource path of the QML file that shows it. A single constant
 * table holds the pairs, and pane() searches it from the top. Keeping the pairs as data means that
 * a new page needs one more row here and no change to the search.
 */
#include "Apps/Settings/Shell/SettingsRouter.h"

#include <QList>

#include <utility>

namespace SettingsRouter {

namespace {

// One row per page. The account and software-update panes show their titles only until the account
// and updates work builds them.
const QList<std::pair<SettingsPage, QString>> &table()
{
    // Built on the first call and then shared by reference, so later lookups build nothing. The
    // compiler does not notice a page without a row, unlike in a switch over the enum, so a new
    // page must be added by hand. The order of rows has no effect while each page appears once.
    // Paths start with a slash and carry no scheme, since SettingsPages::pane puts "qrc:" in
    // front.
    static const QList<std::pair<SettingsPage, QString>> rows{
        {SettingsPage::account, QStringLiteral("/OrvoOS/Apps/Settings/Services/AccountPage.qml")},
        {SettingsPage::wifi, QStringLiteral("/OrvoOS/Apps/Settings/Network/WiFiPage.qml")},
        {SettingsPage::network, QStringLiteral("/OrvoOS/Apps/Settings/Network/NetworkPage.qml")},
        {SettingsPage::battery, QStringLiteral("/OrvoOS/Apps/Settings/Hardware/BatteryPage.qml")},
        {SettingsPage::general, QStringLiteral("/OrvoOS/Apps/Settings/General/GeneralPage.qml")},
        {SettingsPage::displays, QStringLiteral("/OrvoOS/Apps/Settings/Hardware/DisplaysPage.qml")},
        {SettingsPage::about, QStringLiteral("/OrvoOS/Apps/Settings/General/AboutPage.qml")},
        {SettingsPage::storage, QStringLiteral("/OrvoOS/Apps/Settings/General/StoragePage.qml")},
        {SettingsPage::softwareUpdate, QStringLiteral("/OrvoOS/Apps/Settings/General/SoftwareUpdatePage.qml")},
        {SettingsPage::legal, QStringLiteral("/OrvoOS/Apps/Settings/General/LegalPage.qml")},
        {SettingsPage::wifiDetails, QStringLiteral("/OrvoOS/Apps/Settings/Network/WiFiDetailsPage.qml")},
        {SettingsPage::accessibility, QStringLiteral("/OrvoOS/Apps/Settings/Appearance/AccessibilityPage.qml")},
        {SettingsPage::appearance, QStringLiteral("/OrvoOS/Apps/Settings/Appearance/AppearancePage.qml")},
        {SettingsPage::desktopDock, QStringLiteral("/OrvoOS/Apps/Settings/Appearance/DesktopDockPage.qml")},
        {SettingsPage::wallpaper, QStringLiteral("/OrvoOS/Apps/Settings/Wallpaper/WallpaperPage.qml")},
        {SettingsPage::notifications, QStringLiteral("/OrvoOS/Apps/Settings/Appearance/NotificationsPage.qml")},
        {SettingsPage::sound, QStringLiteral("/OrvoOS/Apps/Settings/Sound/SoundPage.qml")},
        {SettingsPage::orvoPlus, QStringLiteral("/OrvoOS/Apps/Settings/Services/OrvoPlusPage.qml")},
        {SettingsPage::dateTime, QStringLiteral("/OrvoOS/Apps/Settings/DateTime/DateTimePage.qml")},
        {SettingsPage::languageRegion, QStringLiteral("/OrvoOS/Apps/Settings/LanguageRegion/LanguageRegionPage.qml")},
        {SettingsPage::ringtone, QStringLiteral("/OrvoOS/Apps/Settings/Sound/RingtonePage.qml")},
    };
    return rows;
}

} // namespace

QString pane(SettingsPage page)
{
    for (const auto &[routed, file] : table()) {
        // The first matching row wins, so a second row for the same page would never be used.
        if (routed == page)
            return file;
    }
    // SettingsPages::pane turns this empty string into an empty URL.
    return {};
}

} // namespace SettingsRouter
