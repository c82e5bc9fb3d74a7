// Drag and drop, copy and paste of items: what a folder accepts, and the one routine that moves or
// copies items into a folder. A move between the private disk and the host's disk is a copy.
#include "Model/Files/FileOperations.h"

#include "Model/Files/FileOperationQueue.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/TrashIndex.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"
#include "Platform/Clipboard/GeneralPasteboard.h"

using namespace FilePlaces;

namespace {

// An item may go into the folder unless it is protected, or the folder is the item itself or lies
// inside it.
bool canEnter(const QUrl &item, const QString &folderPath)
{
    return !isProtected(item) && !HostFs::contains(item.toLocalFile(), folderPath);
}

// canEnter as the disk sees it: the folder reached through links (an alias that leads into the
// item is the item's inside too), the item by the folder it really lies in (an item that is a
// link moves as the link).
bool entersItself(const HostFileSystem &disk, const QUrl &item, const QString &folderPath)
{
    const QString path = item.toLocalFile();
    const auto parent = disk.realPath(HostFs::parentPath(path), nullptr);
    const auto folder = disk.realPath(folderPath, nullptr);
    if (!parent || !folder)
        return false;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString resolved = *parent == QLatin1String("/") ? QString(QLatin1Char('/') + name)
                                                           : QString(*parent + QLatin1Char('/') + name);
    return HostFs::contains(resolved, *folder);
}

// Nothing is pasted into the Trash, which items enter only by being trashed, nor into Applications.
bool acceptsPaste(const QUrl &folder)
{
    return folder != AppPaths::trashFolder() && !isInTrash(folder) && folder != AppPaths::applications();
}

} // namespace

bool FileOperations::canDrop(const QList<QUrl> &urls, const QUrl &folder) const
{
    const QUrl dest = standardized(folder);
    if (!dest.isLocalFile() || dest == AppPaths::applications() || isInTrash(dest))
        return false;
    for (const QUrl &url : urls) {
        if (canEnter(standardized(url), dest.toLocalFile()))
            return true;
    }
    return false;
}

void FileOperations::transfer(const QList<QUrl> &urls, const QUrl &folder, bool copy,
    std::function<void(const Arrivals &)> arrived)
{
    const QUrl dest = standardized(folder);
    // A folder that is no file (an app entry) has no path to put anything in. Items enter the
    // Trash only by being trashed, which records their way back.
    if (!dest.isLocalFile() || dest == AppPaths::applications() || dest == AppPaths::trashFolder() || isInTrash(dest))
        return;
    m_operations->run([disk = &m_disk, urls, dest, copy, index = m_trashIndex] {
        Outcome outcome;
        for (const QUrl &item : distinct(urls)) {
            if (!canEnter(item, dest.toLocalFile()) || isProtectedPlace(*disk, item)
                || entersItself(*disk, item, dest.toLocalFile()))
                continue;
            const bool here = samePlace(QUrl::fromLocalFile(HostFs::parentPath(item.toLocalFile())), dest);
            if (here && !copy)
                continue;
            const QUrl target = here ? copyName(*disk, item) : unique(*disk, item.fileName(), dest);
            const bool moving = !copy && isOnPrivateDisk(item) == isOnPrivateDisk(dest);
            const auto error = moving ? disk->move(item.toLocalFile(), target.toLocalFile())
                                      : disk->copy(item.toLocalFile(), target.toLocalFile());
            if (error) {
                outcome.failures.append(*error);
                continue;
            }
            outcome.placed.append(target);
            outcome.arrivals.append({item, target});
        }
        // An item moved out of the Trash takes its way back with it; one copied out keeps it.
        outcome.trashCount = readTrash(*disk, *index);
        return outcome;
    }, [this, dest, arrived](const Outcome &outcome) {
        reportFailures(outcome.failures);
        if (arrived)
            arrived(outcome.arrivals);
        Q_EMIT changed();
        setTrashCount(outcome.trashCount);
        Q_EMIT selectionRequested(outcome.placed, dest);
    });
}

void FileOperations::copy(const QList<QUrl> &urls) const
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    if (files.isEmpty())
        return;
    PasteboardContent content;
    content.kind = PasteboardContent::Kind::files;
    content.files = files;
    m_pasteboard.write(content);
}

bool FileOperations::canPaste(const QUrl &folder) const
{
    return acceptsPaste(folder) && m_pasteboard.offersFiles();
}

void FileOperations::paste(const QUrl &folder, bool move, std::function<void(const Arrivals &)> arrived)
{
    if (!acceptsPaste(folder))
        return;
    m_pasteboard.read(PasteboardLimits(), this, [this, folder, move, arrived](const PasteboardContent &content) {
        if (content.kind == PasteboardContent::Kind::files)
            transfer(content.files, folder, !move, arrived);
    });
}
