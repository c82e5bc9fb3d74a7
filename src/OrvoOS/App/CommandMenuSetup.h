#pragma once

class CommandMenuRegistry;
class FilesModel;
class MusicPlayer;
class SystemState;
class UserDefaults;

// Registers the menu bar titles of every app but Explorer, whose come with the browser, and the
// Text Editor, whose come with its area.
void registerCommandMenus(CommandMenuRegistry &registry, SystemState &system, FilesModel &files, MusicPlayer &player,
                          UserDefaults &defaults);
