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

QFont EditorBridge::font() const
{
    return m_document && m_document->text() ? m_document->text()->defaultFont() : QFont();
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

void EditorBridge::setTextDocument(QQuickTextDocument *textDocument)
{
    if (m_textDocument == textDocument)
        return;
    unbind();
    m_textDocument = textDocument;
    Q_EMIT textDocumentChanged();
    bind();
}

void EditorBridge::bind()
{
    if (!m_document || !m_controller || !m_textDocument || !m_textDocument->textDocument())
        return;
    m_bound = m_textDocument->textDocument();
    m_document->showIn(m_bound);
    m_connections << connect(m_controller, &RichTextController::refocusRequested, this,
                             &EditorBridge::refocusRequested)
                  << connect(m_controller, &RichTextController::cursorRequested, this,
                             &EditorBridge::cursorRequested);
    m_controller->select(0, 0);
}

void EditorBridge::unbind()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_document && m_bound)
        m_document->leave(m_bound);
    m_bound = nullptr;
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
    if (!m_bound || text.isEmpty())
        return -1;
    const QTextDocument::FindFlags flags = backwards ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor found = m_bound->find(text, from, flags);
    if (found.isNull())
        found = m_bound->find(text, backwards ? m_bound->characterCount() - 1 : 0, flags);
    return found.isNull() ? -1 : found.selectionStart();
}

#include "moc_EditorBridge.cpp"
