#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QString>

#include <functional>

// One title an app shows in the menu bar after its app menu, and how its rows are built. A title
// without rows ("Edit") only places the system's shared menu of that name, which the bar builds.
struct AppMenuTitle
{
    QString title;
    std::function<QList<MenuItem>()> items = {};
};
