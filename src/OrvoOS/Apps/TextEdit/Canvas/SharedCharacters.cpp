#include "Apps/TextEdit/Canvas/SharedCharacters.h"

#include <QTextDocument>

// The document's store and piece table are Qt's private API: read here alone.
#include <QtGui/private/qtextdocument_p.h>

#include <algorithm>

SharedCharacters SharedCharacters::take(const QTextDocument &document, int start, int end)
{
    SharedCharacters taken;
    if (start >= end)
        return taken;
    const QTextDocumentPrivate *text = QTextDocumentPrivate::get(&document);
    taken.m_store = text->buffer();
    auto fragment = text->find(start);
    // Positions are counted along, as asking a piece where it is costs a search.
    for (int at = fragment.atEnd() ? end : fragment.position(); at < end && !fragment.atEnd(); ++fragment) {
        const QTextFragmentData *data = fragment.value();
        const int length = int(data->size_array[0]);
        const int from = std::max(at, start);
        const int to = std::min(at + length, end);
        if (from < to) {
            const qsizetype storeFrom = data->stringPosition + (from - at);
            // Text typed or loaded in one go lies in one run of the store: one piece for all of it.
            if (!taken.m_pieces.isEmpty()
                && taken.m_pieces.last().from + taken.m_pieces.last().length == storeFrom)
                taken.m_pieces.last().length += to - from;
            else
                taken.m_pieces.append(Piece{storeFrom, to - from});
            taken.m_size += to - from;
        }
        at += length;
    }
    return taken;
}

QString SharedCharacters::assemble() const
{
    if (m_pieces.size() == 1)
        return m_store.mid(m_pieces.first().from, m_pieces.first().length);
    QString characters(m_size, Qt::Uninitialized);
    QChar *out = characters.data();
    for (const Piece &piece : m_pieces)
        out = std::copy_n(m_store.constData() + piece.from, piece.length, out);
    return characters;
}
