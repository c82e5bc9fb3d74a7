#pragma once

#include "Model/FilePanel/FolderPickerRequest.h"
#include "Model/Files/FileItem.h"

#include <QHash>
#include <QMimeType>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

// The file panel's rules as plain functions over its state: roots and ancestors, the search
// filter, what may be selected, clicks and the marquee, and what finishing delivers. Nothing here
// reads the disk.
namespace FilePanelRules {

// The folder pop-up lists at most this many folders.
constexpr int kMaxAncestors = 64;

// The root a folder lies under, tested by whole path components: the private disk, else the
// host's disk when the request may browse it; none otherwise.
std::optional<QUrl> root(const QUrl &folder, bool includeMac);
// The folder and its parents up to its root, the folder first and the root last, at most
// kMaxAncestors of them; just the folder when it lies under no root.
QList<QUrl> ancestors(const QUrl &folder, bool includeMac);

// The entries whose names hold the search text (trimmed of spaces and tabs, case ignored), in
// order; all of them for an empty text.
QList<FileItem> shown(const QList<FileItem> &entries, const QString &search);
// The same, as positions in entries.
QList<qsizetype> shownRows(const QList<FileItem> &entries, const QString &search);

// Whether the type is, or descends from, one of the types ("image/*" takes the whole family). The
// database's default type, which a name without a known type gets, conforms to nothing.
bool conforms(const QMimeType &type, const QStringList &types);
// Whether the name ends in the extension of one of the "*.ext" patterns among the types, case
// ignored.
bool matchesPattern(const QString &name, const QStringList &types);
// Whether a click may select the entry: a folder always; a file only when a file is asked for
// and, when the request names types, accepted says a file of that name conforms to them.
bool selectable(const FileItem &entry, const FolderPickerMode &mode,
    const std::function<bool(const QString &name)> &accepted);
// The same, each name typed on its own by the extension its name has.
bool selectable(const FileItem &entry, const FolderPickerMode &mode);
// What a Shift range or the marquee may pick in mode files.
bool eligible(const FileItem &entry, const FolderPickerMode &mode, bool foldersToo);

struct Selection
{
    // The selected entry, empty for none; in mode files also the anchor of a Shift range.
    QUrl selected;
    // The entries chosen in mode files.
    QSet<QUrl> picked;

    bool operator==(const Selection &) const = default;
};

// Whether the entry shows as selected.
bool isOn(const Selection &selection, const FileItem &entry, const FolderPickerMode &mode);
// A single click on an entry with the keys held then (Ctrl toggles, Shift extends; Ctrl wins).
Selection click(const Selection &selection, const FileItem &entry, const FolderPickerMode &mode, bool foldersToo,
    const QList<FileItem> &shown, Qt::KeyboardModifiers modifiers);

// The rectangle a drag spans from its start to where it is now.
QRectF marqueeRect(QPointF start, QPointF current);
// The eligible shown entries, in list order, whose recorded frame meets the rectangle; an entry
// without a frame is never hit.
QList<QUrl> marqueeHits(const QList<FileItem> &shown, const QHash<QUrl, QRectF> &frames, const QRectF &rect,
    const FolderPickerMode &mode, bool foldersToo);

// The typed save name as it is saved: trimmed of spaces and tabs, every "/" made "-". None when
// nothing is left, when it would name the folder itself or its parent ("." and ".."), or when it
// holds a NUL, which no file name can.
std::optional<QString> saveName(const QString &typed);
// The name a rename gives: the typed text trimmed of spaces and tabs. None when the rename should
// do nothing: empty, unchanged, holding "/" or a NUL, or "." or "..".
std::optional<QString> newName(const QString &typed, const QString &old);

struct ChoiceState
{
    FolderPickerMode mode;
    bool foldersToo = false;
    QUrl current;
    QList<FileItem> entries;
    QList<FileItem> shown;
    Selection selection;
    QString saveName;
};

// What finishing would deliver now; none when nothing can be delivered.
std::optional<QList<QUrl>> choices(const ChoiceState &state);

} // namespace FilePanelRules
