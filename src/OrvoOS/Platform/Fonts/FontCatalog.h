#pragma once

#include "Platform/Fonts/FontFace.h"

#include <QFont>
#include <QStringList>

#include <optional>

// The installed fonts as the Text Editor names them: families, the faces of each, and the
// PostScript names RTF files carry. Every operation may be called from any thread.
class FontCatalog
{
public:
    virtual ~FontCatalog() = default;

    virtual QStringList families() const = 0;
    // The faces of a family in the font database's order; empty for a family not installed.
    virtual QStringList faces(const QString &family) const = 0;
    // Empty when no installed font is that face of that family.
    virtual QString postScriptName(const FontFace &font) const = 0;
    // None when no installed font has that PostScript name.
    virtual std::optional<FontFace> fontOfPostScriptName(const QString &postScriptName) const = 0;

    // What rich text without a font is in: Helvetica at 10 points where it is installed, else the
    // system font at 12 points, named by the installed family it is drawn in.
    QFont defaultFont() const;
};
