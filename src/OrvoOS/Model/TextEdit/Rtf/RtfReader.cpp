/*
 * Reads RTF in a single pass over the bytes and builds a Document of paragraphs and runs. parse()
 * sends braces, control words, control symbols and plain bytes to their handlers, which change the
 * current group state or add text. Text bytes wait in a decoder until something could change their
 * code page or format; they then move to the open run, from there to the open paragraph, and at a
 * paragraph's end to the document. Opening a group saves the state and closing it restores it, so
 * pending text must be flushed before either. Font and colour tables are collected on the way and
 * looked up when a run is closed.
 */
#include "Model/TextEdit/Rtf/RtfReader.h"

#include "Model/TextEdit/Rtf/CodePageDecoder.h"

#include <QHash>

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

using namespace RichText;

namespace {

// What a control word means to the reader. Several spellings can share a value, as the underline
// styles do, since a run records just whether it is underlined.
enum class Word {
    Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont,
    FontTable, ColorTable, Skipped,
    Font, Charset, FontCodePage, FontSize,
    Bold, Italic, Underline, UnderlineNone, Strike, Color, Background, Plain,
    ParagraphDefault, Paragraph, Line, Tab, Cell, Row, AlignLeft, AlignCenter, AlignRight, AlignJustified,
    LeftIndent, RightIndent, FirstIndent, TabStop, LineSpacing, LineSpacingMultiple,
    EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote,
    Unicode, UnicodeSkip, Binary, Red, Green, Blue, ExactHighlight, ExactHighlightAlpha,
};

// The keys are views of string literals, which live as long as the program, and the table is built
// on the first call. Names match exactly, case included.
const std::unordered_map<std::string_view, Word> &words()
{
    static const std::unordered_map<std::string_view, Word> table = {
        {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca},
        {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont},
        {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable},
        {"stylesheet", Word::Skipped}, {"info", Word::Skipped}, {"expandedcolortbl", Word::Skipped},
        {"listtable", Word::Skipped}, {"pict", Word::Skipped}, {"object", Word::Skipped},
        {"header", Word::Skipped}, {"headerl", Word::Skipped}, {"headerr", Word::Skipped},
        {"headerf", Word::Skipped}, {"footer", Word::Skipped}, {"footerl", Word::Skipped},
        {"footerr", Word::Skipped}, {"footerf", Word::Skipped}, {"fldinst", Word::Skipped},
        {"f", Word::Font}, {"fcharset", Word::Charset}, {"cpg", Word::FontCodePage}, {"fs", Word::FontSize},
        {"b", Word::Bold}, {"i", Word::Italic},
        {"ul", Word::Underline}, {"uld", Word::Underline}, {"uldash", Word::Underline},
        {"uldashd", Word::Underline}, {"uldashdd", Word::Underline}, {"uldb", Word::Underline},
        {"ulhwave", Word::Underline}, {"ulldash", Word::Underline}, {"ulth", Word::Underline},
        {"ulthd", Word::Underline}, {"ulthdash", Word::Underline}, {"ulthdashd", Word::Underline},
        {"ulthdashdd", Word::Underline}, {"ulthldash", Word::Underline}, {"ululdbwave", Word::Underline},
        {"ulw", Word::Underline}, {"ulwave", Word::Underline}, {"ulnone", Word::UnderlineNone},
        {"strike", Word::Strike}, {"striked", Word::Strike},
        {"cf", Word::Color}, {"cb", Word::Background}, {"highlight", Word::Background}, {"plain", Word::Plain},
        {"pard", Word::ParagraphDefault}, {"par", Word::Paragraph}, {"line", Word::Line}, {"tab", Word::Tab},
        {"cell", Word::Cell}, {"nestcell", Word::Cell}, {"row", Word::Row},
        {"ql", Word::AlignLeft}, {"qc", Word::AlignCenter}, {"qr", Word::AlignRight}, {"qj", Word::AlignJustified},
        {"li", Word::LeftIndent}, {"ri", Word::RightIndent}, {"fi", Word::FirstIndent}, {"tx", Word::TabStop},
        {"sl", Word::LineSpacing}, {"slmult", Word::LineSpacingMultiple},
        {"emdash", Word::EmDash}, {"endash", Word::EnDash}, {"bullet", Word::Bullet},
        {"lquote", Word::LeftQuote}, {"rquote", Word::RightQuote},
        {"ldblquote", Word::LeftDoubleQuote}, {"rdblquote", Word::RightDoubleQuote},
        {"u", Word::Unicode}, {"uc", Word::UnicodeSkip}, {"bin", Word::Binary},
        {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
        {"orvocb", Word::ExactHighlight}, {"orvocbalpha", Word::ExactHighlightAlpha},
    };
    return table;
}

// Where text goes in the current group. It is part of the group state, so leaving a table's group
// returns to the destination outside it.
enum class Destination { Body, FontTable, ColorTable, ExactHighlight };

struct CharState
{
    // -1 is the document's default font.
    int font = -1;
    // Sizes are held in the half points that \fs uses: 24 is 12 points.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Colour table indices; none is automatic, until a \cf or \cb names one.
    int color = -1;
    int background = -1;
    // Our own group's unblended highlight and its alpha, which win over the background.
    int exactHighlight = -1;
    int exactAlpha = 255;

    bool operator==(const CharState &) const = default;
};

// Indents and tab stops are in twips, twentieths of a point, until endParagraph() divides them. A
// lineSpacing of 0 means none was given.
struct ParagraphState
{
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    QList<int> tabStops;
    int lineSpacing = 0;
    bool lineSpacingMultiple = false;
};

struct GroupState
{
    CharState chars;
    ParagraphState paragraph;
    int unicodeSkip = 1;
    Destination destination = Destination::Body;
};

struct Font
{
    FontFace face;
    QString postScriptName;
    // 0 reads in the document's code page.
    int codePage = 0;
};

// The name is a view into the input, so a Control must not outlive the bytes being parsed.
struct Control
{
    std::string_view name;
    std::optional<int> parameter;
};

// Bounds a length from the input on both sides, so a huge parameter cannot make an indent of that
// size.
int clampTwips(int value)
{
    return std::clamp(value, -RtfReader::maxTwips, RtfReader::maxTwips);
}

// Unpaired surrogates (a \u of half a pair) become U+FFFD, so every run is valid UTF-16.
void repairSurrogates(QString &text)
{
    // A valid pair is stepped over as a unit, so its low half is not then seen as a stray.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

class Parser
{
public:
    Parser(const QByteArray &data, const RtfReader::FamilyLookup &lookup, qsizetype maxPieces)
        : m_data(data.constData())
        , m_end(data.constData() + data.size())
        , m_lookup(lookup)
        , m_maxPieces(maxPieces)
    {
    }

    Document parse();

private:
    void openGroup();
    void closeGroup();
    void skipGroup();
    Control readControl();
    void skipBinary(const std::optional<int> &count);
    void control(const Control &control);
    void symbol(char c);
    void textByte(char byte);
    void flushBytes();
    void appendText(const QString &text);
    void appendChar(char16_t c) { flushBytes(); appendText(QString(QChar(c))); }
    void closeRun();
    // Counts a run or paragraph about to be kept; false past the bound, which ends the reading.
    bool countPiece();
    void endParagraph();
    void finishDocument();
    void finishFontEntry();
    int codePage() const;
    const Font *font(const CharState &chars) const;
    RunFormat resolve(const CharState &chars) const;
    std::optional<Rgba> color(int index) const;

    const char *m_data;
    const char *m_end;
    const RtfReader::FamilyLookup &m_lookup;
    const qsizetype m_maxPieces;

    // m_depth counts each open group, while m_stack holds saved states up to the depth limit.
    // m_overflow is the difference between them, the open groups that have no saved state.
    GroupState m_state;
    std::vector<GroupState> m_stack;
    int m_depth = 0;
    int m_overflow = 0;
    bool m_done = false;
    // Set by \* and used up by the next control word or text byte; it marks a destination to be
    // passed over when it is not understood.
    bool m_ignorable = false;
    int m_skipChars = 0;

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    QList<std::optional<Rgba>> m_colors;

    // The font table entry being read; an index below 0 means none is open. The depth is where its
    // \f stood, which tells closeGroup() whether the closing brace ends the entry.
    int m_entryIndex = -1;
    int m_entryDepth = 0;
    int m_entryCharset = 0;
    int m_entryCodePage = 0;
    QString m_entryName;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorGiven = false;

    CodePageDecoder m_bytes;
    Document m_document;
    Paragraph m_paragraph;
    // Text of the open run and the character state it was written in. The state can lag behind
    // m_state.chars, because a change of format matters only once text follows it.
    QString m_runText;
    CharState m_runChars;
    qsizetype m_pieces = 0;
    // Cells ended in this row and not yet followed by text: a row's last cells add no tabs.
    int m_endedCells = 0;
};

Document Parser::parse()
{
    // m_done ends the loop at the brace that closes the outermost group, so bytes after it are not
    // read, and also when the piece limit is passed.
    while (m_data < m_end && !m_done) {
        const char c = *m_data++;
        switch (c) {
        case '{':
            openGroup();
            break;
        case '}':
            closeGroup();
            break;
        case '\\': {
            if (m_data == m_end)
                break;
            const char next = *m_data;
            if (std::isalpha(static_cast<unsigned char>(next))) {
                const Control word = readControl();
                // A control word among the characters to skip counts as one of them and has no
                // effect.
                if (m_skipChars > 0) {
                    --m_skipChars;
                    // \bin's data belongs to the character it skips.
                    if (word.name == "bin")
                        skipBinary(word.parameter);
                } else {
                    control(word);
                }
            } else {
                ++m_data;
                symbol(next);
            }
            break;
        }
        case '\r':
        // Bare line ends in the file are layout of the RTF source, not text.
        case '\n':
            break;
        default:
            textByte(c);
        }
    }
    finishDocument();
    // A member is not moved by a plain return, so the explicit move avoids copying the list.
    return std::move(m_document);
}

// Text after the last \par is a paragraph of its own; nothing after it is none.
void Parser::finishDocument()
{
    flushBytes();
    closeRun();
    if (!m_paragraph.runs.isEmpty())
        endParagraph();
}

void Parser::openGroup()
{
    // Text gathered so far belongs to the outer group, so it is decoded with that group's font.
    flushBytes();
    m_skipChars = 0;
    m_ignorable = false;
    // Past the limit a group saves nothing and shares the state around it. This keeps memory
    // bounded however deep the braces go.
    if (m_depth < RtfReader::maxGroupDepth)
        m_stack.push_back(m_state);
    else
        ++m_overflow;
    ++m_depth;
}

void Parser::closeGroup()
{
    flushBytes();
    m_skipChars = 0;
    m_ignorable = false;
    // The innermost groups close first, so the unsaved ones are used up before the stack is
    // popped.
    if (m_overflow > 0) {
        --m_overflow;
        --m_depth;
        return;
    }
    // An entry ends with its group when no ";" ended it before.
    if (m_entryIndex >= 0 && m_depth <= m_entryDepth)
        finishFontEntry();
    // The last paragraph takes the format in force at the document's end, not the outer state.
    if (m_depth == 1)
        finishDocument();
    // The closing state is kept aside because a highlight group has a result to hand outwards
    // after its own state is gone.
    const GroupState closed = std::move(m_state);
    m_state = std::move(m_stack.back());
    m_stack.pop_back();
    --m_depth;
    // Everything else set in a group ends with it, but the highlight has to reach the text after
    // the group, so it is copied to the enclosing body state. In "{\*\orvocb3\orvocbalpha128}" the
    // index 3 and alpha 128 take effect after the brace.
    if (closed.destination == Destination::ExactHighlight && m_state.destination == Destination::Body) {
        m_state.chars.exactHighlight = closed.chars.exactHighlight;
        m_state.chars.exactAlpha = closed.chars.exactAlpha;
    }
    if (m_depth == 0)
        m_done = true;
}

// Passes over the rest of the current group without reading it, then closes it; \bin's data may
// hold braces, so it is stepped over whole.
void Parser::skipGroup()
{
    flushBytes();
    // Nested braces are just counted here and save no state, so the single closeGroup() at the end
    // matches the one group that was really opened.
    int depth = 1;
    while (m_data < m_end) {
        const char c = *m_data++;
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) {
                closeGroup();
                return;
            }
        } else if (c == '\\' && m_data < m_end) {
            if (std::isalpha(static_cast<unsigned char>(*m_data))) {
                const Control word = readControl();
                if (word.name == "bin")
                    skipBinary(word.parameter);
            } else {
                // Steps over the escaped character, so \{ and \} do not disturb the count.
                ++m_data;
            }
        }
    }
}

// \bin's data: as many bytes as its parameter says, at most the rest of the file.
void Parser::skipBinary(const std::optional<int> &count)
{
    // A negative count moves nothing, and the 64-bit minimum keeps the pointer from passing the
    // end.
    if (count)
        m_data += std::min<qint64>(std::max(*count, 0), m_end - m_data);
}

// A control word: letters, an optional signed parameter, and one space that belongs to it. The
// parameter saturates, however many digits it has.
Control Parser::readControl()
{
    const char *start = m_data;
    while (m_data < m_end && std::isalpha(static_cast<unsigned char>(*m_data)))
        ++m_data;
    Control control{std::string_view(start, size_t(m_data - start)), std::nullopt};
    // A minus sign belongs to the word only when a digit follows; otherwise it is left to be read
    // as text.
    const bool negative = m_data + 1 < m_end && *m_data == '-' && std::isdigit(static_cast<unsigned char>(m_data[1]));
    if (negative)
        ++m_data;
    if (m_data < m_end && std::isdigit(static_cast<unsigned char>(*m_data))) {
        qint64 value = 0;
        while (m_data < m_end && std::isdigit(static_cast<unsigned char>(*m_data))) {
            // Capping at each digit keeps the product within 64 bits. As the cap is the largest
            // int, its negative fits an int too.
            value = std::min<qint64>(value * 10 + (*m_data - '0'), std::numeric_limits<int>::max());
            ++m_data;
        }
        control.parameter = int(negative ? -value : value);
    }
    if (m_data < m_end && *m_data == ' ')
        ++m_data;
    return control;
}

void Parser::symbol(char c)
{
    if (m_skipChars > 0) {
        --m_skipChars;
        // An escaped byte counts as one skipped character, so its hex digits go with it rather
        // than showing up as text.
        if (c == '\'')
            for (int i = 0; i < 2 && m_data < m_end && std::isxdigit(static_cast<unsigned char>(*m_data)); ++i)
                ++m_data;
        return;
    }
    switch (c) {
    case '*':
        m_ignorable = true;
        break;
    case '\\':
    case '{':
    case '}':
        textByte(c);
        break;
    case '\'': {
        // Two hex digits make a byte; anything else is no byte, and what follows reads as text.
        int value = 0;
        int digits = 0;
        while (digits < 2 && m_data < m_end && std::isxdigit(static_cast<unsigned char>(*m_data))) {
            const char d = *m_data++;
            // Setting bit 0x20 folds upper case to lower. For \'e9, e gives 14, then 14 * 16 + 9
            // is 233.
            value = value * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : (d | 0x20) - 'a' + 10);
            ++digits;
        }
        // The byte is gathered rather than decoded here, so the next \'hh can complete a
        // double-byte character.
        if (digits == 2 && m_state.destination != Destination::ColorTable)
            m_bytes.add(char(value));
        break;
    }
    case '~':
        appendChar(0x00A0);
        break;
    case '-':
        appendChar(0x00AD);
        break;
    case '_':
        appendChar(0x2011);
        break;
    case '\r':
    case '\n':
        // A backslash before a line end is another way to write \par.
        control({"par", std::nullopt});
        break;
    default:
        break;
    }
}

