// Reading single entries and folders, and the search of the disk by name.
#include "Model/Files/FileListing.h"

#include "Model/Files/FilePlaces.h"
#include "Model/Files/FileSorting.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderTree.h"
#include "Platform/HostFileSystem.h"
#include "Platform/HostFs.h"
#include "Core/Localization/Localization.h"

#include <vector>

namespace {

constexpr qsizetype kMaxResults = 500;

FileItem itemFromEntry(const HostFs::Entry &entry)
{
    FileItem item;
    item.url = QUrl::fromLocalFile(entry.path);
    item.name = entry.name;
    item.isDirectory = entry.isDirectory;
    item.size = entry.size;
    item.modified = entry.modified;
    item.kind = entry.kind;
    return item;
}

// The kernel's views of processes, devices and drivers: endless to walk, nothing a user made.
bool isKernelView(const QString &path)
{
    for (const QLatin1String view : {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (HostFs::contains(view, path))
            return true;
    }
    return false;
}

} // namespace

namespace FileListing {

std::optional<FileItem> item(const HostFileSystem &disk, const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const auto entry = disk.entry(url.toLocalFile());
    if (!entry)
        return std::nullopt;
    return itemFromEntry(*entry);
}

FolderListing list(const HostFileSystem &disk, const QUrl &folder)
{
    // The Trash shows everything it holds, so nothing in it is kept or erased unseen.
    const bool inTrash = FilePlaces::samePlace(folder, AppPaths::trashFolder()) || FilePlaces::isInTrash(folder);
    const HostFs::Listing listing = disk.list(folder.toLocalFile(), false, inTrash, true);
    FolderListing result;
    if (listing.error) {
        result.error = listing.error;
        return result;
    }
    // Sorted before the items are made, so each is made once, in its place.
    const QList<HostFs::Entry> &entries = listing.entries;
    const std::vector<qsizetype> order = orderByName(entries.size(), [&](qsizetype i) { return entries.at(i).name; });
    result.items.resize(entries.size());
    FileItem *items = result.items.data();
    for (qsizetype i = 0; i < entries.size(); ++i)
        items[i] = itemFromEntry(entries.at(order[size_t(i)]));
    // Most items carry no tags; only those that do are kept.
    for (const HostFs::Entry &entry : entries) {
        if (!entry.tags.isEmpty())
            result.tags.insert(entry.path, entry.tags);
    }
    return result;
}

QString shownName(const FileItem &item)
{
    if (item.app())
        return L(item.name);
    if (!item.isDirectory)
        return item.name;
    // Only the standard places read in the interface's language, known by where they are: a
    // folder a person named like one of them keeps the name as typed.
    for (const QUrl &standard : {AppPaths::sandboxRoot(), AppPaths::applications(), AppPaths::desktop(),
             AppPaths::documents(), AppPaths::downloads(), AppPaths::music(), AppPaths::pictures(),
             AppPaths::movies(), AppPaths::trashFolder()}) {
        if (item.url == standard)
            return FilePlaces::displayName(standard);
    }
    return item.name;
}

QList<FileItem> appEntries()
{
    QList<FileItem> entries;
    for (AppID app : AppIDs::windowApps())
        entries.append(FileItem::appEntry(app));
    return entries;
}

QList<FileItem> findByName(const HostFileSystem &disk, const QString &scope, const QString &excluded, const QString &query,
    const std::function<bool()> &stopped)
{
    QList<FileItem> found;
    if (isKernelView(scope))
        return found;
    bool ended = false;
    const auto visit = [&](const FolderTree::Visit &entry) {
        if (stopped()) {
            ended = true;
            return false;
        }
        if (entry.name.toLower().contains(query)) {
            if (const auto entryItem = FileListing::item(disk, QUrl::fromLocalFile(entry.path)))
                found.append(*entryItem);
        }
        ended = found.size() >= kMaxResults;
        return !ended;
    };
    // A walk leaves out a single sub-tree; the kernel's views lie right below the root, so there
    // its entries are visited here and each of the others walked on its own.
    if (HostFs::standardized(scope) == QLatin1String("/")) {
        for (const QString &name : disk.names(scope).value_or(QStringList())) {
            const QString path = QLatin1Char('/') + name;
            if (name.startsWith(QLatin1Char('.')) || (!excluded.isEmpty() && HostFs::contains(excluded, path)))
                continue;
            FolderTree::Visit top;
            top.path = path;
            top.name = name;
            top.isDirectory = disk.isFolder(top.path, false);
            if (!visit(top))
                break;
            if (top.isDirectory && !isKernelView(top.path)) {
                FolderTree::walk(top.path, HostFs::contains(top.path, excluded) ? excluded : QString(), visit);
                if (ended)
                    break;
            }
        }
    } else {
        FolderTree::walk(scope, HostFs::contains(scope, excluded) ? excluded : QString(), visit);
    }
    if (stopped())
        return {};
    return sortedByName(std::move(found), [](const FileItem &i) { return i.name; });
}

qint64 size(const HostFileSystem &disk, const QUrl &url)
{
    return url.isLocalFile() ? disk.size(url.toLocalFile()) : 0;
}

} // namespace FileListing
