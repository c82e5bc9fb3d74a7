#pragma once

#include "Model/Files/FileItem.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class HostFileSystem;

// The result of listing one folder: its items sorted by name, or the host's error text; and the
// tag names of each of its items that carries any, by path, read with the items.
struct FolderListing
{
    QList<FileItem> items;
    std::optional<QString> error;
    QHash<QString, QStringList> tags;
};

// Reading items and folders off the disk, for any thread.
namespace FileListing {

// One entry, read without following a symbolic link; none when it can't be read.
std::optional<FileItem> item(const HostFileSystem &disk, const QUrl &url);
// A folder's entries without hidden ones (the Trash shows its hidden ones too), sorted by name
// as a file browser shows them, with their tag names. Their kinds are left empty: typing every
// entry would cost more than reading it, and the list model types the rows a view shows.
FolderListing list(const HostFileSystem &disk, const QUrl &folder);
// The apps of the virtual Applications folder, in their order of declaration.
QList<FileItem> appEntries();
// The name shown for an item: an app's and a standard folder's in the interface's language,
// any other name exactly as it is on the disk.
QString shownName(const FileItem &item);
// The search of the disk; the kernel's views (/proc, /sys, /dev) are never entered.
QList<FileItem> findByName(const HostFileSystem &disk, const QString &scope, const QString &excluded, const QString &query,
    const std::function<bool()> &stopped);
// The logical size of a file or of everything below a folder; 0 when it can't be read.
qint64 size(const HostFileSystem &disk, const QUrl &url);

} // namespace FileListing
