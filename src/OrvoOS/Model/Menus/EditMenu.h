#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>

class ClipboardHistory;
class EditCommands;

// The Edit menu every app shows; the file manager's adds its item commands. The commands go
// through the system's Edit commands, which pick their target; Show Clipboard opens the clipboard
// panel (it never closes it). A row whose service is missing is disabled.
namespace EditMenu {

QList<MenuItem> items(bool files, EditCommands *edit, ClipboardHistory *clipboard);

} // namespace EditMenu
