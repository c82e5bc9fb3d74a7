#pragma once

class CommandMenuRegistry;
class FilesModel;
class SystemState;
class UserDefaults;

// Registers the menu bar titles of every app but Explorer, whose come with the browser.
void registerCommandMenus(CommandMenuRegistry &registry, SystemState &system, FilesModel &files, UserDefaults &defaults);
