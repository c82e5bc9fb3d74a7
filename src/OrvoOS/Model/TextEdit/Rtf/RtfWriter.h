#pragma once

#include "Model/TextEdit/Rtf/RichText.h"

#include <QByteArray>

// Writes a document as RTF that RtfReader reads back to the same document, and that other readers
// understand: code page 1252 with every other character as \uN, a font table of PostScript names
// (the family where a run has none), a colour table, and per paragraph its alignment, indents,
// tab stops and line spacing. What RTF cannot hold is rounded or carried beside it:
// - sizes to half points, indents and tab stops to twips, line spacing to 1/240;
// - a translucent highlight is written blended over white, so other readers show the tint a
//   reader sees on paper, and an ignorable {\*\orvocbN\orvocbalphaA} group names the exact colour
//   and its alpha for ours;
// - a text colour's alpha is dropped;
// - line feeds, carriage returns and U+2029 inside a run become line breaks; other control
//   characters but tab are dropped.
namespace RtfWriter {

QByteArray write(const RichText::Document &document);

} // namespace RtfWriter
