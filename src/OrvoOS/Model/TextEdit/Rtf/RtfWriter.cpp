/*
 * Turns a document into RTF text in two passes. The first numbers the fonts and colours of all
 * runs, because both tables stand in the header, ahead of the text that refers to them by index.
 * The second writes paragraphs and runs, giving only the character formats that differ from the
 * last ones written. That record carries over from one paragraph to the next, so a Writer serves
 * one document and must emit runs in order.
 */
#include "Model/TextEdit/Rtf/RtfWriter.h"

#include "Model/TextEdit/Rtf/RtfReader.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using namespace RichText;

namespace {

// What RtfReader starts a document with, so that the first run writes only what differs.
struct WrittenState
{
    // Matches the \deff0 in the header.
    int font = 0;
    // 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int color = 0;
    int background = 0;
    // Colour table index of the unblended highlight, or -1 when the highlight is opaque or absent.
    int exactHighlight = -1;
    int exactAlpha = 255;
};

QString fontName(const RunFormat &format)
{
    return format.postScriptName.isEmpty() ? format.family : format.postScriptName;
}

// Packs the channels as 0xRRGGBB and leaves alpha out, so colours that differ only in alpha share
// one table entry.
int rgbKey(const Rgba &color)
{
    return (color.red << 16) | (color.green << 8) | color.blue;
}

// A translucent highlight as it looks over white paper.
Rgba overWhite(const Rgba &color)
{
    // Red 255, 0, 0 at alpha 128 becomes 255, 127, 127.
    const double alpha = color.alpha / 255.0;
    const auto blend = [alpha](int channel) { return int(std::lround(channel * alpha + 255 * (1 - alpha))); };
    return Rgba{blend(color.red), blend(color.green), blend(color.blue), 255};
}

// A point is 20 twips, so 72 points give 1440. Tab stops pass 0 as the low bound, while indents
// may be negative.
int twips(double points, int low)
{
    return std::clamp(int(std::lround(points * 20)), low, RtfReader::maxTwips);
}

class Writer
{
public:
    QByteArray write(const Document &document);

private:
    void collectTables(const Document &document);
    int colorIndex(const Rgba &color);
    void word(const char *name);
    void word(const char *name, int parameter);
    void text(const QString &text, bool inFontTable);
    void paragraph(const Paragraph &paragraph);
    void run(const Run &run);

    QByteArray m_out;
    // Set while the output ends in a control word. Literal text must then start with a space, or
    // its letters and digits would be read as part of the word.
    bool m_needsDelimiter = false;
    QHash<QString, int> m_fontIndex;
    QStringList m_fonts;
    // Maps an rgbKey to the table index, which is one more than the position in m_colors.
    QHash<int, int> m_colorIndex;
    QList<Rgba> m_colors;
    WrittenState m_state;
};

// Adds the colour on first sight. Once the header is out, it must only find colours that
// collectTables registered, since a new index would have no table entry.
int Writer::colorIndex(const Rgba &color)
{
    const int key = rgbKey(color);
    const auto found = m_colorIndex.constFind(key);
    if (found != m_colorIndex.constEnd())
        return *found;
    m_colors.append(color);
    // Index 0 is the empty, automatic entry.
    const int index = int(m_colors.size());
    m_colorIndex.insert(key, index);
    return index;
}

void Writer::collectTables(const Document &document)
{
    for (const Paragraph &paragraph : document.paragraphs) {
        for (const Run &run : paragraph.runs) {
            const QString name = fontName(run.format);
            // Numbers follow first appearance, so the document's first run has font 0 and needs no
            // \f.
            if (!m_fontIndex.contains(name)) {
                m_fontIndex.insert(name, int(m_fonts.size()));
                m_fonts.append(name);
            }
            if (run.format.color)
                colorIndex(*run.format.color);
            if (const std::optional<Rgba> &highlight = run.format.highlight) {
                // A translucent highlight needs two entries, the blended tint for \cb and the
                // exact colour for the group beside it.
                if (highlight->alpha < 255)
                    colorIndex(overWhite(*highlight));
                colorIndex(*highlight);
            }
        }
    }
}

void Writer::word(const char *name)
{
    m_out += '\\';
    m_out += name;
    m_needsDelimiter = true;
}

void Writer::word(const char *name, int parameter)
{
    word(name);
    m_out += QByteArray::number(parameter);
}

// Text as 7-bit RTF: ASCII as itself with \ { } escaped, everything else as \uN with "?" for
// readers without Unicode. A font name escapes its ";" too, which would end the entry.
void Writer::text(const QString &text, bool inFontTable)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\t') {
            word("tab");
        } else if (unit == u'\n' || unit == u'\r' || unit == 0x2028 || unit == 0x2029) {
            word("line");
        } else if (unit < 0x20) {
            continue;
        } else if (unit < 0x80) {
            if (m_needsDelimiter)
                m_out += ' ';
            m_needsDelimiter = false;
            if (unit == u'\\' || unit == u'{' || unit == u'}')
                m_out += '\\';
            // The hex form of the semicolon takes exactly two digits, so no delimiter has to
            // follow.
            if (inFontTable && unit == u';')
                m_out += "\\'3b";
            else
                m_out += char(unit);
        } else {
            // The parameter is a signed 16-bit number, so units above 0x7FFF go negative: the
            // surrogates of U+1F600 become -10179 and -8704. The "?" also ends the number, so no
            // space is needed.
            word("u", unit > 0x7FFF ? int(unit) - 0x10000 : int(unit));
            m_out += '?';
            m_needsDelimiter = false;
        }
    }
}

