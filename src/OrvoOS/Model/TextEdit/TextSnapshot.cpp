#include "Model/TextEdit/TextSnapshot.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/TextEdit/RichTextCodec.h"
#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextDocumentFill.h"
#include "Model/TextEdit/UnfinishedEdit.h"

#include <QElapsedTimer>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>
#include <utility>

TextSnapshot::TextSnapshot(TextDocument &document, const RichTextCodec &codec, QThreadPool &readers)
    : QObject(&document)
    , m_document(document)
    , m_codec(codec)
    , m_readers(readers)
{
    // A text laid out by an editor tells where it changed, and then that it changed; one without
    // a layout only that it changed, which could be anywhere.
    connect(&document, &TextDocument::contentsChange, this, [this](int position, int, int) {
        m_placed = true;
        changed(position);
    });
    connect(&document, &TextDocument::changed, this, [this] {
        if (!std::exchange(m_placed, false))
            changed(0);
    });
    QMetaObject::invokeMethod(this, [this] { start(false); }, Qt::QueuedConnection);
}

TextSnapshot::~TextSnapshot() = default;

TextSnapshotData TextSnapshot::now(const TextDocument &document, const RichTextCodec &codec)
{
    UnfinishedEdit::finish(*document.text());
    TextSnapshotData taken;
    taken.isRich = document.isRich();
    taken.revision = document.revision();
    if (taken.isRich)
        taken.rich = codec.toRichText(*document.text());
    else
        taken.plain = document.text()->toPlainText();
    return taken;
}

void TextSnapshot::whenTaken(Taken taken)
{
    m_taken.append(std::move(taken));
}

void TextSnapshot::start(bool atOnce)
{
    if (waitsForEdit())
        return;
    ++m_starts;
    ++m_generation;
    m_copying = true;
    m_source = m_document.text();
    if (m_document.isRich()) {
        m_copy = std::make_unique<QTextDocument>();
        m_copy->setUndoRedoEnabled(false);
        m_copy->setDefaultFont(m_source->defaultFont());
        // The editor owns its text; the copy only reads it while it lives.
        m_fill = std::make_unique<TextDocumentFill>(
            QSharedPointer<QTextDocument>(m_source.get(), [](QTextDocument *) {}), *m_copy, true);
    } else {
        // Plain text is gathered as it is, which costs nothing by the text already gathered.
        m_fill.reset();
        m_plain.clear();
        m_plainNext = m_source->firstBlock();
        m_plainCopiedTo = 0;
    }
    m_characters = atOnce ? std::numeric_limits<int>::max() : TextDocument::kFillCharacters;
    step();
}

bool TextSnapshot::copySlice(int characters)
{
    if (m_fill)
        return m_fill->step(characters);
    // Each slice in a string of its own: one growing string would be copied whole as it grows,
    // and its new memory is paid for on this thread; the worker joins them.
    QString slice;
    slice.reserve(std::min<qsizetype>(characters, m_source->characterCount() - m_plainCopiedTo) + 1);
    for (; m_plainNext.isValid() && slice.size() < characters; m_plainNext = m_plainNext.next()) {
        if (m_plainCopiedTo > 0)
            slice += QLatin1Char('\n');
        slice += m_plainNext.text();
        m_plainCopiedTo = m_plainNext.position() + m_plainNext.length();
    }
    m_plain.append(slice);
    return !m_plainNext.isValid();
}

int TextSnapshot::copiedTo() const
{
    return m_fill ? m_fill->copiedTo() : m_plainCopiedTo;
}

void TextSnapshot::resume()
{
    if (m_fill)
        m_fill->resume();
    else if (m_plainCopiedTo > 0)
        m_plainNext = m_source->findBlock(m_plainCopiedTo);
}

void TextSnapshot::stepLater()
{
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            if (generation == m_generation)
                step();
        },
        Qt::QueuedConnection);
}

void TextSnapshot::step()
{
    if (!m_source || m_source != m_document.text()) {
        start(true);
        return;
    }
    if (waitsForEdit())
        return;
    QElapsedTimer took;
    took.start();
    const bool done = copySlice(m_characters);
    if (!done) {
        m_characters = TextDocumentFill::nextSlice(m_characters, took.nsecsElapsed() / 1e6, kSliceMs);
        stepLater();
        return;
    }
    read();
}

bool TextSnapshot::waitsForEdit()
{
    const UnfinishedEdit *edit = UnfinishedEdit::of(*m_document.text());
    if (!edit)
        return false;
    // What is copied so far may hold part of the edit: the copy starts afresh once all of it is in.
    m_copying = false;
    m_fill.reset();
    ++m_generation;
    connect(
        edit, &QObject::destroyed, this,
        [this, generation = m_generation] {
            if (generation == m_generation)
                start(false);
        },
        Qt::QueuedConnection);
    return true;
}

void TextSnapshot::changed(int position)
{
    if (!m_copying || m_copied)
        return;
    // Only a change in the very text being copied can go on from where the copy is; a text gone
    // or replaced is copied again.
    if (m_source && m_source == m_document.text() && position >= copiedTo()) {
        resume();
        return;
    }
    // The copy is behind the change: a copy started again is taken at once.
    m_copying = false;
    m_fill.reset();
    ++m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation] {
            if (generation == m_generation)
                start(m_starts > 0);
        },
        Qt::QueuedConnection);
}

void TextSnapshot::read()
{
    m_copied = true;
    m_fill.reset();
    QObject::disconnect(&m_document, nullptr, this, nullptr);
    TextSnapshotData taken;
    taken.isRich = m_document.isRich();
    taken.revision = m_document.revision();
    if (!taken.isRich) {
        const auto join = [slices = std::exchange(m_plain, QStringList()), taken]() mutable {
            taken.plain = slices.join(QString());
            // The characters plain text reads differently, as QTextDocument::toPlainText reads them.
            taken.plain.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' '));
            return taken;
        };
        whenDone(QtConcurrent::run(&m_readers, join), this, [this](const TextSnapshotData &read) { tell(read); });
        return;
    }
    // No thread owns the copy until the worker takes it.
    QTextDocument *copy = m_copy.release();
    copy->moveToThread(nullptr);
    const auto work = [copy, codec = &m_codec, taken]() mutable {
        const std::unique_ptr<QTextDocument> owned(copy);
        owned->moveToThread(QThread::currentThread());
        taken.rich = codec->toRichText(*owned);
        return taken;
    };
    whenDone(QtConcurrent::run(&m_readers, work), this, [this](const TextSnapshotData &read) { tell(read); });
}

void TextSnapshot::tell(const TextSnapshotData &taken)
{
    for (const Taken &caller : std::as_const(m_taken))
        caller(taken);
    deleteLater();
}

#include "moc_TextSnapshot.cpp"
