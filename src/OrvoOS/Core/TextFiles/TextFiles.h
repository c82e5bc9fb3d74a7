#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

// The file extensions the Text Editor accepts, lower case. Files and the Files app test a file's
// extension against both sets; opening consults only the rich one.
namespace TextFiles {

const QSet<QString> &plain();
const QSet<QString> &rich();

// The file's extension, in any case, is in one of the sets.
bool accepts(const QUrl &url);
// The file's extension, in any case, is in the rich set.
bool isRich(const QUrl &url);

} // namespace TextFiles
