/*
 * Converts between the editor's QTextDocument and the plain paragraphs and runs of RichText, with
 * helpers for characters, blocks and colours. build() feeds the paragraphs through a single
 * cursor, and extract() walks blocks and their fragments back into the same model. Indents and tab
 * stops are multiplied by the scale on the way in and divided by it on the way out, so both calls
 * need the same non-zero scale for them to survive the trip. Font sizes stay in points both ways,
 * and an unset colour or highlight stays unset.
 */
#include "Model/TextEdit/RichTextDocument.h"

#include "Platform/Fonts/FontCatalog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace RichText;

namespace {

QColor toColor(const Rgba &color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

// A format that sets no colour answers with a brush of no style, so that becomes no value rather
// than an opaque black. The colour is turned to RGB before its channels are read, whatever model
// the brush holds it in.
std::optional<Rgba> fromBrush(const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return std::nullopt;
    const QColor color = brush.color().toRgb();
    return Rgba{color.red(), color.green(), color.blue(), color.alpha()};
}

QTextCharFormat charFormat(const RunFormat &format)
{
    QTextCharFormat chars;
    // Family and face are set only when given, since an absent property lets the document's
    // default font show through.
    if (!format.family.isEmpty())
        chars.setFontFamilies(QStringList{format.family});
    if (!format.face.isEmpty())
        chars.setFontStyleName(format.face);
    chars.setFontPointSize(format.pointSize);
    chars.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    chars.setFontItalic(format.italic);
    chars.setFontUnderline(format.underline);
    chars.setFontStrikeOut(format.strike);
    if (format.color)
        chars.setForeground(toColor(*format.color));
    if (format.highlight)
        chars.setBackground(toColor(*format.highlight));
    return chars;
}

QTextBlockFormat blockFormat(const Paragraph &paragraph, double scale)
{
    QTextBlockFormat block;
    switch (paragraph.alignment) {
    case Alignment::Left: block.setAlignment(Qt::AlignLeft); break;
    case Alignment::Center: block.setAlignment(Qt::AlignHCenter); break;
    case Alignment::Right: block.setAlignment(Qt::AlignRight); break;
    case Alignment::Justified: block.setAlignment(Qt::AlignJustify); break;
    }
    // At a scale of 96/72, an indent of 36 points becomes 48 pixels, and extract() divides 48 by
    // the same scale to get 36 again.
    block.setLeftMargin(paragraph.leftIndent * scale);
    block.setRightMargin(paragraph.rightIndent * scale);
    block.setTextIndent(paragraph.firstLineIndent * scale);
    QList<QTextOption::Tab> tabs;
    for (const double stop : paragraph.tabStops)
        tabs.append(QTextOption::Tab(stop * scale, QTextOption::LeftTab));
    block.setTabPositions(tabs);
    // Qt takes a proportional height as a percentage, so 1.5 is set as 150. Single spacing leaves
    // the height type alone, and extract() then keeps the paragraph's own default of 1.
    if (paragraph.lineSpacing != 1)
        block.setLineHeight(paragraph.lineSpacing * 100, QTextBlockFormat::ProportionalHeight);
    return block;
}

Alignment alignment(Qt::Alignment flags)
{
    // Flags are tested as bits because the value may carry a vertical alignment too. A block with
    // none of these three reads as left aligned.
    if (flags & Qt::AlignHCenter)
        return Alignment::Center;
    if (flags & Qt::AlignJustify)
        return Alignment::Justified;
    if (flags & Qt::AlignRight)
        return Alignment::Right;
    return Alignment::Left;
}

RunFormat runFormat(const QTextCharFormat &chars, const QFont &defaultFont, const FontCatalog &fonts)
{
    RunFormat format;
    const QStringList families = chars.fontFamilies().toStringList();
    format.family = families.isEmpty() ? defaultFont.family() : families.first();
    format.face = chars.fontStyleName().toString();
    if (!format.face.isEmpty())
        format.postScriptName = fonts.postScriptName(FontFace{format.family, format.face});
    format.pointSize = chars.hasProperty(QTextFormat::FontPointSize) ? chars.fontPointSize() : defaultFont.pointSizeF();
    // Weights from DemiBold up count as bold, and charFormat() writes bold as Bold, so a semibold
    // text is bold after a round trip.
    format.bold = chars.fontWeight() >= QFont::DemiBold;
    format.italic = chars.fontItalic();
    format.underline = chars.fontUnderline();
    format.strike = chars.fontStrikeOut();
    format.color = fromBrush(chars.foreground());
    format.highlight = fromBrush(chars.background());
    return format;
}

} // namespace

double RichTextDocument::pixelsPerPoint()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The int 96 takes the floating type of the other branch, so the division keeps its fraction:
    // 1.333, not 1.
    return (screen ? screen->logicalDotsPerInchY() : 96) / 72;
}

void RichTextDocument::build(QTextDocument &target, const Document &rich, double pixelsPerPoint)
{
    // Switching undo off also empties the history; the caller's setting returns once the text is
    // in.
    const bool undoable = target.isUndoRedoEnabled();
    target.setUndoRedoEnabled(false);
    target.clear();
    QTextCursor cursor(&target);
    cursor.beginEditBlock();
    for (qsizetype i = 0; i < rich.paragraphs.size(); ++i) {
        const Paragraph &paragraph = rich.paragraphs.at(i);
        const QTextBlockFormat block = blockFormat(paragraph, pixelsPerPoint);
        // A cleared document still holds one empty block. The first paragraph formats that block,
        // as inserting another would leave a blank line at the top.
        if (i == 0)
            cursor.setBlockFormat(block);
        else
            cursor.insertBlock(block);
        for (const Run &run : paragraph.runs)
            cursor.insertText(run.text, charFormat(run.format));
    }
    cursor.endEditBlock();
    target.setUndoRedoEnabled(undoable);
}

Document RichTextDocument::extract(const QTextDocument &source, const FontCatalog &fonts, double pixelsPerPoint)
{
    Document rich;
    const QFont defaultFont = source.defaultFont();
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        Paragraph paragraph;
        paragraph.alignment = alignment(format.alignment());
        paragraph.leftIndent = format.leftMargin() / pixelsPerPoint;
        paragraph.rightIndent = format.rightMargin() / pixelsPerPoint;
        paragraph.firstLineIndent = format.textIndent() / pixelsPerPoint;
        for (const QTextOption::Tab &tab : format.tabPositions())
            paragraph.tabStops.append(tab.position / pixelsPerPoint);
        if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
            paragraph.lineSpacing = format.lineHeight() / 100;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QString text = fragment.text();
            text.remove(QChar::ObjectReplacementCharacter);
            if (text.isEmpty())
                continue;
            // The leading :: reaches the function, which the variable of the same name already
            // hides inside its own initializer.
            RunFormat runFormat = ::runFormat(fragment.charFormat(), defaultFont, fonts);
            // Fragments can differ in properties a RunFormat does not hold, so the converted
            // formats are compared and equal neighbours become one run.
            if (!paragraph.runs.isEmpty() && paragraph.runs.last().format == runFormat)
                paragraph.runs.last().text += text;
            else
                paragraph.runs.append(Run{text, std::move(runFormat)});
        }
        rich.paragraphs.append(std::move(paragraph));
    }
    return rich;
}
