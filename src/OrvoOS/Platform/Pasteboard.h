#pragma once

#include <QList>
#include <QUrl>

// The general pasteboard's files: file URLs as a URI list on the system clipboard. Main thread.
namespace Pasteboard {

// Replaces the pasteboard's contents with these URLs, and nothing else.
void writeFiles(const QList<QUrl> &urls);
// The file URLs on the pasteboard; other URLs and types are ignored.
QList<QUrl> files();
bool hasFiles();

} // namespace Pasteboard
