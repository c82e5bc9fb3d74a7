// Drag and drop, copy and paste of items: what a folder accepts, and the one routine that moves or
// copies items into a folder. A move between the private disk and the host's disk is a copy.
#include "Model/Files/FilesModel.h"

#include "Model/Files/FileOperationQueue.h"
#include "Model/Files/TrashIndex.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"
#include "Platform/Pasteboard.h"

#include <QGuiApplication>

namespace {

// An item may go into the folder unless it is protected, or the folder is the item itself or lies
// inside it.
bool canEnter(const QUrl &item, const QString &folderPath)
{
    return !FilesModel::isProtected(item) && !HostFs::contains(item.toLocalFile(), folderPath);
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

} // namespace

bool FilesModel::canDrop(const QList<QUrl> &urls, const QUrl &folder) const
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

bool FilesModel::drop(const QList<QUrl> &urls, const QUrl &folder)
{
    return drop(urls, folder, m_modifiers ? m_modifiers() : QGuiApplication::queryKeyboardModifiers());
}

bool FilesModel::drop(const QList<QUrl> &urls, const QUrl &folder, Qt::KeyboardModifiers held)
{
    const QUrl dest = standardized(folder);
    // Dragging one selected item drags the whole selection.
    const QList<QUrl> items = urls.size() == 1 && m_selection.contains(standardized(urls.first()))
        ? selectionList()
        : urls;
    if (!canDrop(items, dest))
        return false;
    if (dest == AppPaths::trashFolder()) {
        requestTrash(items);
        return true;
    }
    transfer(items, dest, held.testFlag(Qt::AltModifier));
    return true;
}

void FilesModel::transfer(const QList<QUrl> &urls, const QUrl &folder, bool copy)
{
    transfer(urls, folder, copy, {});
}

void FilesModel::transfer(const QList<QUrl> &urls, const QUrl &folder, bool copy,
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
        load();
        setTrashCount(outcome.trashCount);
        if (m_current == dest)
            setSelection(QSet<QUrl>(outcome.placed.begin(), outcome.placed.end()));
    });
}

void FilesModel::copy(const QList<QUrl> &urls) const
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url);
    }
    if (!files.isEmpty())
        Pasteboard::writeFiles(files);
}

void FilesModel::paste(bool move)
{
    if (!canPasteHere())
        return;
    const QList<QUrl> files = Pasteboard::files();
    if (!files.isEmpty())
        transfer(files, m_current, !move);
}

bool FilesModel::canPaste() const
{
    return canPasteHere() && Pasteboard::hasFiles();
}

bool FilesModel::canPasteHere() const
{
    return m_current != AppPaths::trashFolder() && !isInTrash(m_current) && m_current != AppPaths::applications();
}

void FilesModel::selectAll()
{
    QSet<QUrl> all;
    for (const FileItem &item : visibleItems())
        all.insert(item.url);
    setSelection(all);
}
