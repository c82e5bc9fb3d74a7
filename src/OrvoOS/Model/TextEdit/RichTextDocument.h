#pragma once

#include "Model/TextEdit/Rtf/RichText.h"

class FontCatalog;
class QTextDocument;

// Rich text to the QTextDocument the editor shows, and back. Indents and tab stops are points in
// rich text and pixels in the document, converted with the same scale the document's fonts are
// drawn at (pixelsPerPoint()).
namespace RichTextDocument {

// The screen's logical dots per inch over 72; 96/72 without a screen.
double pixelsPerPoint();

// Replaces the document's text. A run without a family is in the document's default font, and a
// face, when given, is the one drawn (bold and italic are kept beside it). The filling is not
// undoable: it is where a document's history starts.
void build(QTextDocument &target, const RichText::Document &rich, double pixelsPerPoint);

// Every block as a paragraph and every fragment as a run, adjacent runs of one format joined.
// Objects (U+FFFC) are dropped; text in no family of its own is in the document's default font.
RichText::Document extract(const QTextDocument &source, const FontCatalog &fonts, double pixelsPerPoint);

} // namespace RichTextDocument
