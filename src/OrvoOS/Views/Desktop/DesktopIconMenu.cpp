/*
 * Builds the menu of one desktop icon by finding its file entry and passing it to the shared file
 * menu. What differs on the desktop, the selection, renaming and showing the file, is supplied
 * through a FileItemMenuHost.
 */
#include "Views/Desktop/DesktopIconMenu.h"

#include "Shared/ContextMenu/FileItemMenu.h"
#include "Model/Desktop/DesktopFolder.h"
#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"

#include <QPointer>

DesktopIconMenu *DesktopIconMenu::create(QQmlEngine *, QJSEngine *)
{
    return new DesktopIconMenu;
}

QList<MenuItem> DesktopIconMenu::items(DesktopFolder &desktop, FilesModel &files, SystemState &system, const QUrl &url)
{
    std::optional<FileItem> item;
    for (const FileItem &entry : desktop.items()) {
        if (entry.url == url)
            item = entry;
    }
    // The url may no longer be among the desktop's items, and then the menu is empty.
    if (!item)
        return {};
    // The actions run after this call returns, when any of the three objects may be gone.
    const QPointer<DesktopFolder> d(&desktop);
    const QPointer<FilesModel> f(&files);
    const QPointer<SystemState> s(&system);
    FileItemMenuHost host;
    host.selection = desktop.selection();
    host.rename = [d, url] {
        if (d)
            d->startRename(url);
    };
    host.show = [d, f, s] {
        if (!d || !f || !s)
            return;
        // The folder is set first, so the window comes up already on it.
        f->goTo(d->folder(), true);
        s->windows().open(AppID::files);
    };
    return fileItemMenu(files, *item, host);
}

MenuItems DesktopIconMenu::menu(DesktopFolder *desktop, FilesModel *files, SystemState *system, const QUrl &url) const
{
    return desktop && files && system ? MenuItems{items(*desktop, *files, *system, url)} : MenuItems{};
}

#include "moc_DesktopIconMenu.cpp"
