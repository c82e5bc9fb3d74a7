/*
 * Maps a battery's level and charging flags to symbol names and text keys, and builds the one row
 * that opens the battery settings. The mappings keep no state.
 */
#include "Model/Menus/BatteryMenu.h"

#include "Core/Localization/Localization.h"
#include "Model/SystemState/SystemState.h"

namespace BatteryMenu {

QString symbol(int level, bool charging)
{
    if (charging)
        return QStringLiteral("battery.100percent.bolt");
    // The steps begin at the rounded-up midpoints between the symbols: 87.5 lies between 75 and
    // 100, so 87 shows 75 and 88 shows 100.
    if (level >= 88)
        return QStringLiteral("battery.100percent");
    if (level >= 63)
        return QStringLiteral("battery.75percent");
    if (level >= 38)
        return QStringLiteral("battery.50percent");
    if (level >= 13)
        return QStringLiteral("battery.25percent");
    return QStringLiteral("battery.0percent");
}

PowerSource powerSource(int level, bool charging, bool paused)
{
    const QString notCharging = textKey(QStringLiteral("Not Charging"));
    if (!charging)
        return {QStringLiteral("battery.75percent"), textKey(QStringLiteral("Battery")), notCharging};
    // Full is tested before paused: 100 and paused reads "Fully Charged", 80 and paused "Not
    // Charging".
    return {QStringLiteral("powerplug.fill"), textKey(QStringLiteral("Power Adapter")),
            level >= 100 ? textKey(QStringLiteral("Fully Charged")) : paused ? notCharging : textKey(QStringLiteral("Charging"))};
}

QList<MenuItem> items(SystemState &system)
{
    SystemState *s = &system;
    return {MenuItem::button(QStringLiteral("Battery Settings…"), [s] {
        // The page is chosen before the window opens.
        s->pages().setSettingsPage(SettingsPage::battery);
        s->windows().open(AppID::settings);
    })};
}

} // namespace BatteryMenu
