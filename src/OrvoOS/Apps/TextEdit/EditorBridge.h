#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("Model/TextEdit/RichTextController.h")
Q_MOC_INCLUDE("Model/TextEdit/TextDocument.h")
Q_MOC_INCLUDE(<QTextDocument>)

class QTextDocument;
class RichTextController;
class TextDocument;

// Joins a document and its controller to the editor inside it: the editor shows the document's
// text, the controller follows the editor's selection, and the controller's requests (the keys
// back, the cursor moved) reach the editor.
class EditorBridge : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(RichTextController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // The document's text while a controller is joined to it; null before.
    Q_PROPERTY(QTextDocument *text READ text NOTIFY textChanged)

public:
    explicit EditorBridge(QQuickItem *parent = nullptr);
    ~EditorBridge() override;

    TextDocument *document() const;
    void setDocument(TextDocument *document);
    RichTextController *controller() const;
    void setController(RichTextController *controller);
    QTextDocument *text() const;

    Q_INVOKABLE void select(int anchor, int position);
    // Return in a list item: true when the controller handled it.
    Q_INVOKABLE bool returnPressed();
    // The start of the next match after from (before it, backwards), wrapping round; -1 when the
    // text holds none. Case is ignored.
    Q_INVOKABLE int find(const QString &text, int from, bool backwards) const;

Q_SIGNALS:
    void documentChanged();
    void controllerChanged();
    void textChanged();
    void refocusRequested();
    void cursorRequested(int position);
    // The editor shows the document, told a turn of the event loop after binding so the editor is
    // in its window by then; not told once the bridge has let the document go or is gone.
    void settled();

private:
    void bind();
    void unbind();

    QPointer<TextDocument> m_document;
    QPointer<RichTextController> m_controller;
    bool m_bound = false;
    quint64 m_binding = 0;
    QList<QMetaObject::Connection> m_connections;
};
