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
            taken.add(data->stringPosition + (from - at), to - from);
            taken.m_size += to - from;
        }
        at += length;
    }
    return taken;
}

void SharedCharacters::add(qsizetype from, qsizetype length)
{
    if (!m_pieces.isEmpty()) {
        Piece &last = m_pieces.last();
        const qsizetype lastEnd = last.from + last.length;
        // Text typed or loaded in one go lies in one run of the store: one piece for all of it.
        if (from == lastEnd) {
            last.length += length;
            return;
        }
        // A loaded text's paragraph ends are kept apart from its lines, but the store still holds
        // the line end each came from right after the line: that one stands for it, so a long
        // text stays one piece and taking it allocates nothing by its length.
        if (length == 1 && m_store.at(from) == QChar::ParagraphSeparator && lastEnd < m_store.size()
            && (m_store.at(lastEnd) == QLatin1Char('\n') || m_store.at(lastEnd) == QChar::ParagraphSeparator)) {
            ++last.length;
            return;
        }
    }
    m_pieces.append(Piece{from, length});
}

QString SharedCharacters::assemble() const
{
    QString characters(m_size, Qt::Uninitialized);
    QChar *out = characters.data();
    for (const Piece &piece : m_pieces)
        out = std::copy_n(m_store.constData() + piece.from, piece.length, out);
    // The line ends standing for paragraph ends; a text's own characters are never "\n".
    return characters.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
}
