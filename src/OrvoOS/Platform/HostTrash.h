#pragma once

#include <QString>

// The user's own Trash on the host, laid out as freedesktop desktops share it: an item of the
// home's device goes to $XDG_DATA_HOME/Trash, an item of another mount to "<mount>/.Trash-<uid>",
// each beside an info file that records its former path and the time it was trashed. Items are
// moved, never copied across devices. Safe to call from any thread.
namespace HostTrash {

// $XDG_DATA_HOME/Trash.
QString homeTrash();
// The Trash that serves the item's device; empty when the item can't be read.
QString trashFor(const QString &path);
// Moves the item into the Trash of its device under a free name; false when it stays where it was.
bool trash(const QString &path);

} // namespace HostTrash