void Parser::textByte(char byte)
{
    // Text between \* and a control word cancels the mark.
    m_ignorable = false;
    if (m_skipChars > 0) {
        --m_skipChars;
        return;
    }
    switch (m_state.destination) {
    case Destination::Body:
        m_bytes.add(byte);
        break;
    case Destination::FontTable:
        if (byte == ';')
            finishFontEntry();
        else
            m_bytes.add(byte);
        break;
    case Destination::ColorTable:
        if (byte == ';') {
            // An entry with no components stays unset and means automatic.
            // ";\red255\green0\blue0;" makes entry 0 automatic and entry 1 red. Entries past the
            // limit are not stored, and color() then finds nothing for their indices.
            if (m_colors.size() < RtfReader::maxColors)
                m_colors.append(m_colorGiven ? std::optional(Rgba{m_red, m_green, m_blue, 255}) : std::nullopt);
            m_red = m_green = m_blue = 0;
            m_colorGiven = false;
        }
        break;
    case Destination::ExactHighlight:
        break;
    }
}

// In the font table, the entry's own code page comes before its charset, and the document's is the
// last resort. In the body, the current font decides and a font without a code page defers to the
// document.
int Parser::codePage() const
{
    if (m_state.destination == Destination::FontTable) {
        if (m_entryCodePage)
            return m_entryCodePage;
        if (const int fromCharset = CodePageDecoder::codePageOfCharset(m_entryCharset))
            return fromCharset;
        return m_documentCodePage;
    }
    const Font *font = this->font(m_state.chars);
    if (font && font->codePage)
        return font->codePage;
    return m_documentCodePage;
}

