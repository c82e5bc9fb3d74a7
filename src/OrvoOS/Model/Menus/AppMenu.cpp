/*
 * Builds the rows of an app's own menu and supplies the name they carry. The name is localized
 * first and then set into the About, Hide and Quit titles. The rows hold a pointer to the system
 * state and act on it only when chosen, so that state must outlive them.
 */
#include "Model/Menus/AppMenu.h"

#include "Core/Localization/Localization.h"
#include "Model/SystemState/SystemState.h"

namespace AppMenu {

QString displayName(AppID app)
{
    // Without a default case, a compiler that checks enum switches can report an AppID that has no
    // name here.
    switch (app) {
    case AppID::spotlight: return QStringLiteral("Search");
    case AppID::files: return QStringLiteral("app.files");
    case AppID::settings: return QStringLiteral("Settings");
    case AppID::music: return QStringLiteral("Music");
    case AppID::explorer: return QStringLiteral("Explorer");
    case AppID::appStore: return QStringLiteral("Bazaro");
    case AppID::textEdit: return QStringLiteral("Text Editor");
    }
    return {};
}

QList<MenuItem> items(SystemState &system, AppID app, std::function<void(AppID)> showAbout)
{
    SystemState *s = &system;
    const QString name = L(displayName(app));
    const auto named = [&](const QString &key) { return LF(key, {name}); };
    // showAbout is called without a test, so it must not be empty.
    QList<MenuItem> menu{
        MenuItem::button(named(QStringLiteral("About %@")), [showAbout = std::move(showAbout), app] { showAbout(app); },
                         {.plainTitle = true}),
        MenuItem::separator(),
    };
    if (app == AppID::explorer) {
        menu << MenuItem::button(QStringLiteral("Explorer Settings…"), [s] { s->windows().openExplorerSettings(); },
                                 {.shortcut = QStringLiteral("⌘;")});
    } else {
        menu << MenuItem::button(QStringLiteral("Settings…"), [s] { s->windows().open(AppID::settings); },
                                 {.shortcut = QStringLiteral("⌘,")});
    }
    menu << MenuItem::separator()
         << MenuItem::button(named(QStringLiteral("Hide %@")), [s] {
                // The front window is looked up when the row is chosen; only that window is
                // minimized, and with none open nothing happens.
                if (const auto front = s->windows().frontWindow())
                    s->windows().minimize(*front);
            }, {.plainTitle = true})
         << MenuItem::button(named(QStringLiteral("Quit %@")), [s, app] { s->windows().quit(app); },
                             {.plainTitle = true});
    return menu;
}

} // namespace AppMenu
