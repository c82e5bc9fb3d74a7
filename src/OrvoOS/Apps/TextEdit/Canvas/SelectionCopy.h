#pragma once

#include "Apps/TextEdit/Canvas/SharedCharacters.h"

#include <QFont>
#include <QFuture>
#include <QList>
#include <QMimeData>
#include <QMutex>
#include <QPromise>
#include <QString>
#include <QTextFormat>
#include <QWaitCondition>

#include <atomic>
#include <memory>

class QTextCursor;

// A copy's plain text, put together a part at a time by whoever needs it: the worker encoding the
// copy and a reader that does not wait for that worker, which may be busy with an earlier copy or
// not yet given a core. Each takes the parts no one has begun; a reader waits only for parts the
// worker is putting together then. It lets go of the selection's characters once all are in. On
// any thread.
class CopiedPlainText
{
public:
    explicit CopiedPlainText(SharedCharacters characters);
    CopiedPlainText(const CopiedPlainText &) = delete;
    CopiedPlainText &operator=(const CopiedPlainText &) = delete;

    QString take();

private:
    // False when every part is taken.
    bool putTogetherPart();

    SharedCharacters m_characters;
    const qsizetype m_size;
    const qsizetype m_parts;
    QString m_text;
    QChar *const m_out;
    std::atomic<qsizetype> m_nextPart = 0;
    QMutex m_mutex;
    QWaitCondition m_partDone;
    qsizetype m_partsDone = 0;
};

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
        // Its runs are from here to the next paragraph's first, or to the end.
        qsizetype firstRun = 0;
    };

    SharedCharacters characters;
    bool rich = false;
    QList<Paragraph> paragraphs;
    QList<Run> runs;
    // Copies of their own, so the worker shares no format with the document.
    QList<QTextFormat> formats;
    QFont defaultFont;

    static SelectionCopy take(const QTextCursor &selection, bool rich);
    // To the last paragraph's runs.
    void addRun(int start, int length, int format);

    // The results' order: the plain text, then for rich text the HTML.
    static constexpr int kPlainResult = 0;
    static constexpr int kHtmlResult = 1;
    // On any thread. The plain text is told first, as soon as it is put together, so a reader of
    // it never waits for the HTML nor for its own putting together, which a reader shares. The
    // characters are let go of first, so a change to the document outside a
    // SharedCharacters::Edit copies its characters only while they are being put together.
    void encode(QPromise<QString> &encoded, CopiedPlainText &plain) &&;
};

// The clipboard's data for a copy: offered at once, encoded on a thread of the program's that
// takes copies in the order they were made, and read when it is done. A reader of the plain text
// that comes sooner puts together the parts the worker has not begun, rather than wait for the
// worker to reach them; one of the HTML waits for it.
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
    const std::shared_ptr<CopiedPlainText> m_plain;
    QFuture<QString> m_encoded;
};
