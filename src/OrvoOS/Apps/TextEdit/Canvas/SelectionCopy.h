#pragma once

#include "Apps/TextEdit/Canvas/SharedCharacters.h"

#include <QFont>
#include <QFuture>
#include <QList>
#include <QMimeData>
#include <QPromise>
#include <QString>
#include <QTextFormat>

class QTextCursor;

// A selection as the clipboard needs it, taken at once without copying its characters: the
// document's characters, shared, and for rich text where each paragraph and each run of one
// format starts in the selection, with the formats by number. A worker puts the characters
// together and turns them into what the clipboard offers, so a long text copies without holding
// the screen.
struct SelectionCopy
{
    struct Run
    {
        int start = 0;
        int length = 0;
        int format = 0;
    };
    struct Paragraph
    {
        int start = 0;
        int format = 0;
        QList<Run> runs;
    };

    SharedCharacters characters;
    bool rich = false;
    QList<Paragraph> paragraphs;
    // Copies of their own, so the worker shares no format with the document.
    QList<QTextFormat> formats;
    QFont defaultFont;

    static SelectionCopy take(const QTextCursor &selection, bool rich);

    // The results' order: the plain text, then for rich text the HTML.
    static constexpr int kPlainResult = 0;
    static constexpr int kHtmlResult = 1;
    // On any thread. The plain text is told first, as soon as it is put together, so a reader of
    // it never waits for the HTML. The characters are let go of first, so a change to the
    // document outside a SharedCharacters::Edit copies its characters only while they are being
    // put together.
    void encode(QPromise<QString> &encoded) &&;
};

// The clipboard's data for a copy: offered at once, encoded on a thread of the program's that
// takes copies in the order they were made, and read when it is done; a reader that comes sooner
// waits for the part it reads.
class CopiedSelection final : public QMimeData
{
    Q_OBJECT

public:
    explicit CopiedSelection(SelectionCopy copy);

    bool isRich() const { return m_rich; }
    // Its encoding, results as SelectionCopy::encode tells them, for a reader that waits for it
    // elsewhere than on the main thread.
    QFuture<QString> encoded() const { return m_encoded; }

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    const bool m_rich;
    QFuture<QString> m_encoded;
};
