#pragma once

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QTextBlock>
#include <QTextDocumentFragment>

class QTextDocument;

// Copies a whole text document into another a slice at a time, so that a long document reaches
// an editor over several turns of the event loop rather than in one stall. The result is the
// copy one fragment of the whole document would make. A slice ends only between two paragraphs
// of the top frame outside any list, so no list or table is ever split between slices.
class TextDocumentFill
{
public:
    // The target is emptied by the first step.
    TextDocumentFill(QSharedPointer<QTextDocument> source, QTextDocument &target, bool rich);

    // Copies the next slice, at least one paragraph and about `characters` characters; true once
    // everything is copied, or the target is gone.
    bool step(int characters);
    bool done() const;
    // Where in the source the copy has reached: the start of the next paragraph to copy.
    int copiedTo() const;
    // The source changed at or after copiedTo(): the copy goes on from there.
    void resume();

    // The characters for the slice after one of `characters` that took `tookMs`, so that a slice
    // takes about `targetMs`: a slice's cost differs between plain and rich text and between
    // machines, so bytes alone cannot size it. At most four times the last slice, and within
    // kSmallestSlice and kLargestSlice.
    static int nextSlice(int characters, double tookMs, double targetMs);
    // The document cut as the copy cuts it, into slices of about `characters` characters: put in
    // one after another at a cursor, they make what one fragment of the whole document makes
    // there. On any thread.
    static QList<QTextDocumentFragment> fragments(const QTextDocument &source, int characters);
    static constexpr int kSmallestSlice = 4 * 1024;
    static constexpr int kLargestSlice = 128 * 1024;

private:
    QSharedPointer<QTextDocument> m_source;
    QPointer<QTextDocument> m_target;
    bool m_rich;
    QTextBlock m_next;
    int m_copiedTo = 0;
    bool m_started = false;
};
