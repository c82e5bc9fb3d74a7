#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

// Maps each system symbol name the interface uses to a picture: an icon of the freedesktop
// symbolic theme (Adwaita), or one of our own SVGs in the bundle's "Symbols" folder where the theme
// has no good match. Unknown names map to nothing.
namespace SymbolTable {

// Every name the table knows.
QStringList names();
// The SVG file for a name, or an empty string for an unknown name or a missing theme file.
QString filePath(const QString &name);
// The symbol drawn into a square of `pixels`, every opaque pixel in `colour` (its alpha kept);
// null for an unknown name. Results are cached per name, size and colour.
QImage render(const QString &name, int pixels, const QColor &colour);

} // namespace SymbolTable
