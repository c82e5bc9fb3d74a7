/*
 * Works out what the file panel lists, what can be picked from it and what it hands back. Nothing
 * is kept between calls: each function takes the panel's state and returns a new value for the
 * caller to store. The search filter yields the shown list, over which clicks and the marquee then
 * work, both using the same eligibility rule for ranges and drags. The resulting selection goes
 * into choices together with the full and the filtered list.
 */
#include "Model/FilePanel/FilePanelRules.h"

#include "Model/Files/FilesModel.h"
#include "Core/Text/TextTrim.h"
#include "Platform/HostFs.h"
#include "Platform/AppPaths.h"

#include <QMimeDatabase>

#include <algorithm>

namespace FilePanelRules {

std::optional<QUrl> root(const QUrl &folder, bool includeMac)
{
    if (!folder.isLocalFile())
        return std::nullopt;
    const QUrl disk = AppPaths::sandboxRoot();
    // The private disk is tested first, so a folder inside it gets that root even when the host's
    // disk may be browsed too.
    if (HostFs::contains(disk.toLocalFile(), folder.toLocalFile()))
        return disk;
    if (includeMac)
        return AppPaths::macDisk();
    return std::nullopt;
}

QList<QUrl> ancestors(const QUrl &folder, bool includeMac)
{
    const std::optional<QUrl> top = root(folder, includeMac);
    if (!top)
        return {folder};
    const QString rootPath = top->toLocalFile();
    QList<QUrl> list;
    QString path = HostFs::standardized(folder.toLocalFile());
    // With root /d, the folder /d/a/b gives /d/a/b, /d/a, /d. A path deeper than the cap loses its
    // topmost folders, the root among them.
    while (HostFs::contains(rootPath, path) && list.size() < kMaxAncestors) {
        list.append(QUrl::fromLocalFile(path));
        if (path == rootPath || path == QLatin1String("/"))
            break;
        path = HostFs::parentPath(path);
    }
    return list;
}

QList<qsizetype> shownRows(const QList<FileItem> &entries, const QString &search)
{
    const QString text = trimmedSpacesAndTabs(search).toLower();
    QList<qsizetype> rows;
    // An empty search keeps every row, so the size is known; otherwise the number of matches is
    // not, and nothing is reserved.
    rows.reserve(text.isEmpty() ? entries.size() : 0);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (text.isEmpty() || entries.at(i).name.toLower().contains(text))
            rows.append(i);
    }
    return rows;
}

QList<FileItem> shown(const QList<FileItem> &entries, const QString &search)
{
    QList<FileItem> result;
    for (qsizetype i : shownRows(entries, search))
        result.append(entries.at(i));
    return result;
}

bool conforms(const QMimeType &type, const QStringList &types)
{
    if (!type.isValid() || type.isDefault())
        return false;
    // allAncestors leaves out the type itself, so its own name is added for the family test below.
    QStringList lineage = type.allAncestors();
    lineage.prepend(type.name());
    return std::any_of(types.begin(), types.end(), [&](const QString &wanted) {
        if (wanted.endsWith(QLatin1String("/*"))) {
            const QString family = wanted.chopped(1);
            return std::any_of(lineage.begin(), lineage.end(),
                [&](const QString &name) { return name.startsWith(family); });
        }
        return type.inherits(wanted);
    });
}

bool matchesPattern(const QString &name, const QStringList &types)
{
    return std::any_of(types.begin(), types.end(), [&](const QString &wanted) {
        // Dropping the star keeps the dot: "*.txt" tests for ".txt", which takes "Notes.TXT" but
        // not "notestxt". The size test rejects a bare "*.", which would match names ending in a
        // dot.
        return wanted.startsWith(QLatin1String("*.")) && wanted.size() > 2
            && name.endsWith(QStringView(wanted).mid(1), Qt::CaseInsensitive);
    });
}

