#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QSharedPointer>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

// One open text: its file, kind and save state. The text itself is a QTextDocument, which an
// editor shows and edits as it is. Every change of it counts one revision; the document is edited
// while its revision differs from the one last written.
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
    // True while its file is read; the text cannot be edited until then.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

public:
    // The characters the first slice of a copy of the text takes, before the copy knows what a
    // slice costs: a millisecond or two of the main thread for rich text, well inside a frame even
    // on a busy machine.
    static constexpr int kFillCharacters = 4 * 1024;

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

    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    // The read text replaces the empty one; no revision is counted. The kind is the data's: a file
    // named .rtf that holds plain text is a plain document.
    void setText(const QSharedPointer<QTextDocument> &text, bool isRich);

    // The text, undoable from the state it was read or made in.
    QTextDocument *text() const { return m_text.get(); }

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
    // The read text took the place of the empty one; the old one goes after this is told.
    void textReplaced();

private:
    void follow(QTextDocument *text);
    void countChange();

    const QUuid m_id = QUuid::createUuid();
    QUrl m_url;
    bool m_isRich;
    QSharedPointer<QTextDocument> m_text;
    qint64 m_revision = 0;
    qint64 m_savedRevision = 0;
    bool m_loading = false;
    Scheduled m_autosave;
    QMetaObject::Connection m_following;
    QMetaObject::Connection m_followingChange;
};
