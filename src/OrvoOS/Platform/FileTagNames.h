#pragma once

#include <QString>
#include <QStringList>

// The tag names stored with a file or folder: the freedesktop attribute "user.xdg.tags", a
// comma-separated list in the user's order. A symbolic link's own names are read and written,
// never its target's (Linux keeps no user attributes on links, so such a write fails). Safe to
// call from any thread.
namespace FileTagNames {

// Whether a name can be stored and named as a place: no comma (it would read back as two names),
// no slash or NUL, and neither "." nor "..".
bool isValidName(const QString &name);
// Empty when the item has none or they cannot be read.
QStringList read(const QString &path);
// The same for the entry named name in the folder open as folderFd, read relative to it; where the
// kernel reads no attribute relative to a folder, by the whole path, folder (its path's bytes)
// joined with name.
QStringList readIn(int folderFd, const QByteArray &folder, const char *name);
// Replaces the whole list; an empty list removes the attribute. False when nothing was written,
// with the reason in *reason: a name isValidName refuses, a list longer than the file system
// keeps with an item, or the host's error text.
bool write(const QString &path, const QStringList &names, QString *reason = nullptr);

} // namespace FileTagNames