bool selectable(const FileItem &entry, const FolderPickerMode &mode,
    const std::function<bool(const QString &name)> &accepted)
{
    if (entry.isDirectory)
        return true;
    switch (mode.kind) {
    case FolderPickerMode::Kind::save:
    case FolderPickerMode::Kind::folder:
        return false;
    case FolderPickerMode::Kind::file:
    case FolderPickerMode::Kind::files:
        return mode.types.isEmpty() || accepted(entry.name);
    }
    return false;
}

bool selectable(const FileItem &entry, const FolderPickerMode &mode)
{
    return selectable(entry, mode, [&](const QString &name) {
        // The patterns go first and spare the database lookup when one matches. MatchExtension
        // goes by the name alone and does not open the file.
        return matchesPattern(name, mode.types)
            || conforms(QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension), mode.types);
    });
}

bool eligible(const FileItem &entry, const FolderPickerMode &mode, bool foldersToo)
{
    return entry.isDirectory ? foldersToo : selectable(entry, mode);
}

bool isOn(const Selection &selection, const FileItem &entry, const FolderPickerMode &mode)
{
    if (mode.kind == FolderPickerMode::Kind::files)
        return selection.picked.contains(entry.url);
    return !selection.selected.isEmpty() && selection.selected == entry.url;
}

namespace {

qsizetype indexIn(const QList<FileItem> &entries, const QUrl &url)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).url == url)
            return i;
    }
    return -1;
}

} // namespace

Selection click(const Selection &selection, const FileItem &entry, const FolderPickerMode &mode, bool foldersToo,
    const QList<FileItem> &shown, Qt::KeyboardModifiers modifiers)
{
    if (!selectable(entry, mode))
        return selection;
    Selection next = selection;
    // In mode files, a folder that may not be delivered skips this branch and is selected below on
    // its own, which clears the picks.
    if (mode.kind == FolderPickerMode::Kind::files && (!entry.isDirectory || foldersToo)) {
        // The anchor is looked up in the shown list. If the search has hidden it, the index is -1
        // and a Shift click acts as a plain one.
        const qsizetype anchor = selection.selected.isEmpty() ? -1 : indexIn(shown, selection.selected);
        const qsizetype here = indexIn(shown, entry.url);
        if (modifiers & Qt::ControlModifier) {
            // remove returns false when the entry was not picked, and then it is inserted, which
            // makes the toggle.
            if (!next.picked.remove(entry.url))
                next.picked.insert(entry.url);
        } else if ((modifiers & Qt::ShiftModifier) && anchor >= 0 && here >= 0) {
            // The range is added to the existing picks and works in both directions: anchor 5 and
            // a click on 2 cover rows 2 to 5, passing over ineligible ones.
            for (qsizetype i = std::min(anchor, here); i <= std::max(anchor, here); ++i) {
                if (eligible(shown.at(i), mode, foldersToo))
                    next.picked.insert(shown.at(i).url);
            }
        } else {
            next.picked = {entry.url};
        }
        // The clicked entry becomes the next anchor, even when Ctrl has just unpicked it.
        next.selected = entry.url;
        return next;
    }
    next.selected = entry.url;
    next.picked = entry.isDirectory ? QSet<QUrl>() : QSet<QUrl>{entry.url};
    return next;
}

QRectF marqueeRect(QPointF start, QPointF current)
{
    // Taking the smaller corner keeps the width and height from going negative: a drag from (50,
    // 40) to (20, 70) gives x 20, y 40, 30 by 30.
    return QRectF(std::min(start.x(), current.x()), std::min(start.y(), current.y()),
        std::abs(current.x() - start.x()), std::abs(current.y() - start.y()));
}

namespace {

// Whether two spans of one axis overlap; a span of no length (a drag straight across) meets the
// span it lies in.
bool overlaps(double a0, double a1, double b0, double b1)
{
    // Spans that merely touch do not meet: 0 to 10 misses 10 to 20. A flat drag at 10 hits the
    // span 10 to 20 but not 0 to 10, so it falls in one of two adjoining rows.
    return a0 == a1 ? b0 <= a0 && a0 < b1 : a0 < b1 && b0 < a1;
}

} // namespace

