/*
 * Joins a document to the controller that edits it and offers the document's text only while both
 * are set. They may come in either order: each setter unbinds the old pair, stores and announces
 * the new value, then binds again if the pair is complete. While bound, it passes on the
 * controller's requests and the document's news of replaced text.
 */
#include "Apps/TextEdit/EditorBridge.h"

#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextDocument.h"

#include <QTextCursor>
#include <QTextDocument>

EditorBridge::EditorBridge(QQuickItem *parent)
    : QQuickItem(parent)
{
}

EditorBridge::~EditorBridge()
{
    unbind();
}

TextDocument *EditorBridge::document() const
{
    return m_document;
}

RichTextController *EditorBridge::controller() const
{
    return m_controller;
}

QTextDocument *EditorBridge::text() const
{
    return m_bound && m_document ? m_document->text() : nullptr;
}

void EditorBridge::setDocument(TextDocument *document)
{
    if (m_document == document)
        return;
    unbind();
    m_document = document;
    Q_EMIT documentChanged();
    bind();
}

void EditorBridge::setController(RichTextController *controller)
{
    if (m_controller == controller)
        return;
    unbind();
    m_controller = controller;
    Q_EMIT controllerChanged();
    bind();
}

void EditorBridge::bind()
{
    if (!m_document || !m_controller)
        return;
    m_bound = true;
    m_connections << connect(m_controller, &RichTextController::refocusRequested, this,
                             &EditorBridge::refocusRequested)
                  << connect(m_controller, &RichTextController::cursorRequested, this,
                             &EditorBridge::cursorRequested)
                  << connect(m_document, &TextDocument::textReplaced, this, &EditorBridge::textChanged);
    Q_EMIT textChanged();
    // Comes after textChanged, so that whoever shows the text has been told of it before the
    // selection goes to its start.
    m_controller->select(0, 0);
    const quint64 binding = ++m_binding;
    QMetaObject::invokeMethod(
        this,
        [this, binding] {
            // A pair bound again before this runs has a higher number, so only the latest binding
            // reports that it settled; m_bound alone would be true for both.
            if (m_bound && m_binding == binding)
                Q_EMIT settled();
        },
        Qt::QueuedConnection);
}

void EditorBridge::unbind()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_bound) {
        // Cleared before the signal, so that a listener reading text() gets null and lets go of
        // the old text.
        m_bound = false;
        Q_EMIT textChanged();
    }
}

void EditorBridge::select(int anchor, int position)
{
    if (m_controller && m_bound)
        m_controller->select(anchor, position);
}

bool EditorBridge::returnPressed()
{
    return m_controller && m_bound && m_controller->insertNewline();
}

int EditorBridge::find(const QString &text, int from, bool backwards) const
{
    QTextDocument *searched = this->text();
    if (!searched || text.isEmpty())
        return -1;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = searched->find(text, from, flags);
    // Wraps around once: searching forwards from 40 for a word found only at 5, the second search
    // starts at 0 and answers 5.
    if (found.isNull())
        found = searched->find(text, backwards ? searched->characterCount() - 1 : 0, flags);
    return found.isNull() ? -1 : found.selectionStart();
}

#include "moc_EditorBridge.cpp"
