#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"

#include <QList>

// The Text Editor's File and Format menus. Every row stays disabled until the Text Editor's
// documents and editor exist.
namespace TextEditMenus {

QList<MenuItem> file();
QList<MenuItem> format();

// The titles the Text Editor shows in the bar: File, Edit and Format.
QList<AppMenuTitle> titles();

} // namespace TextEditMenus
