/*
 * Builds the folder's menu from the model as it is at that moment, while the actions run later,
 * when a row is chosen. The folder, the enabled states and the check marks are therefore fixed at
 * building time. The actions hold a guarded pointer to the model and do nothing once it is
 * destroyed.
 */
#include "Apps/Files/FilesFolderMenu.h"

#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/MenuBuilder.h"
#include "Platform/AppPaths.h"

#include <QPointer>

namespace {

// A shortcut of nullopt gives a row without a shortcut label, as Empty Trash has.
MenuItem::ButtonOptions options(std::optional<QString> shortcut, bool enabled, bool checked = false)
{
    MenuItem::ButtonOptions options;
    options.shortcut = std::move(shortcut);
    options.enabled = enabled;
    options.checked = checked;
    return options;
}

} // namespace

QList<MenuItem> filesFolderMenu(FilesModel &model)
{
    const QPointer<FilesModel> files(&model);
    const QUrl current = model.current();
    const bool inTrash = current == AppPaths::trashFolder();
    const bool canPaste = model.canPaste();
    const bool icons = model.view().viewMode() == FilesViewState::ViewMode::icons;
    // Wraps a model method without arguments as a menu action. The inner lambda copies the pointer
    // and the method, because it is called after this function has returned.
    const auto run = [files](void (FilesModel::*action)()) {
        return [files, action] {
            if (files)
                (files.data()->*action)();
        };
    };
    const auto setMode = [files](FilesViewState::ViewMode mode) {
        return [files, mode] {
            if (files)
                files->view().setViewMode(mode);
        };
    };
    // New Folder is disabled in the Trash and in the applications folder; the row itself stays in
    // the menu.
    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("New Folder"), run(&FilesModel::newFolder),
                              options(QStringLiteral("⇧⌘N"),
                                      !inTrash && current != AppPaths::applications())))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Get Info"), [files, current] {
            // The item is put together by hand, since it describes the shown folder itself and not
            // one of its entries. Fields not set here keep their defaults. The URL was copied when
            // the menu was built, so the info is for that folder even if the model has moved on
            // since.
            if (!files)
                return;
            FileItem item;
            item.url = current;
            item.name = FilePlaces::displayName(current);
            item.isDirectory = true;
            item.kind = QStringLiteral("Folder");
            files->view().setInfo(item);
        }, options(QStringLiteral("⌘I"), true)))
        .when(inTrash, [&](MenuBuilder &b) {
            // The outer lambda borrows this function's locals, but the action inside must copy
            // files, as it outlives them. The row is enabled by the folder's items, not by the
            // visible rows that Select All counts.
            b.add(MenuItem::button(QStringLiteral("Empty Trash…"), [files] {
                if (files)
                    files->operations().requestEmptyTrash();
            },
                                   options(std::nullopt, !model.items().isEmpty())));
        })
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Paste Item"), [files] {
            // The argument tells the two paste rows apart: false copies the items here, true moves
            // them.
            if (files)
                files->paste(false);
        }, options(QStringLiteral("⌘V"), canPaste)))
        .add(MenuItem::button(QStringLiteral("Move Item Here"), [files] {
            if (files)
                files->paste(true);
        }, options(QStringLiteral("⌥⌘V"), canPaste)))
        .add(MenuItem::separator())
        .add(MenuItem::submenu(QStringLiteral("View"), {
            MenuItem::button(QStringLiteral("as Icons"), setMode(FilesViewState::ViewMode::icons),
                             options(QStringLiteral("⌘1"), true, icons)),
            MenuItem::button(QStringLiteral("as List"), setMode(FilesViewState::ViewMode::list),
                             options(QStringLiteral("⌘2"), true, !icons)),
        }))
        .add(MenuItem::button(QStringLiteral("Select All"), run(&FilesModel::selectAll),
                              options(QStringLiteral("⌘A"), model.visibleItemsModel()->rowCount() > 0)))
        .items();
}
