#pragma once

#include <QFont>
#include <QSharedPointer>

class QTextDocument;

// The empty documents new text starts in.
namespace TextContent {

// The monospaced system font at 12 points, regular: what plain text is shown in.
QFont plainFont();

// Empty, without undo history until an editor shows it, typing in the rich font or the plain one.
QTextDocument *make(bool rich, const QFont &richFont);

// Takes the text over, shared; the last to let go of it on the thread it belongs to hands it to a
// thread of its own to be freed, as freeing a long text's paragraphs and their lines would hold
// that thread for tens of milliseconds. Whatever shows the text lets go of it before that.
QSharedPointer<QTextDocument> held(QTextDocument *text);

} // namespace TextContent
