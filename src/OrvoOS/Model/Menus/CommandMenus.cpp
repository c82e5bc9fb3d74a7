/*
 * Picks the builder for an app and one of its titles, and returns the rows that builder makes.
 * Each builder receives only the models it needs, and nothing is kept between calls.
 */
#include "Model/Menus/CommandMenus.h"

#include "Model/Menus/FilesMenus.h"
#include "Model/Menus/MusicMenus.h"
#include "Model/Menus/SettingsMenus.h"
#include "Model/Menus/StoreMenus.h"
#include "Model/Menus/TextEditMenus.h"

namespace CommandMenus {

QList<MenuItem> items(AppID app, const QString &title, SystemState &system, FilesModel &files,
                      UserDefaults &defaults)
{
    switch (app) {
    case AppID::files:
        // Titles are compared exactly and in English, so they serve as identifiers here and must
        // match the registered spelling; a localized title would find no menu.
        if (title == u"File")
            return FilesMenus::file(files);
        if (title == u"View")
            return FilesMenus::view(files);
        if (title == u"Go")
            return FilesMenus::go(files);
        break;
    case AppID::settings:
        if (title == u"View")
            return SettingsMenus::view(system);
        break;
    case AppID::music:
        if (title == u"File")
            return MusicMenus::file();
        if (title == u"View")
            return MusicMenus::view(system, defaults);
        if (title == u"Controls")
            return MusicMenus::controls(system);
        break;
    case AppID::appStore:
        if (title == u"Store")
            return StoreMenus::store(system);
        break;
    case AppID::textEdit:
        if (title == u"File")
            return TextEditMenus::file();
        if (title == u"Format")
            return TextEditMenus::format();
        break;
    // Named rather than left to a default, so a compiler can report a new AppID. Like an unmatched
    // title, they lead to the empty list below.
    case AppID::explorer:
    case AppID::spotlight:
        break;
    }
    return {};
}

} // namespace CommandMenus
