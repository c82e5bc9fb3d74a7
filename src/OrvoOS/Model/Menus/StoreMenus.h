#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>

class SystemState;

// The store's Store menu: its three browsable pages, the shown one checked.
namespace StoreMenus {

QList<MenuItem> store(SystemState &system);

} // namespace StoreMenus
