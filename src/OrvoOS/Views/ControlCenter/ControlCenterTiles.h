#pragma once

#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class SystemState;

// What the Control Center's tiles and status line read, from the states they show. Texts are in
// the interface language, a network's name as it is; symbols are system symbol names.
class ControlCenterTiles : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // No hardware reads "Not Available" whatever the power says; then "Off", "Not Connected"
    // (strength 0), the network's name, or "Connected" when the name is hidden.
    Q_INVOKABLE static QString wifiDetail(bool hasHardware, bool on, int rssi, const QString &ssid);
    Q_INVOKABLE static QString wifiSymbol(bool on, int rssi);
    Q_INVOKABLE static QString darkModeDetail(bool autoAppearance, bool dark);
    Q_INVOKABLE static QString volumeSymbol(double volume);
    // The status line's battery text: "85%" or "85% · Charging".
    Q_INVOKABLE static QString batteryText(int level, bool charging);
    // The Wi-Fi tile's context menu: "Wi-Fi Settings…".
    Q_INVOKABLE static MenuItems wifiTileMenu(SystemState *system);
};
