#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"

#include <QList>

class FolderPickerCenter;
class TextEditModel;

// The Text Editor's File and Format menus. File acts on the current document; Format reads the
// selection's format when drawn and again when chosen, and reaches the text through the editor of
// the document on screen. Without a document or an editor those rows do nothing.
namespace TextEditMenus {

QList<MenuItem> file(TextEditModel &textEdit, FolderPickerCenter &picker);
QList<MenuItem> format(TextEditModel &textEdit);

// The titles the Text Editor shows in the bar: File, Edit and Format.
QList<AppMenuTitle> titles(TextEditModel &textEdit, FolderPickerCenter &picker);

} // namespace TextEditMenus
