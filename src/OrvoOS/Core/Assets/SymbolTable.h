#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

// Maps each system symbol name the interface uses to a drawing of the bundled icon set (Phosphor,
// in the bundle's "Symbols" folder): one drawing in several forms. A name with a "fill" part takes
// the filled form; any other name takes an outline form whose stroke follows the weight asked for,
// from thin to black. Unknown names map to nothing.
//
// Drawings lie on a grid of 256 units whose middle 208 units are a symbol's size: a symbol of
// size s is drawn on a square of about s × 256 / 208 (gridPixels), so round shapes fill the size
// and the rest keep the set's own optical proportions.
namespace SymbolTable {

// The grid's side for a symbol whose size is `pixels`.
int gridPixels(int pixels);

// Every name the table knows.
QStringList names();
// The SVG of the name's drawing in its regular outline or its filled form; an empty string for an
// unknown name or a missing file.
QString filePath(const QString &name);

// The symbol of size `pixels` drawn into a square of gridPixels(pixels), in `colour` (its alpha
// kept), at a weight of QFont::Weight. A filled symbol given a valid `second` colour is drawn in
// two: its body in `second`, what is cut out of the body (the mark) in `colour`. Null for an
// unknown name. Results are cached.
QImage render(const QString &name, int pixels, const QColor &colour, int weight = QFont::Normal,
              const QColor &second = QColor());

} // namespace SymbolTable
