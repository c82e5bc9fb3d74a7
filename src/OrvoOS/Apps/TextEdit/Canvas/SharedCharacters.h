#pragma once

#include <QList>
#include <QString>

#include <memory>

class QTextDocument;

// A stretch of a document's characters taken without copying them: the document's own store of
// characters, shared, and where in it each piece of the stretch lies. Taking it costs by the
// pieces of the stretch, not by its characters; the characters are put together on any thread.
// While it is held, a change to the document copies the whole store once (tens of milliseconds for
// millions of characters), unless the change is made inside an Edit. The document only adds to its
// store, a removal keeping its characters for undo, so what was taken stays at its places in the
// store through any change but clearing the document, giving it a new text or turning its undo
// history off.
class SharedCharacters
{
    struct Store;

public:
    // While one lives, the stretches taken from the document and still held let go of its store,
    // so a change adds to the store in place instead of copying it whole; they take the store
    // again, wherever it has grown to, when the Edit ends. Putting their characters together
    // waits meanwhile, so nothing inside may wait for that. Only for changes that keep the
    // store's characters at their places (see above). Main thread.
    class Edit
    {
    public:
        explicit Edit(const QTextDocument &document);
        ~Edit();
        Edit(const Edit &) = delete;
        Edit &operator=(const Edit &) = delete;

    private:
        const QTextDocument &m_document;
        QList<std::shared_ptr<Store>> m_aside;
    };

    SharedCharacters() = default;
    // Main thread.
    static SharedCharacters take(const QTextDocument &document, int start, int end);

    // Characters copied at a time: an edit waits for at most this many to be copied.
    static constexpr qsizetype kCharactersAtOnce = 256 * 1024;

    qsizetype size() const { return m_size; }
    // The characters as QTextCursor::selectedText gives them: paragraphs end with U+2029.
    QString assemble() const;
    // Copies `length` characters from `from` on to out, at most kCharactersAtOnce, as the store
    // holds them: a paragraph's end may be "\n" there. On any thread.
    void copy(qsizetype from, qsizetype length, QChar *out) const;

private:
    // Every store a stretch still holds, for an edit to find. Main thread.
    static QList<std::weak_ptr<Store>> &held();
    void add(qsizetype from, qsizetype length);

    struct Piece
    {
        qsizetype from = 0;
        qsizetype length = 0;
    };

    std::shared_ptr<Store> m_store;
    QList<Piece> m_pieces;
    qsizetype m_size = 0;
};
