#pragma once

#include "Model/AppID.h"
#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QString>

class FilesModel;
class SystemState;
class UserDefaults;

// The menu behind one of the front app's own titles ("File", "View", ...; "Edit" is the shared
// Edit menu). Empty for a pair that has no menu here: Explorer's are ExplorerMenus, which act on
// the browser's windows.
namespace CommandMenus {

QList<MenuItem> items(AppID app, const QString &title, SystemState &system, FilesModel &files,
                      UserDefaults &defaults);

} // namespace CommandMenus
