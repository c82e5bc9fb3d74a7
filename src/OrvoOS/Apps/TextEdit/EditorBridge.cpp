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
    // The text area draws only the lines in view when its text property is set to a long text,
    // but a text put in through its document it draws whole, and every frame then batches the
    // glyphs of the whole document: a cost that grows with each slice of a long document's fill.
    // The area owns its text document, so that is where it is told to draw only what is in view.
    if (auto *area = qobject_cast<QQuickItem *>(m_textDocument->parent()))
        area->setFlag(QQuickItem::ItemObservesViewport);
    m_document->showIn(m_bound);
    m_connections << connect(m_controller, &RichTextController::refocusRequested, this,
                             &EditorBridge::refocusRequested)
                  << connect(m_controller, &RichTextController::cursorRequested, this,
                             &EditorBridge::cursorRequested);
    m_controller->select(0, 0);
    QMetaObject::invokeMethod(
        this,
        [this, bound = m_bound] {
            if (m_bound && m_bound == bound)
                Q_EMIT settled();
        },
        Qt::QueuedConnection);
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