void Writer::paragraph(const Paragraph &paragraph)
{
    // Resets paragraph formats only, which is why zero indents and left alignment can go unwritten
    // and m_state stays valid.
    word("pard");
    for (const double stop : paragraph.tabStops)
        word("tx", twips(stop, 0));
    if (const int left = twips(paragraph.leftIndent, -RtfReader::maxTwips))
        word("li", left);
    if (const int right = twips(paragraph.rightIndent, -RtfReader::maxTwips))
        word("ri", right);
    if (const int first = twips(paragraph.firstLineIndent, -RtfReader::maxTwips))
        word("fi", first);
    switch (paragraph.alignment) {
    case Alignment::Left: break;
    case Alignment::Center: word("qc"); break;
    case Alignment::Right: word("qr"); break;
    case Alignment::Justified: word("qj"); break;
    }
    // 240 is single spacing and is left out; 1.5 lines give 360.
    const int spacing = std::clamp(int(std::lround(paragraph.lineSpacing * 240)), 0, RtfReader::maxTwips);
    if (spacing > 0 && spacing != 240) {
        word("sl", spacing);
        word("slmult", 1);
    }
    for (const Run &run : paragraph.runs)
        this->run(run);
    word("par");
    m_out += '\n';
    // The line feed already ends \par, and readers do not take it as text.
    m_needsDelimiter = false;
}

void Writer::run(const Run &run)
{
    // Returns before any format is written, so m_state still describes the output.
    if (run.text.isEmpty())
        return;
    const RunFormat &format = run.format;
    const int font = m_fontIndex.value(fontName(format));
    if (font != m_state.font)
        word("f", m_state.font = font);
    // 11.25 points round to 23 half points.
    const int halfPoints = std::clamp(int(std::lround(format.pointSize * 2)), 1, RtfReader::maxHalfPoints);
    if (halfPoints != m_state.halfPoints)
        word("fs", m_state.halfPoints = halfPoints);
    const auto toggle = [this](const char *name, bool on, bool &written) {
        if (on != written) {
            on ? word(name) : word(name, 0);
            written = on;
        }
    };
    toggle("b", format.bold, m_state.bold);
    toggle("i", format.italic, m_state.italic);
    if (format.underline != m_state.underline) {
        word(format.underline ? "ul" : "ulnone");
        m_state.underline = format.underline;
    }
    toggle("strike", format.strike, m_state.strike);
    const int color = format.color ? colorIndex(*format.color) : 0;
    if (color != m_state.color)
        word("cf", m_state.color = color);

    int background = 0;
    int exact = -1;
    int alpha = 255;
    if (const std::optional<Rgba> &highlight = format.highlight) {
        background = colorIndex(highlight->alpha < 255 ? overWhite(*highlight) : *highlight);
        if (highlight->alpha < 255) {
            exact = colorIndex(*highlight);
            alpha = highlight->alpha;
        }
    }
    // All three values are compared because the tint alone can hide a change: white at alpha 100
    // and at alpha 200 have the same blended and exact entries and differ only in alpha.
    if (background != m_state.background || exact != m_state.exactHighlight || alpha != m_state.exactAlpha) {
        word("cb", background);
        if (exact >= 0) {
            m_out += "{\\*\\orvocb" + QByteArray::number(exact) + "\\orvocbalpha" + QByteArray::number(alpha) + '}';
            // The closing brace ends the last number, so text may follow directly.
            m_needsDelimiter = false;
        }
        m_state.background = background;
        m_state.exactHighlight = exact;
        m_state.exactAlpha = alpha;
    }
    text(run.text, false);
}

QByteArray Writer::write(const Document &document)
{
    collectTables(document);
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 ";
        m_needsDelimiter = false;
        text(m_fonts.at(i), true);
        m_out += ";}";
    }
    // The lone semicolon is the automatic colour, entry 0, which shifts the listed colours to
    // start at 1.
    m_out += "}\n{\\colortbl;";
    for (const Rgba &color : std::as_const(m_colors))
        m_out += "\\red" + QByteArray::number(color.red) + "\\green" + QByteArray::number(color.green) + "\\blue"
            + QByteArray::number(color.blue) + ';';
    m_out += "}\n";
    m_needsDelimiter = false;
    for (const Paragraph &paragraph : document.paragraphs)
        this->paragraph(paragraph);
    m_out += '}';
    return m_out;
}

} // namespace

QByteArray RtfWriter::write(const Document &document)
{
    // A fresh Writer for each call starts with empty tables and the default state.
    return Writer().write(document);
}
