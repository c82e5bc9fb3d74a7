#pragma once

#include "Platform/Fonts/FontCatalog.h"

#include <QList>

// A font catalog of the fonts a test lists: each a family, a face and its PostScript name.
class FontCatalogFake final : public FontCatalog
{
public:
    struct Font
    {
        QString family;
        QString face;
        QString postScriptName;
    };

    explicit FontCatalogFake(QList<Font> fonts)
        : m_fonts(std::move(fonts))
    {
    }

    // What the rich-text tests take as installed: two faces of Noto Sans, two of Inter, and a CJK
    // face for the double-byte code pages.
    static const FontCatalogFake &installed()
    {
        static const FontCatalogFake catalog({
            {QStringLiteral("Noto Sans"), QStringLiteral("Regular"), QStringLiteral("NotoSans-Regular")},
            {QStringLiteral("Noto Sans"), QStringLiteral("Bold"), QStringLiteral("NotoSans-Bold")},
            {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Regular"), QStringLiteral("NotoSansCJKjp-Regular")},
            {QStringLiteral("Inter"), QStringLiteral("Italic"), QStringLiteral("Inter-Italic")},
            {QStringLiteral("Inter"), QStringLiteral("Semi Bold Italic"), QStringLiteral("Inter-SemiBoldItalic")},
        });
        return catalog;
    }

    QStringList families() const override
    {
        QStringList out;
        for (const Font &font : m_fonts) {
            if (!out.contains(font.family))
                out.append(font.family);
        }
        return out;
    }
    QStringList faces(const QString &family) const override
    {
        QStringList out;
        for (const Font &font : m_fonts) {
            if (font.family == family)
                out.append(font.face);
        }
        return out;
    }
    QString postScriptName(const FontFace &face) const override
    {
        for (const Font &font : m_fonts) {
            if (font.family == face.family && font.face == face.face)
                return font.postScriptName;
        }
        return {};
    }
    std::optional<FontFace> fontOfPostScriptName(const QString &postScriptName) const override
    {
        for (const Font &font : m_fonts) {
            if (font.postScriptName == postScriptName)
                return FontFace{font.family, font.face};
        }
        return std::nullopt;
    }

private:
    QList<Font> m_fonts;
};
