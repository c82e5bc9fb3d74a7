#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QUrl>

class ConfirmCenter;
class FilesModel;
class TagStore;

// The context menu of a Files sidebar row: a place's (open it, show it in its folder, remove it from
// the sidebar, get info, and for the Trash empty it) or a tag's (open, remove, delete, rename and
// colour it), then "Show All Sidebar Items" while any place or tag is hidden. An id that is no
// address gets no menu. Titles are localisation keys; the menu translates them when it draws.
// Deleting a tag asks through confirm, which outlives the menu.
QList<MenuItem> filesSidebarMenu(FilesModel &model, TagStore &tags, ConfirmCenter &confirm, const QUrl &row);
