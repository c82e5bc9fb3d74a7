/*
 * Ties the codec interface to the reader, the writer and the QTextDocument conversions, adding the
 * font catalog and the pixels per point they need. Bytes pass through read() and then fill() to
 * reach an editor's document; the way back is toRichText() and then write().
 */
#include "Model/TextEdit/RtfCodec.h"

#include "Model/TextEdit/RichTextDocument.h"
#include "Model/TextEdit/Rtf/RtfReader.h"
#include "Model/TextEdit/Rtf/RtfWriter.h"
#include "Platform/Fonts/FontCatalog.h"

RtfCodec::RtfCodec(const FontCatalog &fonts)
    : m_fonts(fonts)
    , m_pixelsPerPoint(RichTextDocument::pixelsPerPoint())
    , m_defaultFont(fonts.defaultFont())
{
}

std::optional<RichText::Document> RtfCodec::read(const QByteArray &data, qsizetype maxPieces) const
{
    const FontCatalog &fonts = m_fonts;
    // The file names fonts by PostScript name, so the reader gets a lookup into the catalog rather
    // than the catalog itself.
    return RtfReader::read(
        data, [&fonts](const QString &postScriptName) { return fonts.fontOfPostScriptName(postScriptName); },
        maxPieces);
}

QByteArray RtfCodec::write(const RichText::Document &document) const
{
    return RtfWriter::write(document);
}

RichText::Document RtfCodec::toRichText(const QTextDocument &document) const
{
    return RichTextDocument::extract(document, m_fonts, m_pixelsPerPoint);
}

void RtfCodec::fill(QTextDocument &document, const RichText::Document &text) const
{
    RichTextDocument::build(document, text, m_pixelsPerPoint);
}
