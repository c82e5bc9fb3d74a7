#pragma once

#include <functional>

class CommandMenuRegistry;
class FilesModel;
class MusicPlayer;
class SystemState;
class UserDefaults;

// Registers the menu bar titles of every app but Explorer, whose come with the browser, and the
// Text Editor, whose come with its area. Music's "Add Music…" runs addMusic.
void registerCommandMenus(CommandMenuRegistry &registry, SystemState &system, FilesModel &files, MusicPlayer &player,
                          UserDefaults &defaults, std::function<void()> addMusic);
