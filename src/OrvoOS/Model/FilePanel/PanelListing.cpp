/*
 * Builds the rows of a file panel from a disk folder, meant to run on a worker with its settings
 * handed over in the input. It settles which folder to list, gives entries their display names and
 * kinds, restores the name order where needed, and then judges which entries may be chosen. The
 * two result lists are parallel: selectable at index i belongs to the entry at index i.
 */
#include "Model/FilePanel/PanelListing.h"

#include "Model/FilePanel/FilePanelRules.h"
#include "Model/Files/FileSorting.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileListing.h"
#include "Platform/HostFileSystem.h"
#include "Platform/HostFs.h"
#include "Platform/NameTypes.h"
#include "Platform/AppPaths.h"

PanelListing listPanelFolder(const PanelListingInput &input)
{
    PanelListing result;
    result.folder = input.folder;
    // An empty fallback skips this test, and the folder is listed whatever it is. The folder
    // finally used is returned in the result, which is how the caller learns of a switch.
    if (!input.fallback.isEmpty()) {
        const auto start = input.disk->entry(input.folder.toLocalFile());
        if (!start || !start->isDirectory)
            result.folder = input.fallback;
    }

    const FolderListing listing = FileListing::list(*input.disk, result.folder);
    const QUrl trash = AppPaths::trashFolder();
    bool renamed = false;
    // A folder's files mostly share a few types: each name's tail is typed, and each type described
    // and checked, once.
    HostFs::NameTypes types;
    QHash<QString, QString> kindByType;
    const auto fileKind = [&](const QString &name) {
        const QMimeType type = types.forName(name);
        // The default type says nothing about the file, so the generic document text is used.
        if (type.isDefault())
            return input.documentKind;
        auto it = kindByType.find(type.name());
        if (it == kindByType.end())
            it = kindByType.insert(type.name(), HostFs::kindText(type));
        return *it;
    };
    result.entries.reserve(listing.items.size());
    // The listing names each entry inside the standardised folder, so its url is standard already.
    for (FileItem item : listing.items) {
        if (item.url == trash)
            continue;
        // Standard folders show under their place's name; anything a user named keeps its name.
        const auto place = input.placeNames.constFind(item.url.toLocalFile());
        if (place != input.placeNames.constEnd() && *place != item.name) {
            item.name = *place;
            renamed = true;
        }
        if (item.kind.isEmpty())
            item.kind = item.isDirectory ? input.folderKind : fileKind(item.name);
        result.entries.append(std::move(item));
    }
    // A replaced name may no longer fit its position, so the sort runs again, but only if some
    // name did change.
    if (renamed)
        result.entries = sortedByName(std::move(result.entries), [](const FileItem &i) { return i.name; });

    QHash<QString, bool> acceptedByType;
    const auto accepted = [&](const QString &name) {
        // A pattern match depends on the name itself, so it is tested first and kept out of the
        // cache by type.
        if (FilePanelRules::matchesPattern(name, input.mode.types))
            return true;
        const QMimeType type = types.forName(name);
        auto it = acceptedByType.find(type.name());
        if (it == acceptedByType.end())
            it = acceptedByType.insert(type.name(), FilePanelRules::conforms(type, input.mode.types));
        return *it;
    };
    // Filled after the sort, since a verdict is matched to its entry by position.
    result.selectable.reserve(result.entries.size());
    for (const FileItem &entry : std::as_const(result.entries))
        result.selectable.append(FilePanelRules::selectable(entry, input.mode, accepted));
    return result;
}
