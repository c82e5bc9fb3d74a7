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
    const QPointer<SystemState> s(&system);
    // Settings switches to the page first, so an open Settings window shows it as it comes forward.
    const auto settings = [s](SettingsPage page) {
        return [s, page] {
            if (!s)
                return;
            s->setSettingsPage(page);
            s->open(AppID::settings);
        };
    };
    const auto run = [s](void (SystemState::*operation)()) {
        return [s, operation] {
            if (s)
                (s.data()->*operation)();
        };
    };
    const bool automatic = system.autoAppearance();

    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Change Wallpaper…"), settings(SettingsPage::wallpaper)))
        // Fixing the wallpaper keeps the picture on screen; freeing it gives the choice back to the hour.
        .add(MenuItem::button(QStringLiteral("Dynamic Wallpaper"),
                              [s] {
                                  if (s)
                                      s->setFixedWallpaper(s->fixedWallpaper() ? std::nullopt
                                                                               : std::optional(s->wallpaperIndex()));
                              },
                              {.checked = !system.fixedWallpaper()}))
        .add(MenuItem::submenu(
            QStringLiteral("Appearance"),
            {MenuItem::button(QStringLiteral("Light"), [s] { if (s) s->setDark(false); },
                              {.checked = !automatic && !system.isDark()}),
             MenuItem::button(QStringLiteral("Dark"), [s] { if (s) s->setDark(true); },
                              {.checked = !automatic && system.isDark()}),
             MenuItem::button(QStringLiteral("Automatic"), [s] { if (s) s->setAutoAppearance(!s->autoAppearance()); },
                              {.checked = automatic})}))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("New Explorer Window"), [s] { if (s) s->openNewBrowserWindow(false); }))
        .add(MenuItem::button(QStringLiteral("Search"), run(&SystemState::toggleSpotlight)))
        .add(MenuItem::button(QStringLiteral("Show Desktop"), run(&SystemState::goHome)))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Display Settings…"), settings(SettingsPage::displays)))
        .add(MenuItem::button(QStringLiteral("About OrvoOS"), settings(SettingsPage::about)))
        .items();
}

MenuItems DesktopMenu::menu(SystemState *system) const
{
    return system ? MenuItems{items(*system)} : MenuItems{};
}
