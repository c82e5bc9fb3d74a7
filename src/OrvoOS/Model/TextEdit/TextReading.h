#pragma once

#include <QSharedPointer>
#include <QString>

#include <optional>

class HostFileSystem;
class QTextDocument;
class RichTextCodec;

// Reading a document's file, on a worker: the bytes, their decoding and the finished text
// document, which the caller then moves to its own thread.
namespace TextReading {

// Larger files are refused: the whole text is held, laid out and copied on every save. So are
// texts of more than RichText::maxPieces paragraphs (and, in RTF, runs), which would take memory
// out of all proportion to their bytes, and texts with a paragraph longer than
// ParagraphLengths::kMaxCharacters.
constexpr qint64 kSizeCap = 64 * 1024 * 1024;

struct Opened
{
    QSharedPointer<QTextDocument> text;
    bool isRich = false;
};

enum class Refusal {
    // A FIFO, a device, a folder, or a file that can't be read.
    unreadable,
    // Nothing is at the path, or a link there leads nowhere: the file went after it was shown.
    missing,
    // Above the size cap, or of too many paragraphs or runs.
    tooLarge,
    // A paragraph longer than ParagraphLengths::kMaxCharacters.
    lineTooLong,
};

// The document, or why there is none.
struct Reading
{
    std::optional<Opened> opened;
    Refusal refusal = Refusal::unreadable;
};

// Why a file can't be opened, as the user is told it.
QString reason(Refusal refusal);

// UTF-8 when the bytes are valid UTF-8, else ISO Latin-1, which decodes any bytes.
QString decode(const QByteArray &bytes);

// Whether a read holds the file to the caps above: a file the user opens is, text the program
// kept itself is not, since all of it was held before.
enum class Caps { apply, none };

// The file as a document: RTF when the name asks for it and the data is RTF, else plain text, so
// a .rtf the editor wrote as plain text reopens. None when the file is missing, can't be read (a
// FIFO, a device, a folder) or is beyond a cap that applies; the text is never built then.
Reading read(const HostFileSystem &disk, const QString &path, bool richByName, const RichTextCodec &codec,
             Caps caps = Caps::apply);

} // namespace TextReading
