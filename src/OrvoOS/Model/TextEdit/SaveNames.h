#pragma once

#include <QString>

// The name an untitled document is saved under, from what the user typed in the file panel.
namespace SaveNames {

// "Untitled.rtf" for a rich document, "Untitled.txt" for a plain one.
QString proposed(bool isRich);
// Blanks (not line breaks) trimmed from both ends, every "/" a "-", "Untitled" when nothing is
// left, and the kind's extension added when the name has none. A typed extension stays: it does
// not change what the document is written as.
QString saved(const QString &typed, bool isRich);

} // namespace SaveNames
