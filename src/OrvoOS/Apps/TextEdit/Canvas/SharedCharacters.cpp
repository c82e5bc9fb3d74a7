#include "Apps/TextEdit/Canvas/SharedCharacters.h"

#include <QMutex>
#include <QTextDocument>
#include <QWaitCondition>

// The document's store and piece table are Qt's private API: read here and in SelectionCopy alone.
#include <QtGui/private/qtextdocument_p.h>

#include <algorithm>
#include <atomic>

namespace {

QString storeOf(const QTextDocument &document)
{
    return QTextDocumentPrivate::get(&document)->buffer();
}

} // namespace

// The document's store, shared, except inside an Edit. An edit's start is told at once, not
// under the mutex: a worker taking the mutex for one piece after another would keep it from the
// edit until the last piece.
struct SharedCharacters::Store
{
    QMutex mutex;
    QWaitCondition edited;
    std::atomic<bool> editing = false;
    QString characters;
};

QList<std::weak_ptr<SharedCharacters::Store>> &SharedCharacters::held()
{
    static QList<std::weak_ptr<Store>> stores;
    return stores;
}

SharedCharacters::Edit::Edit(const QTextDocument &document)
    : m_document(document)
{
    // Without an undo history, a removal may pack the store anew and move what was taken.
    if (!document.isUndoRedoEnabled())
        return;
    const QChar *store = storeOf(document).constData();
    for (const std::weak_ptr<Store> &stretch : std::as_const(held())) {
        std::shared_ptr<Store> aside = stretch.lock();
        if (!aside || aside->characters.constData() != store)
            continue;
        aside->editing = true;
        {
            const QMutexLocker waiting(&aside->mutex);
            aside->characters = QString();
        }
        m_aside.append(std::move(aside));
    }
}

SharedCharacters::Edit::~Edit()
{
    for (const std::shared_ptr<Store> &aside : std::as_const(m_aside)) {
        {
            // The store may have grown into new memory; what was taken lies at the same places in it.
            const QMutexLocker back(&aside->mutex);
            aside->characters = storeOf(m_document);
            aside->editing = false;
        }
        aside->edited.wakeAll();
    }
}

SharedCharacters SharedCharacters::take(const QTextDocument &document, int start, int end)
{
    SharedCharacters taken;
    if (start >= end)
        return taken;
    const QTextDocumentPrivate *text = QTextDocumentPrivate::get(&document);
    taken.m_store = std::make_shared<Store>();
    taken.m_store->characters = text->buffer();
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
    QList<std::weak_ptr<Store>> &stores = held();
    stores.removeIf([](const std::weak_ptr<Store> &stretch) { return stretch.expired(); });
    stores.append(taken.m_store);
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
        const QString &store = m_store->characters;
        if (length == 1 && store.at(from) == QChar::ParagraphSeparator && lastEnd < store.size()
            && (store.at(lastEnd) == QLatin1Char('\n') || store.at(lastEnd) == QChar::ParagraphSeparator)) {
            ++last.length;
            return;
        }
    }
    m_pieces.append(Piece{from, length});
}

void SharedCharacters::copy(qsizetype from, qsizetype length, QChar *out) const
{
    const qsizetype end = from + length;
    qsizetype at = 0;
    for (auto piece = m_pieces.cbegin(); piece != m_pieces.cend() && at < end; at += piece->length, ++piece) {
        const qsizetype start = std::max(from, at);
        const qsizetype stop = std::min(end, at + piece->length);
        if (start >= stop)
            continue;
        const QMutexLocker reading(&m_store->mutex);
        while (m_store->editing)
            m_store->edited.wait(&m_store->mutex);
        out = std::copy_n(m_store->characters.constData() + piece->from + (start - at), stop - start, out);
    }
}

QString SharedCharacters::assemble() const
{
    QString characters(m_size, Qt::Uninitialized);
    // A bit at a time, so that an edit waits for one bit at most.
    for (qsizetype done = 0; done < m_size; done += kCharactersAtOnce)
        copy(done, std::min(kCharactersAtOnce, m_size - done), characters.data() + done);
    // The line ends standing for paragraph ends; a text's own characters are never "\n".
    return characters.replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
}
