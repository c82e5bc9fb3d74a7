#pragma once

#include <QFont>

class QTextDocument;

// The fonts new text starts in, and the empty documents made with them.
namespace TextContent {

// Helvetica at 10 points when the host has that family, else the system font at 12 points.
QFont defaultFont();
// The monospaced system font at 12 points, regular.
QFont plainFont();

// Empty, without undo history until an editor shows it, typing in the kind's font.
QTextDocument *make(bool rich);

} // namespace TextContent
