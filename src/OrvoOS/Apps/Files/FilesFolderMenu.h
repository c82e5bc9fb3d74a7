#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>

class FilesModel;

// The context menu of the folder Files shows, opened on empty space: new folder, get info, empty
// the Trash (in the Trash only), paste or move the copied items here, the view mode and select
// all. Shortcut texts are labels only; the keys are bound elsewhere.
QList<MenuItem> filesFolderMenu(FilesModel &model);
