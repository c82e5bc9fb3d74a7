#include "Model/TextEdit/TextDocument.h"

#include "Core/Localization/Localization.h"
#include "Model/TextEdit/TextDocumentFill.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

// A fragment of a whole document carries the first paragraph's format only when that paragraph
// holds text: an empty one lands in the block already there and leaves its format behind. The
// first block takes it through the cursor, so an editor over the target hears of the change.
void keepFirstParagraph(QTextCursor &cursor, const QTextDocument &source)
{
    const QTextBlock first = source.firstBlock();
    cursor.setPosition(0);
    cursor.setBlockFormat(first.blockFormat());
    cursor.setBlockCharFormat(first.charFormat());
}

} // namespace

TextDocument::TextDocument(const QUrl &url, bool isRich, QTextDocument *text, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_isRich(isRich)
    , m_stored(text)
{
    follow(m_stored.get());
}

TextDocument::~TextDocument()
{
    m_autosave.cancel();
}

void TextDocument::setUrl(const QUrl &url)
{
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
}

QString TextDocument::displayName() const
{
    return m_url.isEmpty() ? L(QStringLiteral("Untitled")) : m_url.fileName();
}

void TextDocument::setSavedRevision(qint64 revision)
{
    // A write that lands late never takes back a newer one.
    if (revision <= m_savedRevision)
        return;
    const bool was = edited();
    m_savedRevision = revision;
    if (was != edited())
        Q_EMIT editedChanged();
}

bool TextDocument::isEmpty() const
{
    return text()->isEmpty();
}

void TextDocument::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    const bool was = this->loading();
    m_loading = loading;
    if (was != this->loading())
        Q_EMIT loadingChanged();
}

void TextDocument::setText(const QSharedPointer<QTextDocument> &text, bool isRich)
{
    if (m_isRich != isRich) {
        m_isRich = isRich;
        Q_EMIT isRichChanged();
    }
    m_stored = text;
    if (m_shown) {
        const QPointer<QTextDocument> shown = m_shown;
        m_shown = nullptr;
        showIn(shown);
    } else {
        follow(m_stored.get());
    }
}

QTextDocument *TextDocument::text() const
{
    return m_shown ? m_shown.get() : m_stored.get();
}

void TextDocument::showIn(QTextDocument *editorText)
{
    if (!editorText || m_shown == editorText)
        return;
    const bool wasLoading = loading();
    stopFilling();
    QObject::disconnect(m_following);
    QObject::disconnect(m_followingChange);
    // Only through a cursor, in edits of its own: the area keeps the editor's frames and lines,
    // which clearing the document, setting its font behind the area's back or a change it hears
    // of half-done would pull from under it. The area gives its text document the font itself.
    editorText->setUndoRedoEnabled(false);
    m_shown = editorText;
    m_fill = std::make_unique<TextDocumentFill>(m_stored, *editorText, m_isRich);
    if (m_fill->step(kFillCharacters))
        finishFilling();
    else
        fillLater();
    if (wasLoading != loading())
        Q_EMIT loadingChanged();
}

void TextDocument::fillLater()
{
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_fillGeneration] {
            if (generation != m_fillGeneration || !m_fill)
                return;
            if (!m_fill->step(kFillCharacters)) {
                fillLater();
                return;
            }
            finishFilling();
            if (!m_loading)
                Q_EMIT loadingChanged();
        },
        Qt::QueuedConnection);
}

void TextDocument::finishFilling()
{
    stopFilling();
    if (m_shown) {
        // The copy is the editor's first state, which undo never goes back past.
        m_shown->setUndoRedoEnabled(true);
        follow(m_shown);
    }
}

void TextDocument::stopFilling()
{
    m_fill.reset();
    ++m_fillGeneration;
}

void TextDocument::leave(QTextDocument *editorText)
{
    if (!editorText || m_shown != editorText)
        return;
    m_shown = nullptr;
    if (m_fill) {
        // The editor holds only part of the text, and nothing was edited: the stored text is the
        // whole.
        stopFilling();
        editorText->setUndoRedoEnabled(true);
        follow(m_stored.get());
        if (!m_loading)
            Q_EMIT loadingChanged();
        return;
    }
    QTextDocument *copy = editorText->clone();
    copy->setParent(nullptr);
    copy->setUndoRedoEnabled(false);
    QTextCursor cursor(copy);
    keepFirstParagraph(cursor, *editorText);
    m_stored.reset(copy);
    follow(m_stored.get());
}

void TextDocument::forget()
{
    if (!m_shown)
        return;
    const bool wasLoading = loading();
    stopFilling();
    m_shown = nullptr;
    follow(m_stored.get());
    if (wasLoading != loading())
        Q_EMIT loadingChanged();
}

void TextDocument::setAutosave(Scheduled autosave)
{
    m_autosave.cancel();
    m_autosave = std::move(autosave);
}

void TextDocument::follow(QTextDocument *text)
{
    QObject::disconnect(m_following);
    QObject::disconnect(m_followingChange);
    m_following = connect(text, &QTextDocument::contentsChanged, this, &TextDocument::countChange);
    m_followingChange = connect(text, &QTextDocument::contentsChange, this, &TextDocument::contentsChange);
}

void TextDocument::countChange()
{
    const bool was = edited();
    ++m_revision;
    if (was != edited())
        Q_EMIT editedChanged();
    Q_EMIT changed();
}

#include "moc_TextDocument.cpp"
