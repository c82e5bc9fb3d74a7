/*
 * Builds the right-click menu of a file item as a list of MenuItem values. It first settles which
 * files the menu acts on, then reads the facts that choose rows, then chains the rows through
 * MenuBuilder. The actions run after the function has returned, so they capture copies of the urls
 * and a guarded pointer to the model. File changes go through FileOperations, while the info,
 * preview and rename states are set on the model's view state.
 */
#include "Shared/ContextMenu/FileItemMenu.h"

#include "Core/Localization/Localization.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Menus/MenuBuilder.h"
#include "Platform/Sharing/SharingService.h"

#include <QPointer>

namespace {

// A missing shortcut or icon stays unset; by default the row is enabled and unchecked.
MenuItem::ButtonOptions options(std::optional<QString> shortcut, std::optional<QString> icon = std::nullopt,
                                bool enabled = true, bool checked = false)
{
    MenuItem::ButtonOptions options;
    options.shortcut = std::move(shortcut);
    options.icon = std::move(icon);
    options.enabled = enabled;
    options.checked = checked;
    return options;
}

MenuItem::ButtonOptions shortcut(const QString &text)
{
    return options(text);
}

} // namespace

QList<MenuItem> fileItemMenu(FilesModel &model, const FileItem &item, const FileItemMenuHost &host)
{
    const QPointer<FilesModel> files(&model);
    // A host selection that is present but empty still replaces the model's.
    const QSet<QUrl> base = host.selection.value_or(model.selection());
    // With a and b selected, a click on a gives both and n is 2; a click on c gives c alone and n
    // is 1. The set therefore holds the clicked item in either case and is not empty.
    const QSet<QUrl> targetSet = base.contains(item.url) ? base : QSet<QUrl>{item.url};
    const QList<QUrl> targets = targetSet.values();
    const qsizetype n = targets.size();

    // These facts describe the clicked item only, even when the menu acts on several targets.
    const bool textFile = FilePlaces::isTextDocument(item.url);
    const bool inTrash = FilePlaces::isInTrash(item.url);
    const bool isProtected = FilePlaces::isProtected(item.url);
    const bool plainFolder = item.isDirectory && !item.isPackage;
    // Nothing here reads the disk: what the listing did not tell is read on a worker, briefly.
    const FileOperations::MenuFacts facts = model.operations().factsForMenu(targets, item.url);
    const bool alias = facts.leadsToOriginal;
    const QHash<QUrl, QSet<FinderTag>> &tags = facts.tags;
    // With several targets this stays empty, so the tag picker gets no tags to mark; the Tags
    // submenu works out its own check marks below.
    const QSet<FinderTag> ownTags = n == 1 ? tags.value(item.url) : QSet<FinderTag>();

    // Turns a FileOperations member that takes a list of urls into a menu action. The targets are
    // copied in, so a selection changed while the menu is open does not change what the action
    // works on.
    const auto onTargets = [files, targets](void (FileOperations::*operation)(const QList<QUrl> &)) {
        return [files, targets, operation] {
            if (files)
                (files->operations().*operation)(targets);
        };
    };
    // The host's show runs before the panel opens, and the model is tested only after it, just
    // before use.
    const auto thenShow = [show = host.show](std::function<void(FilesModel &)> open, QPointer<FilesModel> f) {
        return [show, open = std::move(open), f] {
            if (show)
                show();
            if (f)
                open(*f);
        };
    };
    // When n is 1 the single target is the clicked item, so its name fits the title; three targets
    // read "Compress 3 Items".
    const QString compressTitle = n == 1 ? LF(QStringLiteral("Compress “%@”"), {item.name})
                                         : LF(QStringLiteral("Compress %lld Items"), {qlonglong(n)});
    const QString copyTitle = n == 1 ? LF(QStringLiteral("Copy “%@”"), {item.name})
                                     : LF(QStringLiteral("Copy %lld Items"), {qlonglong(n)});
    const auto titled = [](const QString &title, std::function<void()> action, MenuItem::ButtonOptions options) {
        // A title that carries a file's name is never looked up.
        options.plainTitle = true;
        return MenuItem::button(title, std::move(action), std::move(options));
    };

    QList<MenuItem> share;
    const std::pair<QString, QString> services[] = {
        {QStringLiteral("AirDrop"), QStringLiteral("airplayaudio")},
        {QStringLiteral("Mail"), QStringLiteral("envelope")},
        {QStringLiteral("Messages"), QStringLiteral("message")},
    };
    // The name is both the row's title and the key passed to SharingService::perform, so changing
    // one changes the other.
    for (const auto &[name, icon] : services) {
        // A service the host lacks does nothing.
        share << MenuItem::button(name, [name, targets] { SharingService::perform(name, targets); },
                                  options(std::nullopt, icon));
    }

    QList<MenuItem> tagRows;
    for (FinderTag color : FinderTags::allCases()) {
        // A colour is checked only when every target carries it: with two files of which one is
        // red, red stays unchecked. A url missing from the facts counts as untagged.
        bool all = true;
        for (const QUrl &url : targets)
            all = all && tags.value(url).contains(color);
        tagRows << MenuItem::button(FinderTags::rawValue(color), [files, color, targetSet] {
            if (files)
                files->operations().toggleTag(color, targetSet);
        }, options(std::nullopt, std::nullopt, true, all));
    }

    // The item came in by reference, so the actions that need all of it capture this copy.
    const FileItem shown = item;
    // An item in the Trash loses Rename, Compress, Duplicate and Make Alias, and gets the deleting
    // rows in place of Move to Trash. Get Info, Quick Look, Copy, Share and the tag rows are added
    // either way.
    return MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Open"), [files, shown] {
            // Opens the clicked item alone, even when it is part of a larger selection.
            if (files)
                files->operations().open(shown);
        }))
        .when(textFile, [&](MenuBuilder &b) {
            b.add(MenuItem::submenu(QStringLiteral("Open With"), {
                MenuItem::button(QStringLiteral("Text Editor (default)"), [files, url = item.url] {
                    if (files)
                        files->operations().openInTextEditor(url);
                }),
            }));
        })
        .when(alias, [&](MenuBuilder &b) {
            b.add(MenuItem::button(QStringLiteral("Show Original"), [files, url = item.url] {
                if (files)
                    files->operations().showOriginal(url);
            }, shortcut(QStringLiteral("⌘R"))));
        })
        .add(MenuItem::separator())
        .either(inTrash, [&](MenuBuilder &b) {
            // An item inside a trashed folder goes back with its folder.
            b.when(FilePlaces::isDirectlyInTrash(item.url), [&](MenuBuilder &b) {
                b.add(MenuItem::button(QStringLiteral("Put Back"), onTargets(&FileOperations::putBack)));
            });
            b.add(MenuItem::button(QStringLiteral("Delete Immediately…"), onTargets(&FileOperations::requestDelete),
                                   options(std::nullopt, QStringLiteral("trash.slash"))));
        }, [&](MenuBuilder &b) {
            // A protected item gets no trash row at all, whereas Rename below stays in the menu
            // but disabled.
            b.when(!isProtected, [&](MenuBuilder &b) {
                b.add(MenuItem::button(QStringLiteral("Move to Trash"), onTargets(&FileOperations::requestTrash),
                                       options(QStringLiteral("⌘⌫"), QStringLiteral("trash"))));
            });
        })
        .add(MenuItem::separator())
        .add(MenuItem::button(QStringLiteral("Get Info"),
                              thenShow([shown](FilesModel &f) { f.view().setInfo(shown); }, files),
                              shortcut(QStringLiteral("⌘I"))))
        .when(!inTrash, [&](MenuBuilder &b) {
            // The host's own rename takes precedence; the model's is used only when the surface
            // gave none.
            b.add(MenuItem::button(QStringLiteral("Rename"), [files, rename = host.rename, url = item.url] {
                if (rename) {
                    rename();
                } else if (files) {
                    // The selection shrinks to the one item first, so the rename does not start
                    // with other files still selected.
                    files->setSelection({url});
                    files->view().setRenaming(url);
                }
            }, options(std::nullopt, std::nullopt, !isProtected)));
            b.add(titled(compressTitle, onTargets(&FileOperations::compress), {}));
            b.add(MenuItem::button(QStringLiteral("Duplicate"), onTargets(&FileOperations::duplicate),
                                   shortcut(QStringLiteral("⌘D"))));
            b.add(MenuItem::button(QStringLiteral("Make Alias"), onTargets(&FileOperations::makeAlias),
                                   shortcut(QStringLiteral("⌃⌘A"))));
        })
        .add(MenuItem::button(QStringLiteral("Quick Look"),
                              thenShow([shown](FilesModel &f) { f.view().setPreview(shown); }, files),
                              options(textKey(QStringLiteral("Space")), std::nullopt, !plainFolder)))
        .add(titled(copyTitle, [files, targets] {
            if (files)
                files->operations().copy(targets);
        }, shortcut(QStringLiteral("⌘C"))))
        .add(MenuItem::separator())
        .add(MenuItem::submenu(QStringLiteral("Share"), share, QStringLiteral("square.and.arrow.up")))
        .add(MenuItem::separator())
        .add(MenuItem::tags(ownTags, [files, targetSet](FinderTag color) {
            // The toggle goes to the whole target set, just as in the Tags submenu.
            if (files)
                files->operations().toggleTag(color, targetSet);
        }))
        .add(MenuItem::submenu(QStringLiteral("Tags"), tagRows, QStringLiteral("tag")))
        .items();
}
