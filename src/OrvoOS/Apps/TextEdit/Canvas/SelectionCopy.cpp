#include "Apps/TextEdit/Canvas/SelectionCopy.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThreadPool>

// The document's trees of paragraphs and pieces are Qt's private API: read here and in
// SharedCharacters alone.
#include <QtGui/private/qtextdocument_p.h>

#include <algorithm>
#include <memory>
#include <span>
#include <utility>

namespace {

const QString kPlain = QStringLiteral("text/plain");
const QString kHtml = QStringLiteral("text/html");

// The characters as plain text reads them, as QTextDocument::toPlainText gives them, in place.
void toPlain(QChar *characters, qsizetype length)
{
    for (QChar &c : std::span(characters, length)) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // a frame's start
        case 0xfdd1: // and its end
            c = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
}

// Main thread. The application owns it, so no editor closing waits for a copy it made.
QThreadPool &encoders()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
    }
    return *pool;
}

} // namespace

SelectionCopy SelectionCopy::take(const QTextCursor &selection, bool rich)
{
    SelectionCopy copy;
    copy.rich = rich;
    const QTextDocument *document = selection.document();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    copy.characters = SharedCharacters::take(*document, start, end);
    if (!rich)
        return copy;
    copy.defaultFont = document->defaultFont();
    // Shared with the document's own list, not copied: its formats had their hash and font
    // worked out when they were stored, so reading them on the worker writes nothing to them.
    copy.formats = document->allFormats();
    // The document's trees of paragraphs and pieces are read in order, side by side, positions
    // counted along: a paragraph's pieces or a piece's place asked through the public classes
    // cost a search each, which for a long text held the main thread past a frame.
    const QTextDocumentPrivate *text = QTextDocumentPrivate::get(document);
    const auto &blocks = text->blockMap();
    auto piece = text->find(start);
    int pieceAt = piece.atEnd() ? end : piece.position();
    uint block = blocks.findNode(start);
    for (int blockAt = block ? int(blocks.position(block)) : end + 1; block && blockAt <= end;
         blockAt += int(blocks.size(block)), block = blocks.next(block)) {
        // Where the paragraph's separator is: its runs end before it.
        const int textEnd = blockAt + int(blocks.size(block)) - 1;
        copy.paragraphs.append(Paragraph{std::max(blockAt, start) - start, blocks.fragment(block)->format,
                                         copy.runs.size()});
        for (; !piece.atEnd() && pieceAt + int(piece.size()) <= blockAt; ++piece)
            pieceAt += int(piece.size());
        for (; !piece.atEnd() && pieceAt < textEnd; ++piece) {
            const int pieceEnd = pieceAt + int(piece.size());
            const int from = std::max({pieceAt, blockAt, start});
            const int to = std::min({pieceEnd, textEnd, end});
            if (from < to)
                copy.addRun(from - start, to - from, piece.value()->format);
            if (pieceEnd > textEnd)
                break;
            pieceAt = pieceEnd;
        }
    }
    return copy;
}

void SelectionCopy::addRun(int start, int length, int format)
{
    // Pieces of one format side by side are one run, as a paragraph's fragments give them.
    if (runs.size() > paragraphs.constLast().firstRun) {
        Run &last = runs.last();
        if (last.format == format && last.start + last.length == start) {
            last.length += length;
            return;
        }
    }
    runs.append(Run{start, length, format});
}

CopiedPlainText::CopiedPlainText(SharedCharacters characters)
    : m_characters(std::move(characters))
    , m_size(m_characters.size())
    , m_parts((m_size + SharedCharacters::kCharactersAtOnce - 1) / SharedCharacters::kCharactersAtOnce)
    , m_text(m_size, Qt::Uninitialized)
    , m_out(m_text.data())
{
}

QString CopiedPlainText::take()
{
    while (putTogetherPart()) {
    }
    const QMutexLocker locked(&m_mutex);
    while (m_partsDone < m_parts)
        m_partDone.wait(&m_mutex);
    return m_text;
}

