#pragma once

#include "Model/TextEdit/RichTextCodec.h"

class FontCatalog;

// Rich documents as RTF files: our reader and writer, with fonts named as the host's catalog
// names them. The catalog outlives the codec.
class RtfCodec final : public RichTextCodec
{
public:
    explicit RtfCodec(const FontCatalog &fonts);

    std::optional<RichText::Document> read(const QByteArray &data,
                                           qsizetype maxPieces = RichText::maxPieces) const override;
    QByteArray write(const RichText::Document &document) const override;
    RichText::Document toRichText(const QTextDocument &document) const override;
    void fill(QTextDocument &document, const RichText::Document &text) const override;
    QFont defaultFont() const override { return m_defaultFont; }

private:
    const FontCatalog &m_fonts;
    // Taken once on the main thread, where the screen can be asked; workers use it as it is.
    const double m_pixelsPerPoint;
    const QFont m_defaultFont;
};
