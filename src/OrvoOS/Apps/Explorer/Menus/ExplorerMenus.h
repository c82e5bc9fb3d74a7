#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"

#include <QList>

class BrowserTab;
class ExplorerModel;
class WindowTable;

// Explorer's own menus in the bar: File, View and History. Every row finds the window it acts on
// when it is chosen, not when the menu opens: the front window's model, the main model for any
// Explorer window that is not a browser window (the app's window, the settings window, a picker).
// Without any model (the browser never started) the rows that need one are disabled.
namespace ExplorerMenus {

// The front window's own model when it is a browser window, else main.
ExplorerModel *focusedExplorer(const WindowTable &windows, ExplorerModel *main);
// The model's selected tab, else its first; null for a missing or empty model. Never makes one.
BrowserTab *currentTab(const ExplorerModel *model);

QList<MenuItem> file(WindowTable &windows, ExplorerModel *main);
QList<MenuItem> view(WindowTable &windows, ExplorerModel *main);
QList<MenuItem> history(WindowTable &windows, ExplorerModel *main);

// The titles Explorer shows in the bar: File, Edit, View and History.
QList<AppMenuTitle> titles(WindowTable &windows, ExplorerModel *main);

} // namespace ExplorerMenus
