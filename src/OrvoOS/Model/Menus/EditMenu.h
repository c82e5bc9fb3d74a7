#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>

// The Edit menu every app shows; the file manager's adds its item commands. Its rows stay disabled
// until the edit commands and the clipboard panel they reach exist.
namespace EditMenu {

QList<MenuItem> items(bool files);

} // namespace EditMenu
