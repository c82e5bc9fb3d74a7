#pragma once

#include "Apps/TextEdit/Canvas/ClipboardPaste.h"

#include <QPointer>
#include <QTextCursor>

#include <functional>

class UnfinishedEdit;

// A paste put in at a cursor a few milliseconds a turn of the event loop, so that a long one
// never holds the screen; the whole of it is one step for undo. The cursor is the editor's, and
// ends after what was put in. While it goes in, the text tells of it as an UnfinishedEdit, which
// `finish` ends. Main thread.
class PasteInsertion
{
public:
    // The characters of plain text put in at a time, a fraction of a millisecond's work.
    static constexpr qsizetype kPieceCharacters = 4096;

    PasteInsertion(QTextCursor &cursor, ClipboardPaste::Content content, std::function<void()> finish);
    ~PasteInsertion();

    // Puts pieces in until the budget is spent, at least one; true once everything is in.
    bool putIn(qint64 budgetNs);
    bool done() const;

private:
    void putInPiece();

    QTextCursor &m_cursor;
    ClipboardPaste::Content m_content;
    // The next fragment, or the next character of plain text.
    qsizetype m_next = 0;
    bool m_started = false;
    int m_undoSteps = 0;
    QPointer<UnfinishedEdit> m_unfinished;
};
