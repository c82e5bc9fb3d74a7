/*
 * Builds the wallpaper's menu from the system state. Check marks are computed from the preferences
 * while the list is built, whereas the actions reach the state through a guarded pointer when they
 * are chosen. menu() is the entry for QML and wraps the list that items() returns.
 */
#include "Views/Desktop/DesktopMenu.h"

#include "Model/Menus/MenuBuilder.h"
#include "Model/SystemState/SystemState.h"

#include <QPointer>

DesktopMenu *DesktopMenu::create(QQmlEngine *, QJSEngine *)
{
    return new DesktopMenu;
}

QList<MenuItem> DesktopMenu::items(SystemState &system)
{
    // The list can outlive the system, so each action checks this pointer before it does anything.
    const QPointer<SystemState> s(&system);
    // Settings switches to the page first, so an open Settings window shows it as it comes forward.
    const auto settings = [s](SettingsPage page) {
        // Returns an action with the page bound in, so one helper serves the wallpaper, displays
        // and about entries.
        return [s, page] {
            if (!s)
                return;
            s->pages().setSettingsPage(page);
            s->windows().open(AppID::settings);
        };
    };
    const Preferences &preferences = system.preferences();
    // Decides the marks under Appearance so that exactly one is set. With automatic on and a dark
    // look only Automatic is checked; with it off, Light or Dark is, by isDark(). Automatic is a
    // switch, so choosing it while checked turns it off.
    const bool automatic = preferences.autoAppearance();

    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Change Wallpaper…"), settings(SettingsPage::wallpaper)))
        // Fixing the wallpaper keeps the picture on screen; freeing it gives the choice back to the hour.
        .add(MenuItem::button(QStringLiteral("Dynamic Wallpaper"),
                              [s] {
                                  if (!s)
                                      return;
                                  Preferences &p = s->preferences();
                                  // A fixed wallpaper is released by nullopt; otherwise the index
                                  // now showing becomes the fixed one. The check mark is the
                                  // reverse of this value: set while nothing is fixed.
                                  p.wallpaper()->setFixedWallpaper(p.wallpaper()->fixedWallpaper() ? std::nullopt
                                                                         : std::optional(p.wallpaperIndex()));
                              },
                              {.checked = !preferences.wallpaper()->fixedWallpaper()}))
        .add(MenuItem::submenu(
            QStringLiteral("Appearance"),
            {MenuItem::button(QStringLiteral("Light"), [s] { if (s) s->preferences().setDark(false); },
                              {.checked = !automatic && !preferences.isDark()}),
             MenuItem::button(QStringLiteral("Dark"), [s] { if (s) s->preferences().setDark(true); },
                              {.checked = !automatic && preferences.isDark()}),
             MenuItem::button(QStringLiteral("Automatic"),
                              [s] { if (s) s->preferences().setAutoAppearance(!s->preferences().autoAppearance()); },
                              {.checked = automatic})}))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("New Explorer Window"),
                              [s] { if (s) s->windows().apps().openWindow(AppID::explorer); }))
        .add(MenuItem::button(QStringLiteral("Search"), [s] { if (s) s->overlays().toggleSpotlight(); }))
        .add(MenuItem::button(QStringLiteral("Show Desktop"), [s] { if (s) s->windows().goHome(); }))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Display Settings…"), settings(SettingsPage::displays)))
        .add(MenuItem::button(QStringLiteral("About OrvoOS"), settings(SettingsPage::about)))
        .items();
}

MenuItems DesktopMenu::menu(SystemState *system) const
{
    // QML may pass a null system, which gives an empty menu.
    return system ? MenuItems{items(*system)} : MenuItems{};
}

#include "moc_DesktopMenu.cpp"
