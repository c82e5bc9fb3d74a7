#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>

class SystemState;

// The menu under the wordmark: what belongs to the machine rather than to an app. The same rows
// whatever app is in front, none of them ever checked or disabled.
namespace SystemMenu {

QList<MenuItem> items(SystemState &system);

} // namespace SystemMenu
