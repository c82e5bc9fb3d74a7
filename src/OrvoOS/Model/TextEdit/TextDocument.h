#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QTextDocument;
class TextDocumentFill;

// One open text: its file, kind and save state. The text itself is a QTextDocument: the editor's
// own while an editor shows the document, else the document's stored copy. Every change of it
// counts one revision; the document is edited while its revision differs from the one last
// written.
class TextDocument : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Documents come from the Text Editor's model")
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(QUrl url READ url NOTIFY urlChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY urlChanged)
    Q_PROPERTY(bool isRich READ isRich NOTIFY isRichChanged)
    Q_PROPERTY(bool edited READ edited NOTIFY editedChanged)
    // True while its file is read, and while a long text is still being copied into an editor; the
    // text cannot be edited until then.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    // The characters copied into an editor per turn of the event loop: a few milliseconds of the
    // main thread for rich text, well inside a frame.
    static constexpr int kFillCharacters = 32 * 1024;

    // Takes the text over; an empty url is an untitled document.
    TextDocument(const QUrl &url, bool isRich, QTextDocument *text, QObject *parent = nullptr);
    ~TextDocument() override;

    QUuid id() const { return m_id; }
    QString idText() const { return m_id.toString(QUuid::WithoutBraces); }
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString displayName() const;
    bool isRich() const { return m_isRich; }
    qint64 revision() const { return m_revision; }
    qint64 savedRevision() const { return m_savedRevision; }
    // Stores a written revision; a later one stays edited, and an older one is ignored.
    void setSavedRevision(qint64 revision);
    bool edited() const { return m_revision != m_savedRevision; }
    bool isEmpty() const;

    bool loading() const { return m_loading || m_fill != nullptr; }
    void setLoading(bool loading);
    // The read text replaces the empty one; no revision is counted. The kind is the data's: a file
    // named .rtf that holds plain text is a plain document.
    void setText(const QSharedPointer<QTextDocument> &text, bool isRich);

    // The text as it is now: the editor's while one shows it.
    QTextDocument *text() const;
    // An editor shows the document in its own text document, which takes a copy of the text and
    // from now on is the text; leaving takes the editor's text back before it goes. A long text is
    // copied a slice per turn of the event loop, the document loading until the last is in.
    void showIn(QTextDocument *editorText);
    void leave(QTextDocument *editorText);
    // The document is closed: its editor lets the text go with it, taking nothing back.
    void forget();

    // The pending autosave; replacing it cancels the earlier one.
    void setAutosave(Scheduled autosave);

Q_SIGNALS:
    void urlChanged();
    void editedChanged();
    void loadingChanged();
    void isRichChanged();
    // The text changed: one more revision.
    void changed();
    // Characters changed in the text, as QTextDocument::contentsChange tells it.
    void contentsChange(int position, int removed, int added);

private:
    void follow(QTextDocument *text);
    void fillLater();
    void finishFilling();
    void stopFilling();
    void countChange();

    const QUuid m_id = QUuid::createUuid();
    QUrl m_url;
    bool m_isRich;
    QSharedPointer<QTextDocument> m_stored;
    QPointer<QTextDocument> m_shown;
    qint64 m_revision = 0;
    qint64 m_savedRevision = 0;
    bool m_loading = false;
    std::unique_ptr<TextDocumentFill> m_fill;
    quint64 m_fillGeneration = 0;
    Scheduled m_autosave;
    QMetaObject::Connection m_following;
    QMetaObject::Connection m_followingChange;
};
