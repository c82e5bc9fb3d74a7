#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"

#include <QList>

class SystemState;
class UserDefaults;

// Music's File, View and Controls menus. Every row stays disabled until the Music app and its
// player exist; the rows whose target exists already carry their action.
namespace MusicMenus {

QList<MenuItem> file();
// "Hide Lyrics" while "music.showLyrics" is true or holds no Boolean.
QList<MenuItem> view(SystemState &system, UserDefaults &defaults);
// The volume steps by 0.1 and stays within 0 and 1.
QList<MenuItem> controls(SystemState &system);

// The titles Music shows in the bar: File, Edit, View and Controls.
QList<AppMenuTitle> titles(SystemState &system, UserDefaults &defaults);

} // namespace MusicMenus
