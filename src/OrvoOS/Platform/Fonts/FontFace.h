#pragma once

#include <QString>

// A font as the font database names it: a family and one face of it ("Regular", "Bold Italic").
struct FontFace
{
    QString family;
    QString face;

    bool operator==(const FontFace &) const = default;
};
