/*
 * Builds the menu titles of Files, Settings, Music and the store over the models passed in, and
 * adds each set to the registry under its app's ID.
 */
#include "App/CommandMenuSetup.h"

#include "Apps/Files/Menus/FilesMenus.h"
#include "Apps/Music/Menus/MusicMenus.h"
#include "Apps/Settings/Menus/SettingsMenus.h"
#include "Apps/Store/Menus/StoreMenus.h"
#include "Model/Menus/CommandMenuRegistry.h"

void registerCommandMenus(CommandMenuRegistry &registry, SystemState &system, FilesModel &files, MusicPlayer &player,
                          UserDefaults &defaults, std::function<void()> addMusic)
{
    registry.add(AppID::files, FilesMenus::titles(files));
    registry.add(AppID::settings, SettingsMenus::titles(system));
    // addMusic is moved, so it is empty after this line.
    registry.add(AppID::music, MusicMenus::titles(system, player, defaults, std::move(addMusic)));
    registry.add(AppID::appStore, StoreMenus::titles(system));
}
