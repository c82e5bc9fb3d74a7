#pragma once

#include "Model/Files/FileItem.h"
#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

class FilesModel;

// What the surface showing an item adds to its menu. Without them the menu acts on the Files
// window: its selection, its in-place rename, its panels.
struct FileItemMenuHost
{
    // The surface's selection.
    std::optional<QSet<QUrl>> selection;
    // Starts an in-place rename of the item on the surface.
    std::function<void()> rename;
    // Brings the Files window up before one of its panels opens.
    std::function<void()> show;
};

// The context menu of a file item, built from the state of the moment it opens. It acts on the
// surface's selection when the item belongs to it, else on the item alone. Whether an item is in
// the Trash is read from its own path, so an item of another surface never gets the Trash's rows
// because of the folder the Files window shows.
QList<MenuItem> fileItemMenu(FilesModel &model, const FileItem &item, const FileItemMenuHost &host = {});
