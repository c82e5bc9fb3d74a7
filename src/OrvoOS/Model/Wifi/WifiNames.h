#pragma once

#include "Platform/Wifi/WifiBackend.h"

#include <QString>

// The texts and numbers the Wi-Fi views show, from what the interface reports. Pure functions.
namespace WifiNames {

// "None", "WEP", "WPA Personal", …, "Enhanced Open", localised; "" for a security outside the table.
QString securityName(WifiSecurity security);
// The channel number of a frequency in MHz (2.4, 5 and 6 GHz bands); 0 for none.
int channel(int frequencyMHz);
// "2.4 GHz", "5 GHz", "6 GHz", or "" for a band without a name or no frequency.
QString band(int frequencyMHz);
// A network name for people: the bytes as UTF-8 with invalid sequences, control characters and
// direction overrides each shown as U+FFFD, so that a name cannot hide or reorder what is shown
// around it.
QString displayName(const QByteArray &ssid);

// Signal bars, 0 to 3, from dBm. The current network shows at least one bar; another network
// drops to none at -81 dBm and below. 0 dBm means no reading: the current-network section is
// not shown then, and another network counts it as full.
int barsForCurrent(int rssi);
int barsForOther(int rssi);
// "5 GHz · Secured", "Open", …: the band (when named) and the security word, in the interface language.
QString detail(const QString &band, bool secure);

} // namespace WifiNames