void Parser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Uses the code page in force now, which is why callers flush before they change the font,
    // group or destination.
    const QString text = m_bytes.take(codePage());
    if (m_state.destination == Destination::FontTable)
        m_entryName += text;
    else
        appendText(text);
}

void Parser::appendText(const QString &text)
{
    if (m_state.destination == Destination::FontTable) {
        m_entryName += text;
        return;
    }
    if (m_state.destination != Destination::Body)
        return;
    // The run is split when text arrives, not when the format changes, so "\b\b0" with nothing
    // between leaves the run whole.
    if (m_state.chars != m_runChars) {
        closeRun();
        m_runChars = m_state.chars;
    }
    // Ended cells turn into tabs once more text follows. For "a\cell b\cell\row", b puts one tab
    // before itself and the count left by the last cell is dropped at the row's end, giving "a",
    // tab, "b".
    if (m_endedCells > 0)
        m_runText += QString(std::exchange(m_endedCells, 0), u'\t');
    for (const QChar c : text) {
        // A paragraph separator inside a run would split the block when the text is put in a
        // QTextDocument, so it becomes a line break. Control characters other than the tab are
        // dropped.
        if (c == QChar::ParagraphSeparator)
            m_runText += QChar::LineSeparator;
        else if (c.unicode() >= 0x20 || c == u'\t')
            m_runText += c;
    }
}

