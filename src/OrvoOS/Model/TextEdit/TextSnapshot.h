#pragma once

#include "Model/TextEdit/Rtf/RichText.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTextBlock>

#include <functional>
#include <memory>

class QTextDocument;
class QThreadPool;
class RichTextCodec;
class TextDocument;
class TextDocumentFill;

// What a write needs of a document: its text as plain text or rich text, and the revision it is.
struct TextSnapshotData
{
    bool isRich = false;
    QString plain;
    RichText::Document rich;
    qint64 revision = 0;
};

// Takes a document's text for a write without holding the screen: the text is copied a slice per
// turn of the event loop, plain text as it is and rich text into a document of its own, which a
// worker joins or reads into rich text. A change after the part
// already copied is copied with the rest; one before it, or another text taking the document's
// place, starts the copy again, and a copy started again is taken whole at once, so typing can
// never put a write off. An UnfinishedEdit of the text holds the copy off until it is all in.
// Every caller gets the document as it was when the copy was done. Used once: it deletes itself
// after telling its callers.
class TextSnapshot : public QObject
{
    Q_OBJECT

public:
    using Taken = std::function<void(const TextSnapshotData &taken)>;
    // The main thread's time per slice of the copy, which has no layout, so a slice costs by its
    // size alone.
    static constexpr double kSliceMs = 4;

    // Starts on the next turn of the event loop; the document is its parent. The text is read on
    // the pool given, so on a pool of one thread a later snapshot is never read before this one.
    TextSnapshot(TextDocument &document, const RichTextCodec &codec, QThreadPool &readers);
    ~TextSnapshot() override;

    // The document as it is now, at once, on the calling thread, with any UnfinishedEdit of it
    // put in whole first.
    static TextSnapshotData now(const TextDocument &document, const RichTextCodec &codec);

    void whenTaken(Taken taken);
    // Copied whole: a later caller needs a snapshot of its own.
    bool copied() const { return m_copied; }

private:
    void start(bool atOnce);
    void stepLater();
    void step();
    // True when an UnfinishedEdit is going into the text: the copy starts again once it ends.
    bool waitsForEdit();
    void changed(int position);
    bool copySlice(int characters);
    int copiedTo() const;
    void resume();
    void read();
    void tell(const TextSnapshotData &taken);

    TextDocument &m_document;
    const RichTextCodec &m_codec;
    QThreadPool &m_readers;
    QList<Taken> m_taken;
    QPointer<QTextDocument> m_source;
    std::unique_ptr<QTextDocument> m_copy;
    std::unique_ptr<TextDocumentFill> m_fill;
    QStringList m_plain;
    QTextBlock m_plainNext;
    int m_plainCopiedTo = 0;
    bool m_copying = false;
    int m_characters = 0;
    int m_starts = 0;
    quint64 m_generation = 0;
    bool m_copied = false;
    bool m_placed = false;
    QMetaObject::Connection m_following;
};
