/*
 * Supplies the menu for one row and marks that row's item while the menu is open. The calls run in
 * the order menu, opened, closed: the first remembers the item's URL, the second outlines it, and
 * the third clears both.
 */
#include "Apps/Files/FilesItemMenu.h"

#include "Shared/ContextMenu/FileItemMenu.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilesViewState.h"

FilesItemMenu::FilesItemMenu(QObject *parent) : QObject(parent) {}

FilesModel *FilesItemMenu::model()
{
    return m_given ? m_given.data() : m_model.of(this);
}

MenuItems FilesItemMenu::menu(int row)
{
    FilesModel *files = model();
    // Cleared before the checks, so that after a row out of range opened finds no item from an
    // earlier menu.
    m_item = QUrl();
    if (!files || row < 0 || row >= files->visibleItemsModel()->rowCount())
        return {};
    const FileItem item = files->visibleItemsModel()->get(row);
    m_item = item.url;
    if (!item.app())
        return MenuItems{fileItemMenu(*files, item)};
    const QPointer<FilesModel> f(files);
    return MenuItems{{MenuItem::button(QStringLiteral("Open"), [f, item] {
        if (!f)
            return;
        // The selection is read when Open is chosen, not when the menu was built. Being a set it
        // has no order, so the visible items are walked instead to open them as displayed.
        const QSet<QUrl> selection = f->selection();
        if (!selection.contains(item.url)) {
            f->operations().open(item);
            return;
        }
        for (const FileItem &shown : f->visibleItems()) {
            if (selection.contains(shown.url))
                f->operations().open(shown);
        }
    })}};
}

void FilesItemMenu::opened()
{
    FilesModel *files = model();
    if (files && !m_item.isEmpty() && !files->selection().contains(m_item))
        files->view().setContextItem(m_item);
}

void FilesItemMenu::closed()
{
    if (FilesModel *files = model())
        files->view().setContextItem(QUrl());
    m_item = QUrl();
}

#include "moc_FilesItemMenu.cpp"