void Parser::closeRun()
{
    if (m_runText.isEmpty())
        return;
    repairSurrogates(m_runText);
    RunFormat format = resolve(m_runChars);
    // Different states can resolve to one format, such as colour index -1 and an index whose entry
    // is automatic. Such text joins the previous run and costs no piece.
    if (!m_paragraph.runs.isEmpty() && m_paragraph.runs.last().format == format)
        m_paragraph.runs.last().text += m_runText;
    else if (countPiece())
        m_paragraph.runs.append(Run{m_runText, std::move(format)});
    m_runText.clear();
}

bool Parser::countPiece()
{
    if (m_document.cut)
        return false;
    // With a limit of 2, a run and its paragraph fit; the next run is the third piece, sets the
    // cut mark and stops the parse loop. From then on the answer is false, so later calls add
    // nothing.
    if (++m_pieces <= m_maxPieces)
        return true;
    m_document.cut = true;
    m_done = true;
    return false;
}

void Parser::endParagraph()
{
    flushBytes();
    // The last run goes in before the paragraph is stored. The paragraph format is read at its
    // end, so the values in force at \par apply to the whole of it.
    closeRun();
    m_endedCells = 0;
    const ParagraphState &state = m_state.paragraph;
    m_paragraph.alignment = state.alignment;
    // Twips to points: \li720 is 36 points. With \slmult1, \sl360 is 360 / 240, a spacing of 1.5.
    m_paragraph.leftIndent = state.leftIndent / 20.0;
    m_paragraph.rightIndent = state.rightIndent / 20.0;
    m_paragraph.firstLineIndent = state.firstIndent / 20.0;
    m_paragraph.tabStops.clear();
    for (const int stop : state.tabStops)
        m_paragraph.tabStops.append(stop / 20.0);
    // \sl alone is an exact or least height in twips, which a multiple cannot hold: single then.
    m_paragraph.lineSpacing = state.lineSpacingMultiple && state.lineSpacing > 0 ? state.lineSpacing / 240.0 : 1.0;
    if (countPiece())
        m_document.paragraphs.append(std::move(m_paragraph));
    // The old value was moved from, so the next paragraph starts from a fresh one.
    m_paragraph = Paragraph();
}

