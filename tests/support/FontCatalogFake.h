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
