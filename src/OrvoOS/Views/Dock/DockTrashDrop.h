#pragma once

#include <QList>
#include <QSet>
#include <QUrl>

// What a drop of addresses on the Dock's Trash hands to the Trash, decided from the addresses
// alone: whether each item still exists is read off the main thread when the Trash takes them.
namespace DockTrashDrop {

// The addresses the Trash takes: items inside the private Trash, and file addresses of places the
// file operations do not protect. When the one taken address is part of the Files selection, that
// whole selection goes instead, taken by the same rule. Empty: refused.
QList<QUrl> items(const QList<QUrl> &dropped, const QSet<QUrl> &selection);

} // namespace DockTrashDrop