std::optional<Rgba> Parser::color(int index) const
{
    // An index outside the table, -1 included, means no colour.
    return index >= 0 && index < m_colors.size() ? m_colors.at(index) : std::nullopt;
}

// A font the table lacks is the default font.
const Font *Parser::font(const CharState &chars) const
{
    // Entry numbers are never negative, so the initial -1 misses and leads to the default font.
    // The pointer returned is into the table and holds until the table changes.
    auto found = m_fonts.constFind(chars.font);
    if (found == m_fonts.constEnd())
        found = m_fonts.constFind(m_defaultFont);
    return found == m_fonts.constEnd() ? nullptr : &*found;
}

RunFormat Parser::resolve(const CharState &chars) const
{
    RunFormat format;
    // With neither the font nor the default in the table, the family stays empty.
    if (const Font *font = this->font(chars)) {
        format.family = font->face.family;
        format.face = font->face.face;
        format.postScriptName = font->postScriptName;
    }
    format.pointSize = chars.halfPoints / 2.0;
    format.bold = chars.bold;
    format.italic = chars.italic;
    format.underline = chars.underline;
    format.strike = chars.strike;
    format.color = color(chars.color);
    // The exact highlight wins only if its index names a colour. The table has no alpha, so the
    // group's own is put in.
    if (const std::optional<Rgba> exact = color(chars.exactHighlight)) {
        format.highlight = exact;
        format.highlight->alpha = chars.exactAlpha;
    } else {
        format.highlight = color(chars.background);
    }
    return format;
}

