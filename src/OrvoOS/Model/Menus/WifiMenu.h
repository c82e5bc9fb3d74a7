#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>

class SystemState;

// The command rows of the menu bar's Wi-Fi menu, under its switch and network list.
namespace WifiMenu {

// "Wi-Fi Settings…": opens Settings on its Wi-Fi page. The current network's row of the list
// does the same.
QList<MenuItem> items(SystemState &system);

} // namespace WifiMenu
