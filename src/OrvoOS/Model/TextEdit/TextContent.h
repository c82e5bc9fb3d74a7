#pragma once

#include <QFont>

class QTextDocument;

// The empty documents new text starts in.
namespace TextContent {

// The monospaced system font at 12 points, regular: what plain text is shown in.
QFont plainFont();

// Empty, without undo history until an editor shows it, typing in the rich font or the plain one.
QTextDocument *make(bool rich, const QFont &richFont);

} // namespace TextContent