// A font table entry names a PostScript name when one is installed by it; otherwise a family,
// or a PostScript name of a family not installed here ("Helvetica-Bold" reads as Helvetica).
void Parser::finishFontEntry()
{
    // The rest of the name must be decoded while the entry's charset is still set, as the reset
    // below would change the code page.
    flushBytes();
    // A full table still accepts a new definition of a number it holds, which replaces the old
    // one.
    if (m_entryIndex >= 0 && (m_fonts.size() < RtfReader::maxFonts || m_fonts.contains(m_entryIndex))) {
        Font font;
        const QString name = m_entryName.trimmed();
        std::optional<FontFace> installed;
        if (m_lookup && !name.isEmpty())
            installed = m_lookup(name);
        if (installed) {
            font.face = *installed;
            font.postScriptName = name;
        } else {
            const qsizetype dash = name.indexOf(u'-');
            // A hyphen in first place is kept as part of the name, since cutting there would leave
            // an empty family.
            font.face.family = dash > 0 ? name.left(dash).trimmed() : name;
        }
        font.codePage = m_entryCodePage ? m_entryCodePage : CodePageDecoder::codePageOfCharset(m_entryCharset);
        m_fonts.insert(m_entryIndex, font);
    }
    m_entryIndex = -1;
    m_entryCharset = 0;
    m_entryCodePage = 0;
    m_entryName.clear();
}

