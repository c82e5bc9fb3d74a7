/*
 * Turns raw Wi-Fi, appearance, volume and battery values into the texts and symbol names the tiles
 * show. The functions keep no state, and their checks run from the overriding condition to the
 * most specific one.
 */
#include "Views/ControlCenter/ControlCenterTiles.h"

#include "Core/Localization/Localization.h"
#include "Model/Menus/WifiMenu.h"
#include "Model/SystemState/SystemState.h"

QString ControlCenterTiles::wifiDetail(bool hasHardware, bool on, int rssi, const QString &ssid)
{
    if (!hasHardware)
        return L(QStringLiteral("Not Available"));
    if (!on)
        return L(QStringLiteral("Off"));
    // Tested before the name, so a leftover ssid is not shown at strength 0; on with -50 and an
    // empty name reads "Connected".
    if (rssi == 0)
        return L(QStringLiteral("Not Connected"));
    return ssid.isEmpty() ? L(QStringLiteral("Connected")) : ssid;
}

QString ControlCenterTiles::wifiSymbol(bool on, int rssi)
{
    if (!on)
        return QStringLiteral("wifi.slash");
    return rssi != 0 ? QStringLiteral("wifi") : QStringLiteral("wifi.exclamationmark");
}

QString ControlCenterTiles::darkModeDetail(bool autoAppearance, bool dark)
{
    // Automatic wins over the current look: with both flags true the tile reads "Auto".
    if (autoAppearance)
        return L(QStringLiteral("Auto"));
    return dark ? L(QStringLiteral("On")) : L(QStringLiteral("Off"));
}

QString ControlCenterTiles::volumeSymbol(double volume)
{
    return volume == 0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.fill");
}

QString ControlCenterTiles::batteryText(int level, bool charging)
{
    // The doubled percent sign prints one, and the cast matches the 64-bit %lld.
    return charging ? LF(QStringLiteral("%lld%% · Charging"), {qint64(level)})
                    : LF(QStringLiteral("%lld%%"), {qint64(level)});
}

MenuItems ControlCenterTiles::wifiTileMenu(SystemState *system)
{
    return system ? MenuItems{WifiMenu::items(*system)} : MenuItems{};
}

#include "moc_ControlCenterTiles.cpp"
