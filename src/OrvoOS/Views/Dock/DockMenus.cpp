/*
 * Assembles the menus of the Dock's icons and Trash from the state of the system at the moment of
 * the call. appMenu first reads the app's windows, whether it runs and whether it is pinned, then
 * uses these three answers to choose the sections. Titles and enabled flags are therefore fixed
 * once the menu is built, while the actions run later, on a click. For that reason the actions
 * hold guarded pointers and check them before use.
 */
#include "Views/Dock/DockMenus.h"

#include "Core/Localization/Localization.h"
#include "Model/Browser/BrowserTab.h"
#include "Model/Browser/BrowserWindows.h"
#include "Model/Browser/ExplorerModel.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/AppPaths.h"
#include "Views/Dock/DockLayout.h"

#include <QPointer>

namespace {

// The title of the tab a window shows, in the interface language where it is ours, read without
// giving a tab-less model a tab.
QString windowTitle(const WindowKey &key, const SystemState &system, ExplorerModel *main)
{
    // The settings window is answered first, so no browser model is looked up for it.
    if (key.kind() == WindowKey::Kind::explorerSettings)
        return L(QStringLiteral("Explorer Settings"));
    const ExplorerModel *model = BrowserWindows::shownModel(system.windows(), key, main);
    if (!model || model->tabs().isEmpty())
        return L(QStringLiteral("New Tab"));
    const QList<BrowserTab *> &tabs = model->tabs();
    for (const BrowserTab *tab : tabs) {
        if (tab->id() == model->selectedID())
            return tab->displayTitle();
    }
    // Reached when the selected ID matches none of the tabs; the list is known not to be empty
    // here.
    return tabs.first()->displayTitle();
}

} // namespace

// Search depends on its panel alone and skips the window checks. Music that has not played yet, or
// a null player, falls through to the same test as the other apps.
bool DockMenus::isRunning(AppID app, const SystemState &system, const MusicPlayer *music)
{
    if (app == AppID::spotlight)
        return system.overlays().spotlightOpen();
    if (app == AppID::music && music && music->hasPlayedInSession())
        return true;
    return system.windows().runningApps().contains(app) || system.windows().isOpen(app);
}

QList<WindowKey> DockMenus::windowsOf(AppID app, const SystemState &system)
{
    QList<WindowKey> keys;
    // The order of zOrder is kept, which the window list and Hide in appMenu follow.
    for (const WindowKey &key : system.windows().zOrder()) {
        if (key.owner() == app)
            keys.append(key);
    }
    return keys;
}

