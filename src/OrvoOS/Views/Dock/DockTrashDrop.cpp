/*
 * Drops the addresses the Trash refuses and, when exactly one is left and the Files selection
 * holds it, widens the drop to that whole selection, comparing standardized addresses so that
 * different spellings of a path can match.
 */
#include "Views/Dock/DockTrashDrop.h"

#include "Model/Files/FilesModel.h"
#include "Model/Files/FilePlaces.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <algorithm>

namespace {

bool takes(const QUrl &url)
{
    if (!url.isLocalFile())
        return false;
    const QString trash = AppPaths::trashFolder().toLocalFile();
    const QString path = FilePlaces::standardized(url).toLocalFile();
    // The Trash folder itself does not count as inside it, which leaves it to the isProtected
    // test.
    const bool inTrash = path != trash && HostFs::contains(trash, path);
    return inTrash || !FilePlaces::isProtected(url);
}

QList<QUrl> taken(const QList<QUrl> &urls)
{
    QList<QUrl> kept;
    for (const QUrl &url : urls) {
        if (takes(url))
            kept.append(url);
    }
    return kept;
}

} // namespace

QList<QUrl> DockTrashDrop::items(const QList<QUrl> &dropped, const QSet<QUrl> &selection)
{
    const QList<QUrl> kept = taken(dropped);
    if (kept.size() != 1)
        return kept;
    const QUrl one = FilePlaces::standardized(kept.first());
    for (const QUrl &selected : selection) {
        if (FilePlaces::standardized(selected) == one) {
            QList<QUrl> all = selection.values();
            // A set has no order; the Trash takes them in path order.
            std::sort(all.begin(), all.end(), [](const QUrl &a, const QUrl &b) { return a.toLocalFile() < b.toLocalFile(); });
            // The selection is filtered too, since it may hold items the Trash refuses.
            return taken(all);
        }
    }
    return kept;
}
