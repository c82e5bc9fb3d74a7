#include "Apps/TextEdit/Canvas/PasteInsertion.h"

#include "Apps/TextEdit/Canvas/SharedCharacters.h"
#include "Model/TextEdit/UnfinishedEdit.h"

#include <QElapsedTimer>
#include <QTextDocument>

#include <algorithm>
#include <utility>

PasteInsertion::PasteInsertion(QTextCursor &cursor, ClipboardPaste::Content content, std::function<void()> finish)
    : m_cursor(cursor)
    , m_content(std::move(content))
    , m_unfinished(new UnfinishedEdit(*cursor.document(), std::move(finish)))
{
}

PasteInsertion::~PasteInsertion()
{
    delete m_unfinished.data();
}

bool PasteInsertion::done() const
{
    return m_content.fragments.isEmpty() ? m_next >= m_content.text.size() : m_next >= m_content.fragments.size();
}

bool PasteInsertion::putIn(qint64 budgetNs)
{
    QTextDocument &document = *m_cursor.document();
    const SharedCharacters::Edit inPlace(document);
    // Each turn joins the step of the turn before, unless another edit came in between.
    if (m_started && document.availableUndoSteps() == m_undoSteps)
        m_cursor.joinPreviousEditBlock();
    else
        m_cursor.beginEditBlock();
    QElapsedTimer took;
    took.start();
    do {
        putInPiece();
    } while (!done() && took.nsecsElapsed() < budgetNs);
    m_cursor.endEditBlock();
    m_started = true;
    m_undoSteps = document.availableUndoSteps();
    return done();
}

void PasteInsertion::putInPiece()
{
    if (!m_content.fragments.isEmpty()) {
        // Each is let go of as it goes in, inside the turn's budget: freeing hundreds of them at
        // the end would hold the screen in one piece.
        const QTextDocumentFragment fragment = std::exchange(m_content.fragments[m_next++], {});
        m_cursor.insertFragment(fragment);
        return;
    }
    qsizetype length = std::min(kPieceCharacters, m_content.text.size() - m_next);
    // A surrogate pair stays whole.
    if (m_next + length < m_content.text.size() && m_content.text.at(m_next + length - 1).isHighSurrogate())
        ++length;
    m_cursor.insertText(m_content.text.mid(m_next, length));
    m_next += length;
}
