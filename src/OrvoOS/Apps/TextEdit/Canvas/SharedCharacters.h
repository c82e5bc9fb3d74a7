#pragma once

#include <QList>
#include <QString>

class QTextDocument;

// A stretch of a document's characters taken without copying them: the document's own store of
// characters, shared, and where in it each piece of the stretch lies. Taking it costs by the
// pieces of the stretch, not by its characters; the characters are put together on any thread.
// While it is held, the document's next change copies its store once, so hold it only as long as
// putting the characters together takes.
class SharedCharacters
{
public:
    SharedCharacters() = default;
    // Main thread, or the document's own.
    static SharedCharacters take(const QTextDocument &document, int start, int end);

    // The characters as QTextCursor::selectedText gives them: paragraphs end with U+2029.
    QString assemble() const;

private:
    void add(qsizetype from, qsizetype length);

    struct Piece
    {
        qsizetype from = 0;
        qsizetype length = 0;
    };

    QString m_store;
    QList<Piece> m_pieces;
    qsizetype m_size = 0;
};
