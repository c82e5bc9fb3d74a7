#pragma once

#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/WindowKey.h"

#include <QList>
#include <QString>

class ExplorerModel;
class WindowTable;

// The Window menu: commands for the front window, then every window front to back (minimised ones
// too), the front one checked. Built from the table as it is when the menu is drawn.
namespace WindowMenu {

// main is the main Explorer window's model, or null before the browser started.
QList<MenuItem> items(WindowTable &windows, ExplorerModel *main);

// A window's title in the list, localised. A browser window's names its selected tab; reading it
// creates no tab, so a window without one is titled by the app alone.
QString title(const WindowKey &key, const WindowTable &windows, ExplorerModel *main);

} // namespace WindowMenu
