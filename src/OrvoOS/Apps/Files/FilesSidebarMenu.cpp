/*
 * Builds the context menu of one sidebar row, choosing between the rows for a place and those for
 * a tag, then adding the row that brings hidden entries back. What is enabled, checked or left out
 * is settled while the menu is built, but the actions run later, when a row is chosen. They
 * therefore hold the model and the tag store through QPointer, and do nothing with one that has
 * been destroyed meanwhile. Removing a row only records it as hidden; deleting a tag goes through
 * a confirmation first.
 */
#include "Apps/Files/FilesSidebarMenu.h"

#include "Core/Localization/Localization.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/Tags/TagStore.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/AppPaths.h"

#include <QPointer>

namespace {

// What the seven colour rows read; grey is spelled as the interface spells it.
QString colourTitle(FinderTag tag)
{
    return tag == FinderTag::gray ? textKey(QStringLiteral("Grey")) : FinderTags::rawValue(tag);
}

QList<MenuItem> placeMenu(FilesModel &model, const QUrl &place)
{
    const QPointer<FilesModel> files(&model);
    const QUrl standard = FilePlaces::standardized(place);
    const bool enclosed = standard != AppPaths::sandboxRoot() && standard != AppPaths::applications();
    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Open"), [files, place] {
            if (files)
                files->goTo(place, true);
        }))
        .when(enclosed, [&](MenuBuilder &b) {
            b.add(MenuItem::button(QStringLiteral("Show in Enclosing Folder"), [files, place, standard] {
                if (!files)
                    return;
                // Dropping the last name and then the slash gives the parent: /Disk/Documents
                // becomes /Disk/ and then /Disk. The place is selected after the move, so that it
                // is picked in the parent folder and not in the one shown before.
                files->goTo(place.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash), true);
                files->setSelection({standard});
            }));
        })
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Remove from Sidebar"), [files, place] {
            if (!files)
                return;
            // The set is copied, extended and stored whole; hiding a place twice changes nothing.
            // The key is the row's local path, which FilesSidebar::rows tests against.
            QSet<QString> hidden = files->view().hiddenPlaces();
            hidden.insert(place.toLocalFile());
            files->view().setHiddenPlaces(hidden);
        }))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Get Info"), [files, place] {
            if (!files)
                return;
            // The item is filled in by hand, as the place need not be in the folder now listed.
            // Fields not set here keep their defaults.
            FileItem item;
            item.url = place;
            item.name = FilePlaces::displayName(place);
            item.isDirectory = true;
            item.kind = QStringLiteral("Folder");
            files->view().setInfo(item);
        }))
        .when(standard == AppPaths::trashFolder(), [&](MenuBuilder &b) {
            MenuItem::ButtonOptions options;
            options.enabled = model.operations().trashCount() != 0;
            b.add(MenuItem::button(QStringLiteral("Empty Trash…"), [files] {
                if (files)
                    files->operations().requestEmptyTrash();
            }, options));
        })
        .items();
}

// Puts up the question and returns; the tag is deleted by the request's action, if that runs. The
// title and message are translated here with LF and L, as the request gets finished text, unlike
// the menu's keys.
void askToDelete(FilesModel &model, TagStore &tags, ConfirmCenter &confirm, const QString &name)
{
    const QPointer<FilesModel> files(&model);
    const QPointer<TagStore> store(&tags);
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = LF(QStringLiteral("Delete the tag “%@”?"), {name});
    request.message = L(QStringLiteral("It will be removed from every item on OrvoOS HD that has it."));
    request.confirm = L(QStringLiteral("Delete Tag"));
    request.icon = QStringLiteral("tag");
    request.cancellable = true;
    request.action = [files, store, name] {
        // A window showing this tag goes home first, so it is not left on a tag that is about to
        // vanish. A missing model does not stop the deletion.
        if (files && files->tagView() == name)
            files->goTo(AppPaths::home(), true);
        if (store)
            store->deleteTag(name);
    };
    confirm.setRequest(std::move(request));
}

QList<MenuItem> tagMenu(FilesModel &model, TagStore &tags, ConfirmCenter &confirm, const QUrl &view, const QString &name)
{
    const QPointer<FilesModel> files(&model);
    const QPointer<TagStore> store(&tags);
    const std::optional<SidebarTag> tag = tags.tag(name);
    const std::optional<FinderTag> colour = tag ? tag->finderTag() : std::nullopt;
    const auto colourRow = [&](const QString &title, std::optional<FinderTag> choice) {
        MenuItem::ButtonOptions options;
        // Both sides are optional, and two empty ones are equal, so No Colour is checked for a tag
        // without a colour and also for a name the store does not know.
        options.checked = colour == choice;
        options.icon = QStringLiteral("dot:") + (choice ? FinderTags::rawValue(*choice) : QString());
        return MenuItem::button(title, [store, name, choice] {
            if (store)
                store->setColor(choice, name);
        }, options);
    };
    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Open"), [files, view] {
            if (files)
                files->goTo(view, true);
        }))
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Remove from Sidebar"), [files, store, name] {
            if (store)
                store->hide(name);
            if (files && files->tagView() == name)
                files->goTo(AppPaths::home(), true);
        }))
        // Titles holding the tag's name are made here from their templates: the name is the user's.
        .add(MenuItem::button(LF(QStringLiteral("Delete Tag “%@”…"), {name}), [files, store, &confirm, name] {
            if (files && store)
                askToDelete(*files, *store, confirm, name);
        }, {.plainTitle = true}))
        .add(MenuItem::separator())
        .add(MenuItem::button(LF(QStringLiteral("Rename “%@”"), {name}), [files, name] {
            // Only marks the tag as being renamed; TagRename::done does the renaming and clears
            // the mark.
            if (files)
                files->view().setRenamingTag(name);
        }, {.plainTitle = true}))
        .add(MenuItem::separator())
        .add(colourRow(QStringLiteral("No Colour"), std::nullopt))
        .forEach(FinderTags::allCases(), [&](MenuBuilder &b, FinderTag choice) { b.add(colourRow(colourTitle(choice), choice)); })
        .items();
}

} // namespace

QList<MenuItem> filesSidebarMenu(FilesModel &model, TagStore &tags, ConfirmCenter &confirm, const QUrl &row)
{
    if (!row.isValid() || row.isEmpty())
        return {};
    const std::optional<QString> tag = FilePlaces::tagNameOf(FilePlaces::standardized(row));
    // Places are hidden by path in the view state, tags by a flag in their store, so both are
    // looked at here, and the action below resets both.
    const bool anythingHidden = !model.view().hiddenPlaces().isEmpty()
        || std::any_of(tags.tags().cbegin(), tags.tags().cend(), [](const SidebarTag &entry) { return entry.hidden; });
    const QPointer<FilesModel> files(&model);
    const QPointer<TagStore> store(&tags);
    return MenuBuilder()
        .either(tag.has_value(), [&](MenuBuilder &b) { b.add(tagMenu(model, tags, confirm, row, *tag)); },
                [&](MenuBuilder &b) { b.add(placeMenu(model, row)); })
        .when(anythingHidden, [&](MenuBuilder &b) {
            b.add(MenuItem::separator()).add(MenuItem::button(QStringLiteral("Show All Sidebar Items"), [files, store] {
                if (files)
                    files->view().setHiddenPlaces({});
                if (store)
                    store->showAll();
            }));
        })
        .items();
}
