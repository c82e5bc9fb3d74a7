#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"

#include <QList>

class SystemState;

// The store's Store menu: its three browsable pages, the shown one checked.
namespace StoreMenus {

QList<MenuItem> store(SystemState &system);

// The titles the store shows in the bar: Edit and Store.
QList<AppMenuTitle> titles(SystemState &system);

} // namespace StoreMenus
