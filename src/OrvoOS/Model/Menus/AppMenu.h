#pragma once

#include "Model/AppID.h"
#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QString>

#include <functional>

class SystemState;

// The menu under the front app's name: About, the app's settings, Hide and Quit.
namespace AppMenu {

// The English name under which an app is shown in the bar, its menus, window titles and Search.
// The file manager is "File".
QString displayName(AppID app);

// showAbout presents the app's About panel.
QList<MenuItem> items(SystemState &system, AppID app, std::function<void(AppID)> showAbout);

} // namespace AppMenu
