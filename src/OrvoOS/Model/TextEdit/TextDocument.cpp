/*
 * Keeps one document's url, kind and save state in step with its QTextDocument. A change in the
 * text reaches countChange(), which raises the revision, and a finished write comes back through
 * setSavedRevision(); comparing the two numbers gives the edited state. Signals for a state go out
 * only when its value really changes.
 */
#include "Model/TextEdit/TextDocument.h"

#include "Core/Localization/Localization.h"
#include "Model/TextEdit/TextContent.h"

#include <QTextDocument>

namespace {

// Undo starts from the text as it was read or made: the reading itself is not a step.
void startUndo(QTextDocument *text)
{
    // Turning undo off clears the steps recorded so far; turning it on again alone would keep
    // them.
    text->setUndoRedoEnabled(false);
    text->setUndoRedoEnabled(true);
}

} // namespace

TextDocument::TextDocument(const QUrl &url, bool isRich, QTextDocument *text, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_isRich(isRich)
    , m_text(TextContent::held(text))
{
    startUndo(text);
    follow(text);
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
    // With revision 5 and 3 saved, storing 4 leaves the document edited and tells nothing; storing
    // 5 makes it unedited and emits the signal.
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
    const QSharedPointer<QTextDocument> replaced = m_text;
    m_text = text;
    startUndo(text.get());
    follow(text.get());
    Q_EMIT textReplaced();
}

void TextDocument::setAutosave(Scheduled autosave)
{
    m_autosave.cancel();
    m_autosave = std::move(autosave);
}

void TextDocument::follow(QTextDocument *text)
{
    // A replaced text may live on while others share it, and its changes must no longer count as
    // revisions of this document.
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
