#pragma once

#include <QList>
#include <QString>

#include <optional>

// Rich text as runs and paragraphs, free of any GUI type, so the RTF reader and writer (and their
// fuzz targets) need only QtCore. A thin layer turns it into a QTextDocument and back.
namespace RichText {

// An sRGB colour with alpha, each channel 0…255.
struct Rgba
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;

    bool operator==(const Rgba &) const = default;
};

struct RunFormat
{
    // The family as the font database names it, and the face within it ("Regular", "Bold Italic").
    // An empty family is the document's default font; an empty face leaves the face to bold and
    // italic.
    QString family;
    QString face;
    // The font's PostScript name when known; the writer prefers it in the font table.
    QString postScriptName;
    // Points, kept to half a point.
    double pointSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Unset means the text's automatic colour and no highlight.
    std::optional<Rgba> color;
    std::optional<Rgba> highlight;

    bool operator==(const RunFormat &) const = default;
};

struct Run
{
    QString text;
    RunFormat format;

    bool operator==(const Run &) const = default;
};

enum class Alignment { Left, Center, Right, Justified };

struct Paragraph
{
    Alignment alignment = Alignment::Left;
    // Points.
    double leftIndent = 0;
    double rightIndent = 0;
    double firstLineIndent = 0;
    QList<double> tabStops;
    // Line-height multiple; 1 is single spacing.
    double lineSpacing = 1;
    // Line breaks inside a paragraph are U+2028 in a run's text.
    QList<Run> runs;

    bool operator==(const Paragraph &) const = default;
};

// Paragraphs and runs a document may hold together: each costs memory far beyond its characters,
// so a file within the size cap could still hold more than the memory can.
inline constexpr qsizetype maxPieces = 1'000'000;

struct Document
{
    QList<Paragraph> paragraphs;
    // Reading stopped at maxPieces: the rest of the file is not here.
    bool cut = false;

    bool operator==(const Document &) const = default;
};

} // namespace RichText

// Every member moves by its bytes, so long documents grow their lists by moving memory.
Q_DECLARE_TYPEINFO(RichText::Run, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(RichText::Paragraph, Q_RELOCATABLE_TYPE);
