#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"

#include <QList>

class FilesModel;

// The file manager's own menus in the bar: File, View and Go. They act on the one file model,
// reading its selection and folder when the menu is drawn.
namespace FilesMenus {

// Rows that need a file stay disabled for a selection of app entries only; the Trash disables
// "Move to Trash" and adds "Empty Trash…".
QList<MenuItem> file(FilesModel &files);
QList<MenuItem> view(FilesModel &files);
QList<MenuItem> go(FilesModel &files);

// The titles Files shows in the bar: File, Edit, View and Go.
QList<AppMenuTitle> titles(FilesModel &files);

} // namespace FilesMenus