void Parser::control(const Control &control)
{
    // Taken and cleared together, so \* reaches no further than the word right after it.
    const bool ignorable = std::exchange(m_ignorable, false);
    const auto found = words().find(control.name);
    if (found == words().end()) {
        // An ignorable destination we do not know is passed over whole.
        if (ignorable)
            skipGroup();
        return;
    }
    const Word word = found->second;
    // A known word marked with \* is passed over as well; the highlight group is the exception and
    // is read.
    if (ignorable && word != Word::ExactHighlight) {
        skipGroup();
        return;
    }
    // Bytes before this word must be decoded and given their format before the word changes
    // either.
    flushBytes();
    const std::optional<int> &parameter = control.parameter;
    // A toggle without a parameter turns on: \b and \b1 are bold, \b0 is not.
    const bool on = parameter.value_or(1) != 0;
    CharState &chars = m_state.chars;
    ParagraphState &paragraph = m_state.paragraph;
    const Destination destination = m_state.destination;

    switch (word) {
    case Word::Skipped:
        skipGroup();
        return;
    case Word::FontTable:
        m_state.destination = Destination::FontTable;
        return;
    case Word::ColorTable:
        m_state.destination = Destination::ColorTable;
        return;
    case Word::ExactHighlight:
        if (ignorable)
            m_state.destination = Destination::ExactHighlight;
        // Reads the destination from m_state, not from the copy taken above, because the line
        // before may just have changed it.
        if (m_state.destination == Destination::ExactHighlight && parameter)
            chars.exactHighlight = *parameter;
        return;
    case Word::ExactHighlightAlpha:
        if (destination == Destination::ExactHighlight && parameter)
            chars.exactAlpha = std::clamp(*parameter, 0, 255);
        return;
    case Word::Binary:
        skipBinary(parameter);
        return;
    case Word::Unicode:
        if (parameter) {
            const int value = *parameter < 0 ? *parameter + 65536 : *parameter;
            appendText(QString(QChar(value >= 0 && value <= 0xFFFF ? char16_t(value) : char16_t(0xFFFD))));
            m_skipChars = m_state.unicodeSkip;
        }
        return;
    case Word::UnicodeSkip:
        if (parameter)
            m_state.unicodeSkip = std::max(*parameter, 0);
        return;
    default:
        break;
    }

    if (destination == Destination::FontTable) {
        if (word == Word::Font && parameter) {
            // A new \f also ends an entry that had no ";" of its own.
            if (m_entryIndex >= 0)
                finishFontEntry();
            m_entryIndex = std::max(*parameter, 0);
            m_entryDepth = m_depth;
        } else if (word == Word::Charset && parameter) {
            m_entryCharset = *parameter;
        } else if (word == Word::FontCodePage && parameter) {
            m_entryCodePage = *parameter;
        }
        return;
    }
    if (destination == Destination::ColorTable) {
        if ((word == Word::Red || word == Word::Green || word == Word::Blue) && parameter) {
            // Stored until the ";" that ends the entry, with each channel held to 0…255.
            const int value = std::clamp(*parameter, 0, 255);
            (word == Word::Red ? m_red : word == Word::Green ? m_green : m_blue) = value;
            m_colorGiven = true;
        }
        return;
    }
    if (destination != Destination::Body)
        return;

    switch (word) {
    case Word::Ansi: m_documentCodePage = 1252; break;
    case Word::Mac: m_documentCodePage = 10000; break;
    case Word::Pc: m_documentCodePage = 437; break;
    case Word::Pca: m_documentCodePage = 850; break;
    case Word::AnsiCodePage:
        if (parameter)
            m_documentCodePage = *parameter;
        break;
    case Word::DefaultFont:
        if (parameter)
            m_defaultFont = *parameter;
        break;
    case Word::Font:
        if (parameter)
            chars.font = *parameter;
        break;
    case Word::FontSize:
        // A size of 0 or less is ignored and the current one stays.
        if (parameter && *parameter > 0)
            chars.halfPoints = std::min(*parameter, RtfReader::maxHalfPoints);
        break;
    case Word::Bold: chars.bold = on; break;
    case Word::Italic: chars.italic = on; break;
    case Word::Underline: chars.underline = on; break;
    case Word::UnderlineNone: chars.underline = false; break;
    case Word::Strike: chars.strike = on; break;
    case Word::Color:
        if (parameter)
            chars.color = *parameter;
        break;
    case Word::Background:
        if (parameter) {
            // A new background cancels an exact highlight set earlier, so the highlight group has
            // to come after the \cb it refines.
            chars.background = *parameter;
            chars.exactHighlight = -1;
            chars.exactAlpha = 255;
        }
        break;
    // Returns to the default font at 12 points and also clears the colours and the exact
    // highlight.
    case Word::Plain: chars = CharState(); break;
    case Word::ParagraphDefault: paragraph = ParagraphState(); break;
    case Word::Paragraph: endParagraph(); break;
    case Word::Line: appendText(QString(QChar::LineSeparator)); break;
    case Word::Tab: appendText(QStringLiteral("\t")); break;
    // A table reads as its rows, a paragraph each, with a tab between cells.
    case Word::Cell: ++m_endedCells; break;
    case Word::Row: endParagraph(); break;
    case Word::AlignLeft: paragraph.alignment = Alignment::Left; break;
    case Word::AlignCenter: paragraph.alignment = Alignment::Center; break;
    case Word::AlignRight: paragraph.alignment = Alignment::Right; break;
    case Word::AlignJustified: paragraph.alignment = Alignment::Justified; break;
    case Word::LeftIndent:
        if (parameter)
            paragraph.leftIndent = clampTwips(*parameter);
        break;
    case Word::RightIndent:
        if (parameter)
            paragraph.rightIndent = clampTwips(*parameter);
        break;
    case Word::FirstIndent:
        if (parameter)
            paragraph.firstIndent = clampTwips(*parameter);
        break;
    case Word::TabStop:
        // Stops past the limit are dropped, and a negative position becomes 0.
        if (parameter && paragraph.tabStops.size() < RtfReader::maxTabStops)
            paragraph.tabStops.append(std::clamp(*parameter, 0, RtfReader::maxTwips));
        break;
    case Word::LineSpacing:
        if (parameter)
            paragraph.lineSpacing = clampTwips(*parameter);
        break;
    case Word::LineSpacingMultiple: paragraph.lineSpacingMultiple = on; break;
    case Word::EmDash: appendText(QString(QChar(0x2014))); break;
    case Word::EnDash: appendText(QString(QChar(0x2013))); break;
    case Word::Bullet: appendText(QString(QChar(0x2022))); break;
    case Word::LeftQuote: appendText(QString(QChar(0x2018))); break;
    case Word::RightQuote: appendText(QString(QChar(0x2019))); break;
    case Word::LeftDoubleQuote: appendText(QString(QChar(0x201C))); break;
    case Word::RightDoubleQuote: appendText(QString(QChar(0x201D))); break;
    default: break;
    }
}

} // namespace

std::optional<Document> RtfReader::read(const QByteArray &data, const FamilyLookup &lookup, qsizetype maxPieces)
{
    // Besides rejecting other data, this makes sure the first byte opens a group. closeGroup()
    // relies on it: a state has been saved before the first closing brace can ask for one.
    if (!data.startsWith("{\\rtf"))
        return std::nullopt;
    return Parser(data, lookup, maxPieces).parse();
}
