/*
 * Turns raw Wi-Fi values into what people see: security kinds, channels and bands from frequencies
 * in MHz, printable network names, signal bars and a detail line. These are free functions without
 * state; values they can't place give an empty string or 0.
 */
#include "Model/Wifi/WifiNames.h"

#include "Core/Localization/Localization.h"

namespace WifiNames {

// Personal and enterprise variants that share a label are grouped; an unknown kind gives an empty
// string.
QString securityName(WifiSecurity security)
{
    switch (security) {
    case WifiSecurity::none: return L(QStringLiteral("None"));
    case WifiSecurity::wep: return QStringLiteral("WEP");
    case WifiSecurity::wpaPersonal:
    case WifiSecurity::wpaPersonalMixed: return L(QStringLiteral("WPA Personal"));
    case WifiSecurity::wpa2Personal: return L(QStringLiteral("WPA2 Personal"));
    case WifiSecurity::personal: return L(QStringLiteral("Personal"));
    case WifiSecurity::dynamicWep: return L(QStringLiteral("Dynamic WEP"));
    case WifiSecurity::wpaEnterprise:
    case WifiSecurity::wpaEnterpriseMixed:
    case WifiSecurity::wpa2Enterprise:
    case WifiSecurity::enterprise: return L(QStringLiteral("Enterprise"));
    case WifiSecurity::wpa3Personal: return L(QStringLiteral("WPA3 Personal"));
    case WifiSecurity::wpa3Enterprise: return L(QStringLiteral("WPA3 Enterprise"));
    case WifiSecurity::wpa3Transition: return L(QStringLiteral("WPA2/WPA3 Personal"));
    case WifiSecurity::owe:
    case WifiSecurity::oweTransition: return L(QStringLiteral("Enhanced Open"));
    case WifiSecurity::unknown: break;
    }
    return {};
}

int channel(int f)
{
    // Channel 14 lies off the 5 MHz grid: the formula below would give 15.
    if (f == 2484)
        return 14;
    // 2437 gives (2437 - 2407) / 5 = 6.
    if (f >= 2412 && f < 2484)
        return (f - 2407) / 5;
    // A 6 GHz channel below the regular grid, tested before the 5 GHz range, which would make it
    // 187.
    if (f == 5935)
        return 2;
    // This grid starts anew: 5955 is channel 1, whereas in the 5 GHz range 5180 is channel 36.
    if (f >= 5955 && f <= 7115)
        return (f - 5950) / 5;
    if (f >= 5000 && f < 5955)
        return (f - 5000) / 5;
    return 0;
}

QString band(int f)
{
    if (f >= 2400 && f < 2500)
        return QStringLiteral("2.4 GHz");
    // Tested before the 5 GHz range, which also contains 5935.
    if (f == 5935 || (f >= 5955 && f <= 7125))
        return QStringLiteral("6 GHz");
    if (f >= 5000 && f < 5955)
        return QStringLiteral("5 GHz");
    return {};
}

// An SSID is arbitrary bytes, so control characters and marks that change text direction become
// U+FFFD; otherwise a name could break the line or reorder the text around it. For display only,
// as different SSIDs can end up equal.
QString displayName(const QByteArray &ssid)
{
    QString name = QString::fromUtf8(ssid);
    for (QChar &c : name) {
        const bool control = c.category() == QChar::Other_Control;
        const ushort u = c.unicode();
        const bool direction = (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E
            || u == 0x200F || u == 0x061C;
        if (control || direction)
            c = QChar::ReplacementCharacter;
    }
    return name;
}

// 0 stands for no reading and shows no bars; any other strength shows at least one, so -85 gives
// 1.
int barsForCurrent(int rssi)
{
    if (rssi == 0)
        return 0;
    if (rssi >= -55)
        return 3;
    if (rssi >= -67)
        return 2;
    return 1;
}

// Differs from the current network's scale at the ends: 0 counts as full strength, and below -80
// no bar is left, so -85 gives 0.
int barsForOther(int rssi)
{
    if (rssi == 0 || rssi >= -55)
        return 3;
    if (rssi >= -67)
        return 2;
    if (rssi >= -80)
        return 1;
    return 0;
}

QString detail(const QString &band, bool secure)
{
    // "Open" alone is the verb elsewhere; an open network has a key of its own.
    const QString word = secure ? L(QStringLiteral("Secured")) : L(QStringLiteral("wifi.open"));
    return band.isEmpty() ? word : band + QStringLiteral(" · ") + word;
}

} // namespace WifiNames