QList<QUrl> marqueeHits(const QList<FileItem> &shown, const QHash<QUrl, QRectF> &frames, const QRectF &rect,
    const FolderPickerMode &mode, bool foldersToo)
{
    QList<QUrl> hits;
    for (const FileItem &entry : shown) {
        const auto frame = frames.constFind(entry.url);
        if (frame == frames.constEnd() || !eligible(entry, mode, foldersToo))
            continue;
        if (overlaps(rect.left(), rect.right(), frame->left(), frame->right())
            && overlaps(rect.top(), rect.bottom(), frame->top(), frame->bottom()))
            hits.append(entry.url);
    }
    return hits;
}

namespace {

// "." and ".." name the folder itself and its parent; a NUL would end the name the host is given,
// naming the item by the part before it.
bool namesNoItem(const QString &name)
{
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QChar(0));
}

bool isFolderEntry(const QList<FileItem> &entries, const QUrl &url)
{
    const qsizetype i = indexIn(entries, url);
    return i >= 0 && entries.at(i).isDirectory;
}

} // namespace

std::optional<QString> saveName(const QString &typed)
{
    QString name = trimmedSpacesAndTabs(typed);
    // Slashes are replaced before the name is checked and joined to a folder, so "a/b" saves as
    // "a-b" and cannot reach into a subfolder.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (namesNoItem(name))
        return std::nullopt;
    return name;
}

std::optional<QString> newName(const QString &typed, const QString &old)
{
    const QString name = trimmedSpacesAndTabs(typed);
    // Unlike a save name, a rename holding a slash is refused, not altered. The comparison with
    // the old name comes after trimming, so added outer spaces alone count as no change.
    if (namesNoItem(name) || name == old || name.contains(QLatin1Char('/')))
        return std::nullopt;
    return name;
}

std::optional<QList<QUrl>> choices(const ChoiceState &state)
{
    const QUrl &selected = state.selection.selected;
    switch (state.mode.kind) {
    case FolderPickerMode::Kind::file: {
        // The full list is searched, so a selected file still counts when the search hides it. One
        // that is no longer listed gives no answer.
        const qsizetype i = selected.isEmpty() ? -1 : indexIn(state.entries, selected);
        if (i < 0 || state.entries.at(i).isDirectory)
            return std::nullopt;
        return QList<QUrl>{selected};
    }
    case FolderPickerMode::Kind::files: {
        QList<QUrl> urls;
        // Walking the shown list delivers the picks in list order, not the set's, and leaves out
        // those the search hides.
        for (const FileItem &entry : state.shown) {
            if (state.selection.picked.contains(entry.url) && (!entry.isDirectory || state.foldersToo))
                urls.append(entry.url);
        }
        if (!urls.isEmpty())
            return urls;
        // With nothing picked, the folder being viewed is itself the answer where folders are
        // allowed.
        if (state.foldersToo)
            return QList<QUrl>{state.current};
        return std::nullopt;
    }
    case FolderPickerMode::Kind::save: {
        const std::optional<QString> name = saveName(state.saveName);
        if (!name)
            return std::nullopt;
        // A selected folder receives the file; a selected file does not change the destination.
        // With /d open, /d/a selected and "x" typed, the result is /d/a/x.
        const QUrl folder = !selected.isEmpty() && isFolderEntry(state.entries, selected) ? selected : state.current;
        return QList<QUrl>{QUrl::fromLocalFile(HostFs::standardized(folder.toLocalFile() + QLatin1Char('/') + *name))};
    }
    case FolderPickerMode::Kind::folder:
        return QList<QUrl>{selected.isEmpty() ? state.current : selected};
    }
    return std::nullopt;
}

} // namespace FilePanelRules