bool CopiedPlainText::putTogetherPart()
{
    const qsizetype part = m_nextPart.fetch_add(1);
    if (part >= m_parts)
        return false;
    const qsizetype from = part * SharedCharacters::kCharactersAtOnce;
    const qsizetype length = std::min(SharedCharacters::kCharactersAtOnce, m_size - from);
    // A store's line ends stand for paragraph ends, which plain text reads as line ends too.
    m_characters.copy(from, length, m_out + from);
    toPlain(m_out + from, length);
    const QMutexLocker locked(&m_mutex);
    if (++m_partsDone == m_parts) {
        m_characters = SharedCharacters();
        m_partDone.wakeAll();
    }
    return true;
}

void SelectionCopy::encode(QPromise<QString> &encoded, CopiedPlainText &plain) &&
{
    if (!rich) {
        // The plain text holds the characters it needs.
        characters = SharedCharacters();
        encoded.addResult(plain.take());
        return;
    }
    encoded.addResult(plain.take());
    // Paragraphs end with U+2029, as QTextCursor gives them.
    const QString text = std::exchange(characters, SharedCharacters()).assemble();
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(defaultFont);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const Paragraph &paragraph = paragraphs.at(i);
        const qsizetype runsEnd = i + 1 < paragraphs.size() ? paragraphs.at(i + 1).firstRun : runs.size();
        // Lists and tables are objects of the document copied from; the paragraphs come alone.
        QTextBlockFormat format = formats.value(paragraph.format).toBlockFormat();
        format.clearProperty(QTextFormat::ObjectIndex);
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        for (const Run &run : std::span(runs.constData() + paragraph.firstRun, runs.constData() + runsEnd)) {
            const QTextFormat runFormat = formats.value(run.format);
            if (runFormat.isImageFormat()) {
                for (int n = 0; n < run.length; ++n)
                    cursor.insertImage(runFormat.toImageFormat());
            } else {
                QTextCharFormat chars = runFormat.toCharFormat();
                chars.clearProperty(QTextFormat::ObjectIndex);
                cursor.insertText(text.mid(run.start, run.length), chars);
            }
        }
    }
    cursor.endEditBlock();
    // As a fragment, so a paste takes the text's own formats and not this document's defaults.
    encoded.addResult(QTextDocumentFragment(&document).toHtml());
}

namespace {

// Started on the pool by hand: a reader that waits for a QtConcurrent task not yet begun runs the
// whole of it on its own thread, so a read of the plain text on the main thread would put the
// HTML together there too.
QFuture<QString> encodeOnAWorker(SelectionCopy copy, std::shared_ptr<CopiedPlainText> plain)
{
    auto encoded = std::make_shared<QPromise<QString>>();
    encoded->start();
    QFuture<QString> future = encoded->future();
    encoders().start([encoded, copy = std::make_shared<SelectionCopy>(std::move(copy)), plain = std::move(plain)] {
        std::move(*copy).encode(*encoded, *plain);
        encoded->finish();
    });
    return future;
}

} // namespace

CopiedSelection::CopiedSelection(SelectionCopy copy)
    : m_rich(copy.rich)
    , m_plain(std::make_shared<CopiedPlainText>(copy.characters))
    , m_encoded(encodeOnAWorker(std::move(copy), m_plain))
{
}

QStringList CopiedSelection::formats() const
{
    return m_rich ? QStringList{kPlain, kHtml} : QStringList{kPlain};
}

bool CopiedSelection::hasFormat(const QString &mimeType) const
{
    return formats().contains(mimeType);
}

QVariant CopiedSelection::retrieveData(const QString &mimeType, QMetaType) const
{
    if (mimeType == kHtml && m_rich)
        return m_encoded.resultAt(SelectionCopy::kHtmlResult);
    // Also "text/plain;charset=utf-8", which is asked first.
    if (mimeType.startsWith(kPlain))
        return m_plain->take();
    return {};
}

#include "moc_SelectionCopy.cpp"
