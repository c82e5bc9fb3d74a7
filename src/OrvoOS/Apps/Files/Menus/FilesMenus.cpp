/*
 * Makes the File, View and Go menus of the menu bar from the state of the one file model. titles()
 * hands out builders rather than rows, so a call to one reads the selection, folder or view mode
 * afresh. The rows then keep what was read: the actions of File work on the selection as it stood
 * when the menu was built. They also keep a plain pointer to the model, which must outlive them.
 */
#include "Apps/Files/Menus/FilesMenus.h"

#include "Core/Localization/Localization.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/MenuBuilder.h"
#include "Platform/AppPaths.h"

#include <algorithm>

namespace FilesMenus {

QList<MenuItem> file(FilesModel &files)
{
    FilesModel *f = &files;
    const QSet<QUrl> selection = files.selection();
    QList<FileItem> selected;
    // Keeps the order of the listing and drops selected URLs that are not visible now, so Open
    // works through the items from first to last as listed.
    for (const FileItem &item : files.visibleItems()) {
        if (selection.contains(item.url))
            selected << item;
    }
    // App entries of the Applications folder are not files.
    const bool noFile = std::none_of(selected.cbegin(), selected.cend(),
                                     [](const FileItem &item) { return item.url.isLocalFile(); });
    const bool inTrash = FilePlaces::samePlace(files.current(), AppPaths::trashFolder());
    // noFile is true for an empty selection too, since none_of holds on an empty list. One app and
    // one document give noFile false, so Duplicate is enabled but Get Info is not. The Get Info
    // and Quick Look actions call constFirst(), which needs a non-empty list, so they depend on
    // this flag to stay disabled without an item.
    const bool oneFile = selected.size() == 1 && !noFile;
    // The whole selection in no set order, whether or not an item is visible; the file operations
    // get this list, not selected.
    const QList<QUrl> urls = selection.values();

    // Binds a FileOperations method to a copy of the URLs; the operations object itself is fetched
    // from the model when the row is chosen.
    const auto onSelection = [f, urls](void (FileOperations::*operation)(const QList<QUrl> &)) {
        return [f, urls, operation] { (f->operations().*operation)(urls); };
    };

    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("New Folder"), [f] { f->newFolder(); },
                              {.shortcut = QStringLiteral("⇧⌘N"),
                               .enabled = !FilePlaces::samePlace(files.current(), AppPaths::applications())}))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Open"), [f, selected] {
            for (const FileItem &item : selected)
                f->operations().open(item);
        }, {.shortcut = QStringLiteral("⌘O"), .enabled = !selected.isEmpty()}))
        .add(MenuItem::button(QStringLiteral("Get Info"), [f, selected] { f->view().setInfo(selected.constFirst()); },
                              {.shortcut = QStringLiteral("⌘I"), .enabled = oneFile}))
        .add(MenuItem::button(QStringLiteral("Quick Look"), [f, selected] { f->view().setPreview(selected.constFirst()); },
                              {.shortcut = textKey(QStringLiteral("Space")), .enabled = oneFile}))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Duplicate"), onSelection(&FileOperations::duplicate),
                              {.shortcut = QStringLiteral("⌘D"), .enabled = !noFile}))
        .add(MenuItem::button(QStringLiteral("Make Alias"), onSelection(&FileOperations::makeAlias),
                              {.shortcut = QStringLiteral("⌃⌘A"), .enabled = !noFile}))
        .add(MenuItem::button(QStringLiteral("Compress"), onSelection(&FileOperations::compress), {.enabled = !noFile}))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Move to Trash"), onSelection(&FileOperations::requestTrash),
                              {.shortcut = QStringLiteral("⌘⌫"), .enabled = !noFile && !inTrash}))
        .when(inTrash, [f](MenuBuilder &b) {
            b.add(MenuItem::button(QStringLiteral("Empty Trash…"), [f] { f->operations().requestEmptyTrash(); }));
        })
        .items();
}

QList<MenuItem> view(FilesModel &files)
{
    FilesModel *f = &files;
    // The captured reference is used only while the rows are built, for the check mark; the action
    // carries its own pointer and mode.
    const auto mode = [&](const QString &title, const QString &shortcut, FilesViewState::ViewMode viewMode) {
        return MenuItem::button(title, [f, viewMode] { f->view().setViewMode(viewMode); },
                                {.shortcut = shortcut, .checked = files.view().viewMode() == viewMode});
    };
    return {
        mode(QStringLiteral("as Icons"), QStringLiteral("⌘1"), FilesViewState::ViewMode::icons),
        mode(QStringLiteral("as List"), QStringLiteral("⌘2"), FilesViewState::ViewMode::list),
    };
}

QList<MenuItem> go(FilesModel &files)
{
    FilesModel *f = &files;
    // The folder is copied into the action, as the reference parameter is gone by the time the row
    // is chosen.
    const auto place = [f](const QString &title, const QUrl &folder) {
        return MenuItem::button(title, [f, folder] { f->goTo(folder, true); });
    };
    return {
        MenuItem::button(QStringLiteral("Back"), [f] { f->back(); }, {.shortcut = QStringLiteral("⌘[")}),
        MenuItem::button(QStringLiteral("Forward"), [f] { f->forward(); }, {.shortcut = QStringLiteral("⌘]")}),
        MenuItem::button(QStringLiteral("Enclosing Folder"), [f] { f->up(); }, {.shortcut = QStringLiteral("⌘↑")}),
        MenuItem::separator(),
        place(QStringLiteral("OrvoOS HD"), AppPaths::home()),
        place(QStringLiteral("Desktop"), AppPaths::desktop()),
        place(QStringLiteral("Documents"), AppPaths::documents()),
        place(QStringLiteral("Downloads"), AppPaths::downloads()),
        place(QStringLiteral("Applications"), AppPaths::applications()),
        place(QStringLiteral("Trash"), AppPaths::trashFolder()),
    };
}

QList<AppMenuTitle> titles(FilesModel &files)
{
    // Edit comes with an empty builder, as this namespace makes no rows for it.
    return {{QStringLiteral("File"), [&files] { return file(files); }},
            {QStringLiteral("Edit"), {}},
            {QStringLiteral("View"), [&files] { return view(files); }},
            {QStringLiteral("Go"), [&files] { return go(files); }}};
}

} // namespace FilesMenus
