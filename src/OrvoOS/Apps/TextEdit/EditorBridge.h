#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("Model/TextEdit/RichTextController.h")
Q_MOC_INCLUDE("Model/TextEdit/TextDocument.h")

class RichTextController;
class TextDocument;

// Joins a document and its controller to the text area inside it: the area's text document takes
// the document's text and is the text while the bridge lives, the controller follows the area's
// selection, and the controller's requests (the keys back, the cursor moved) reach the area.
// The bridge holds the area as a child, so on the way out it takes the text back before the area
// and its text document go.
class EditorBridge : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(RichTextController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    // What text without a font of its own is in: the area's font, which it gives its document.
    Q_PROPERTY(QFont font READ font NOTIFY documentChanged)

public:
    explicit EditorBridge(QQuickItem *parent = nullptr);
    ~EditorBridge() override;

    TextDocument *document() const;
    void setDocument(TextDocument *document);
    RichTextController *controller() const;
    void setController(RichTextController *controller);
    QQuickTextDocument *textDocument() const { return m_textDocument; }
    QFont font() const;
    void setTextDocument(QQuickTextDocument *textDocument);

    Q_INVOKABLE void select(int anchor, int position);
    // Return in a list item: true when the controller handled it.
    Q_INVOKABLE bool returnPressed();
    // The start of the next match after from (before it, backwards), wrapping round; -1 when the
    // text holds none. Case is ignored.
    Q_INVOKABLE int find(const QString &text, int from, bool backwards) const;

Q_SIGNALS:
    void documentChanged();
    void controllerChanged();
    void textDocumentChanged();
    void refocusRequested();
    void cursorRequested(int position);
    // The area shows the document, told a turn of the event loop after binding so the area is in
    // its window by then; not told once the bridge has let the area go or is gone.
    void settled();

private:
    void bind();
    void unbind();

    QPointer<TextDocument> m_document;
    QPointer<RichTextController> m_controller;
    QPointer<QQuickTextDocument> m_textDocument;
    QPointer<QTextDocument> m_bound;
    QList<QMetaObject::Connection> m_connections;
};
