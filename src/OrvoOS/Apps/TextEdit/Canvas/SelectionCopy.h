#pragma once

#include "Apps/TextEdit/Canvas/SharedCharacters.h"

#include <QFont>
#include <QFuture>
#include <QList>
#include <QMimeData>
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

    struct Encoded
    {
        QString plain;
        QString html;
    };
    // On any thread. The characters are let go of first, so a change to the document outside a
    // SharedCharacters::Edit copies its characters only while they are being put together.
    Encoded encode() &&;
};

// The clipboard's data for a copy: offered at once, encoded on a thread of the program's that
// takes copies in the order they were made, and read when it is done; a reader that comes sooner
// waits for it.
class CopiedSelection final : public QMimeData
{
    Q_OBJECT

public:
    explicit CopiedSelection(SelectionCopy copy);

    bool isRich() const { return m_rich; }
    // Its encoding, for a reader that waits for it elsewhere than on the main thread.
    QFuture<SelectionCopy::Encoded> encoded() const { return m_encoded; }

    QStringList formats() const override;
    bool hasFormat(const QString &mimeType) const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    const bool m_rich;
    QFuture<SelectionCopy::Encoded> m_encoded;
};
