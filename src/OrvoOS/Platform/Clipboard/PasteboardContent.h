#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

class QMimeData;

// What the general pasteboard holds, in the one kind the history keeps: file URLs win over an
// image, an image over text. An image stays in its encoded form (PNG or TIFF bytes), so that
// keeping or restoring it never decodes it whole.
struct PasteboardContent
{
    enum class Kind { none, text, image, files };

    Kind kind = Kind::none;
    QString text;
    QByteArray imageData;
    QString imageFormat;
    QSize imageSize;
    QList<QUrl> files;

    // Bytes the content holds in memory.
    qint64 byteSize() const;
    // Text equals text with an equal string, files equal files with an equal list in the same
    // order; an image equals nothing.
    bool sameAs(const PasteboardContent &other) const;
};

// How much one reading may take in. Content beyond these is not taken at all: a history of
// copies is no place for a 100 MB text, and cutting it would restore something else.
struct PasteboardLimits
{
    qsizetype maxTextCharacters = 4 * 1024 * 1024;
    qsizetype maxImageBytes = 32 * 1024 * 1024;
};

namespace PasteboardReading {

// Password managers mark what they copy so that clipboard histories leave it alone: the
// "x-kde-passwordManagerHint" format with the value "secret", and the concealed and transient
// types of the nspasteboard.org convention.
bool isConcealed(const QMimeData &data);

// The content in the order files, image (PNG or TIFF, or an image of this process), text (not
// blank); none for anything else, for concealed content and for content beyond the limits.
// Formats are looked at before any data is fetched, so a concealed copy is never transferred.
PasteboardContent read(const QMimeData &data, const PasteboardLimits &limits);

// Mime data that puts the content back as it was read; the caller takes ownership.
QMimeData *mimeData(const PasteboardContent &content);

} // namespace PasteboardReading
