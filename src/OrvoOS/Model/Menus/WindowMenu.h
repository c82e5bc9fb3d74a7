#pragma once

#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/WindowKey.h"

#include <QList>
#include <QString>

class WindowTable;

// The Window menu: commands for the front window, then every window front to back (minimised ones
// too), the front one checked. Built from the table as it is when the menu is drawn.
namespace WindowMenu {

QList<MenuItem> items(WindowTable &windows);

// A window's title in the list, localised: the app's name, then what the window shows when its
// app's registration names it.
QString title(const WindowKey &key, const WindowTable &windows);

} // namespace WindowMenu
