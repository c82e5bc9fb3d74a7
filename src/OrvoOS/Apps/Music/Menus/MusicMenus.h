#pragma once

#include "Model/Menus/AppMenuTitle.h"
#include "Model/Menus/MenuItem.h"

#include <QList>

#include <functional>

class MusicPlayer;
class SystemState;
class UserDefaults;

// Music's File, View and Controls menus. The View rows choose the Music window's page; the
// Controls rows drive the system's player.
namespace MusicMenus {

// "Add Music…" asks for music through addMusic.
QList<MenuItem> file(const std::function<void()> &addMusic);
// "Hide Lyrics" while "music.showLyrics" is true or holds no Boolean.
QList<MenuItem> view(SystemState &system, UserDefaults &defaults);
// Play or Pause by the player's state, Next, Previous, Shuffle and the three repeat modes checked
// by the player's; the volume steps by 0.1 and stays within 0 and 1.
QList<MenuItem> controls(SystemState &system, MusicPlayer &player);

// The titles Music shows in the bar: File, Edit, View and Controls.
QList<AppMenuTitle> titles(SystemState &system, MusicPlayer &player, UserDefaults &defaults,
                           std::function<void()> addMusic);

} // namespace MusicMenus
