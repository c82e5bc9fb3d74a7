#pragma once

#include "Model/TextEdit/Rtf/RichText.h"
#include "Platform/Fonts/FontFace.h"

#include <QByteArray>

#include <functional>
#include <optional>

// Reads the subset of RTF the Text Editor keeps: character formats (font, size, bold, italic,
// underline, strike, colour, highlight) and paragraph formats (alignment, indents, tab stops, line
// spacing as a multiple). A table reads as text, a paragraph a row with tabs between its cells.
// Pictures, objects, headers, footers, style sheets and every ignorable destination are skipped;
// unknown control words are ignored. QtCore and ICU only, safe on any thread, and bounded for
// hostile input: time and memory grow linearly with the data.
namespace RtfReader {

// The family and face of a font given by its PostScript name, or none when no installed font has
// that name. Called on the reading thread.
using FamilyLookup = std::function<std::optional<FontFace>(const QString &postScriptName)>;

// Groups deeper than this share the state of the deepest kept one.
inline constexpr int maxGroupDepth = 512;
// Entries beyond these are ignored.
inline constexpr int maxFonts = 4096;
inline constexpr int maxColors = 4096;
inline constexpr int maxTabStops = 64;
// Sizes are clamped to 0.5 … 1638 points; indents, tab stops and \sl to ±22 inches.
inline constexpr int maxHalfPoints = 3276;
inline constexpr int maxTwips = 31680;

// None when the data does not begin with "{\rtf". A truncated document keeps what was read; one
// past maxPieces keeps what came before it and is marked cut.
std::optional<RichText::Document> read(const QByteArray &data, const FamilyLookup &lookup,
                                       qsizetype maxPieces = RichText::maxPieces);

} // namespace RtfReader