QList<MenuItem> DockMenus::appMenu(AppID app, const Services &services)
{
    SystemState &system = services.system;
    // QPointer turns null when its object is destroyed, so an action chosen after that does
    // nothing instead of using a dangling reference.
    const QPointer<SystemState> s(&system);
    const QPointer<FilesModel> files(services.files);
    const QPointer<ExplorerModel> explorer(services.explorer);
    const auto open = [s](AppID target) {
        return [s, target] {
            if (s)
                s->windows().open(target);
        };
    };
    // Files is sent to the folder before its window is opened. Each half has its own check, so the
    // window still opens without a Files model.
    const auto showFolder = [s, files](const QUrl &folder) {
        return [s, files, folder] {
            if (files)
                files->goTo(folder, true);
            if (s)
                s->windows().open(AppID::files);
        };
    };
    const auto settings = [s](SettingsPage page) {
        return [s, page] {
            if (!s)
                return;
            s->pages().setSettingsPage(page);
            s->windows().open(AppID::settings);
        };
    };

    // Hide captures a copy of this list, so it acts on the windows that existed when the menu was
    // built; a window opened since then is not minimized.
    const QList<WindowKey> windows = windowsOf(app, system);
    const bool running = isRunning(app, system, services.music);
    const bool pinned = system.preferences().dock()->dockOrder().contains(app);

    MenuBuilder menu;
    menu.when(app == AppID::explorer && !windows.isEmpty(), [&](MenuBuilder &b) {
        b.forEach(windows, [&](MenuBuilder &b, const WindowKey &key) {
            const QString title = windowTitle(key, system, services.explorer);
            // windowTitle has already put the title into the interface language where that
            // applies, hence plainTitle.
            b.add(MenuItem::button(title, [s, key] { if (s) s->windows().focus(key); },
                                   {.plainTitle = true}));
        });
        b.add(MenuItem::separator());
    });

    switch (app) {
    case AppID::spotlight:
        menu.add(MenuItem::button(QStringLiteral("Search…"), [s] { if (s) s->overlays().toggleSpotlight(); }));
        break;
    case AppID::files:
        menu.add(MenuItem::button(QStringLiteral("folder.home"), showFolder(AppPaths::home())))
            .add(MenuItem::button(QStringLiteral("Downloads"), showFolder(AppPaths::downloads())));
        break;
    case AppID::settings:
        menu.add(MenuItem::button(QStringLiteral("Wi-Fi"), settings(SettingsPage::wifi)))
            .add(MenuItem::button(QStringLiteral("Appearance"), settings(SettingsPage::appearance)))
            .add(MenuItem::button(QStringLiteral("Software Update"), settings(SettingsPage::softwareUpdate)));
        break;
    case AppID::music: {
        const QPointer<MusicPlayer> player(services.music);
        // Without a player this is false, so the disabled item reads "Play". The label is settled
        // here, but the click toggles whatever state the player is in by then.
        const bool playing = player && player->isPlayingOrStarting();
        menu.add(MenuItem::button(playing ? QStringLiteral("Pause") : QStringLiteral("Play"), [player] {
                if (player)
                    player->togglePlay();
            }, {.enabled = player != nullptr}))
            .add(MenuItem::button(QStringLiteral("Next"), [player] {
                if (player)
                    player->next();
            }, {.enabled = player != nullptr}));
        break;
    }
    case AppID::explorer:
        menu.add(MenuItem::button(QStringLiteral("New Window"),
                                  [s] { if (s) s->windows().apps().openWindow(AppID::explorer); }))
            .add(MenuItem::button(QStringLiteral("New Tab"),
                                  [s, explorer] {
                                      // The Explorer is opened before the tab is added to its main
                                      // model. With that model null at build time the item is
                                      // disabled.
                                      if (s)
                                          s->windows().open(AppID::explorer);
                                      if (explorer)
                                          explorer->newTab();
                                  },
                                  {.enabled = explorer != nullptr}));
        break;
    case AppID::appStore:
        menu.add(MenuItem::button(QStringLiteral("Updates"), [s] {
            if (!s)
                return;
            // A store already on its updates page is not set to it again; its window is opened
            // either way.
            if (s->pages().storePage() != StorePage::updates)
                s->pages().setStorePage(StorePage::updates);
            s->windows().open(AppID::appStore);
        }));
        break;
    case AppID::textEdit:
        menu.add(MenuItem::button(QStringLiteral("New Document"),
                                  [s, textEdit = QPointer<TextEditModel>(services.textEdit)] {
            if (textEdit)
                textEdit->newDocument();
            if (s)
                s->windows().open(AppID::textEdit);
        }));
        break;
    }
    // Search's menu ends with its one command. It is also among the fixed apps, so the pinning
    // section and the Show or Open section below both pass it by.
    menu.when(app != AppID::spotlight, [](MenuBuilder &b) { b.add(MenuItem::separator()); });

    menu.when(!DockLayout::fixedApps().contains(app), [&](MenuBuilder &b) {
        b.either(pinned,
                 [&](MenuBuilder &b) {
                     b.add(MenuItem::button(QStringLiteral("Remove from Dock"), [s, app] {
                         // The order is read again at the click rather than captured, so changes
                         // made to the Dock while the menu was open are not overwritten.
                         if (s)
                             s->preferences().dock()->setDockOrder(DockLayout::unpinned(s->preferences().dock()->dockOrder(), app));
                     }));
                 },
                 [&](MenuBuilder &b) {
                     b.add(MenuItem::button(QStringLiteral("Keep in Dock"), [s, app] {
                         if (s)
                             s->preferences().dock()->setDockOrder(DockLayout::pinned(s->preferences().dock()->dockOrder(), app));
                     }));
                 });
        b.add(MenuItem::separator());
    });

    menu.when(app != AppID::spotlight, [&](MenuBuilder &b) {
        // Running and having windows are separate: Music that has played but has no window gets
        // Show and Quit without Hide.
        b.either(running,
                 [&](MenuBuilder &b) {
                     b.add(MenuItem::button(QStringLiteral("Show"), open(app)));
                     b.when(!windows.isEmpty(), [&](MenuBuilder &b) {
                         b.add(MenuItem::button(QStringLiteral("Hide"), [s, windows] {
                             if (!s)
                                 return;
                             for (const WindowKey &key : windows)
                                 s->windows().minimize(key);
                         }));
                     });
                     b.add(MenuItem::button(QStringLiteral("Quit"), [s, app] { if (s) s->windows().quit(app); }));
                 },
                 [&](MenuBuilder &b) { b.add(MenuItem::button(QStringLiteral("Open"), open(app))); });
    });
    return menu.items();
}

// Builds the Trash's two commands. The count is read now, so the second item's enabled state does
// not follow later changes, and its action just passes a request on to the file operations.
QList<MenuItem> DockMenus::trashMenu(FilesModel &files, SystemState &system)
{
    const QPointer<FilesModel> f(&files);
    const QPointer<SystemState> s(&system);
    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Open"), [f, s] {
            if (f)
                f->goTo(AppPaths::trashFolder(), true);
            if (s)
                s->windows().open(AppID::files);
        }))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Empty Trash…"), [f] { if (f) f->operations().requestEmptyTrash(); },
                              {.enabled = files.operations().trashCount() != 0}))
        .items();
}
