#pragma once

#include "Model/AppID.h"
#include "Model/Menus/MenuItem.h"
#include "Model/SystemState/WindowKey.h"

#include <QList>

class ExplorerModel;
class FilesModel;
class MusicPlayer;
class SystemState;
class TextEditModel;

// The context menus of the Dock's app icons and of its Trash, built afresh each time one opens.
// Building a menu reads the system and changes nothing.
namespace DockMenus {

struct Services
{
    SystemState &system;
    FilesModel *files = nullptr;
    // The main Explorer window's model; null until the browser has started.
    ExplorerModel *explorer = nullptr;
    TextEditModel *textEdit = nullptr;
    MusicPlayer *music = nullptr;
};

// Whether the icon shows the running dot: Search while its panel is open, Music once the player
// has played in this session, and any app while it runs or has a window.
bool isRunning(AppID app, const SystemState &system, const MusicPlayer *music = nullptr);
// The app's windows, back-most first. A file picker counts for the app that asked for it; browser
// windows and the Explorer settings window count for Explorer.
QList<WindowKey> windowsOf(AppID app, const SystemState &system);

// Window list (Explorer), app commands, pinning and Show/Hide/Quit or Open, each section present
// only where it applies.
QList<MenuItem> appMenu(AppID app, const Services &services);
// "Open" and "Empty Trash…", which needs something in the Trash.
QList<MenuItem> trashMenu(FilesModel &files, SystemState &system);

} // namespace DockMenus
