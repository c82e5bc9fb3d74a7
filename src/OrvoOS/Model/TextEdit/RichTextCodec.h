#pragma once

#include "Model/TextEdit/Rtf/RichText.h"

#include <QByteArray>
#include <QFont>

#include <optional>

class QTextDocument;

// How a rich document becomes a file's bytes and back. read, write and fill may run on a worker
// (fill only into a document no other thread holds); toRichText reads a document the caller's
// thread owns. The codec keeps no state between calls.
class RichTextCodec
{
public:
    virtual ~RichTextCodec() = default;

    // None when the data is not RTF, which then opens as plain text. Reading stops, marked cut,
    // past the pieces given.
    virtual std::optional<RichText::Document> read(const QByteArray &data,
                                                   qsizetype maxPieces = RichText::maxPieces) const = 0;
    virtual QByteArray write(const RichText::Document &document) const = 0;
    virtual RichText::Document toRichText(const QTextDocument &document) const = 0;
    virtual void fill(QTextDocument &document, const RichText::Document &text) const = 0;
    // What rich text without a font of its own is in, and new rich documents type in.
    virtual QFont defaultFont() const = 0;
};
