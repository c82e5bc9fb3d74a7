/*
 * Applies character and paragraph formatting to the selected range of a text document and reports
 * back the format found there. select() stores the range; the setters pass a small edit function
 * to change() or changeParagraphs(), which run it over each run or paragraph in one undo step and
 * then call refreshFormat() to give the model the current format. With no selection, change()
 * keeps the result as a pending format, which typed() and applyTyping() put on the next text
 * inserted at that position. m_editing is set during the controller's own edits so that typed()
 * ignores them.
 */
#include "Model/TextEdit/RichTextController.h"

#include "Model/TextEdit/TextDocument.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/Fonts/FontCatalog.h"

#include <QFontDatabase>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// A paragraph is a list item when it starts with a bullet or a number and a dot, then a tab.
const QRegularExpression &markerPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(•|\\d+\\.)\\t"));
    return pattern;
}

qsizetype markerLength(const QString &line)
{
    const QRegularExpressionMatch match = markerPattern().match(line);
    return match.hasMatch() ? match.capturedLength() : 0;
}

QString nextMarker(const QString &marker)
{
    if (marker.startsWith(QStringLiteral("•")))
        return QStringLiteral("•\t");
    bool ok = false;
    // Cuts off the dot and the tab, so 9 is followed by 10. A number too large for 64 bits fails
    // to parse, and the list goes on at 1.
    const qint64 number = marker.chopped(2).toLongLong(&ok);
    return QString::number(ok ? number + 1 : 1) + QStringLiteral(".\t");
}

QString listMarker(RichTextController::ListKind kind, int index)
{
    switch (kind) {
    case RichTextController::ListKind::none: return {};
    case RichTextController::ListKind::bullets: return QStringLiteral("•\t");
    case RichTextController::ListKind::numbers: return QString::number(index + 1) + QStringLiteral(".\t");
    }
    return {};
}

TextFormat::Alignment alignmentOf(Qt::Alignment alignment)
{
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignHCenter: return TextFormat::Alignment::center;
    case Qt::AlignRight: return TextFormat::Alignment::right;
    case Qt::AlignJustify: return TextFormat::Alignment::justified;
    default: return TextFormat::Alignment::left;
    }
}

Qt::Alignment qtAlignment(TextFormat::Alignment alignment)
{
    switch (alignment) {
    case TextFormat::Alignment::left: return Qt::AlignLeft;
    case TextFormat::Alignment::center: return Qt::AlignHCenter;
    case TextFormat::Alignment::right: return Qt::AlignRight;
    case TextFormat::Alignment::justified: return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

// The face a font shows within its family; "Regular" when the catalogue does not list it.
QString faceOf(const QFont &font, const FontCatalog &fonts)
{
    const QString face = QFontDatabase::styleString(font);
    return fonts.faces(font.family()).contains(face) ? face : QStringLiteral("Regular");
}

struct Span
{
    int from;
    int to;
    QTextCharFormat format;
};

// The runs of [from, to), each cut to that range.
QList<Span> runs(const QTextDocument &text, int from, int to)
{
    QList<Span> spans;
    for (QTextBlock block = text.findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // The range may begin or end inside a run: with from 5 and to 12, a run covering 3 to
            // 8 gives the span 5 to 8.
            const int start = std::max(fragment.position(), from);
            const int end = std::min(fragment.position() + fragment.length(), to);
            if (start < end)
                spans.append({start, end, fragment.charFormat()});
        }
    }
    return spans;
}

} // namespace

RichTextController::RichTextController(TextEditModel &model, TextDocument *document, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_document(document)
{
    if (document)
        connect(document, &TextDocument::contentsChange, this, &RichTextController::typed);
}

TextDocument *RichTextController::document() const
{
    return m_document;
}

QTextDocument *RichTextController::text() const
{
    return m_document ? m_document->text() : nullptr;
}

void RichTextController::select(int anchor, int position)
{
    m_anchor = anchor;
    m_position = position;
    // The pending format lives only while a bare insertion point stays at its position; typed()
    // moves that position along with the text, so typing on does not drop it.
    if (anchor != position || position != m_pendingAt) {
        m_pending.reset();
        m_pendingAt = -1;
    }
    refreshFormat();
}

QTextCharFormat RichTextController::typingFormat() const
{
    if (m_pending)
        return *m_pending;
    QTextDocument *doc = text();
    if (!doc)
        return {};
    QTextCursor cursor(doc);
    // characterCount includes the closing paragraph separator, so one less is the last valid
    // position; a stored position past the end is pulled back to it.
    cursor.setPosition(std::clamp(m_position, 0, doc->characterCount() - 1));
    return cursor.charFormat();
}

void RichTextController::change(const std::function<void(QTextCharFormat &)> &edit)
{
    Q_EMIT refocusRequested();
    QTextDocument *doc = text();
    if (!doc)
        return;
    const int end = std::min(selectionEnd(), doc->characterCount() - 1);
    const int start = std::min(selectionStart(), end);
    if (start < end) {
        m_editing = true;
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        // The runs are collected before the first format is set, as setting formats can split or
        // join them; their positions hold because the text does not change. Editing run by run
        // keeps the attributes in which they differ.
        for (Span span : runs(*doc, start, end)) {
            edit(span.format);
            cursor.setPosition(span.from);
            cursor.setPosition(span.to, QTextCursor::KeepAnchor);
            cursor.setCharFormat(span.format);
        }
        cursor.endEditBlock();
        m_editing = false;
    } else {
        // Starts from the pending format if there is one, so bold followed by italic at the same
        // place gives both.
        QTextCharFormat typing = typingFormat();
        edit(typing);
        m_pending = typing;
        m_pendingAt = m_position;
    }
    refreshFormat();
}

void RichTextController::changeParagraphs(const std::function<void(QTextBlockFormat &)> &edit)
{
    Q_EMIT refocusRequested();
    QTextDocument *doc = text();
    if (!doc)
        return;
    m_editing = true;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // The paragraph holding the selection's end is included, even when the selection ends at its
    // very start.
    const QTextBlock last = doc->findBlock(selectionEnd());
    for (QTextBlock block = doc->findBlock(selectionStart()); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        edit(format);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
        if (block == last)
            break;
    }
    cursor.endEditBlock();
    m_editing = false;
    refreshFormat();
}

void RichTextController::toggle(Trait trait, bool on)
{
    change([trait, on](QTextCharFormat &format) {
        if (trait == Trait::bold)
            format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        else
            format.setFontItalic(on);
    });
}

void RichTextController::setFamily(const QString &family)
{
    change([family](QTextCharFormat &format) { format.setFontFamilies(QStringList{family}); });
}

void RichTextController::setFace(const QString &face, const QString &family)
{
    if (!m_model.fonts().faces(family).contains(face))
        return;
    // The size 12 only serves the lookup and is never applied; the font is wanted for its weight
    // and slant. These are set beside the style name because refreshFormat() reads bold and italic
    // from them.
    const QFont font = QFontDatabase::font(family, face, 12);
    change([family, face, &font](QTextCharFormat &format) {
        format.setFontFamilies(QStringList{family});
        format.setFontStyleName(face);
        format.setFontWeight(font.weight());
        format.setFontItalic(font.italic());
    });
}

void RichTextController::setSize(double size)
{
    const double points = std::clamp(size, kMinSize, kMaxSize);
    change([points](QTextCharFormat &format) { format.setFontPointSize(points); });
}

void RichTextController::setUnderline(bool on)
{
    change([on](QTextCharFormat &format) {
        if (on) {
            format.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        } else {
            // setUnderlineStyle fills both properties, so both are cleared, or a remaining one
            // could still mark the text as underlined.
            format.clearProperty(QTextFormat::TextUnderlineStyle);
            format.clearProperty(QTextFormat::FontUnderline);
        }
    });
}

void RichTextController::setStrike(bool on)
{
    change([on](QTextCharFormat &format) {
        if (on)
            format.setFontStrikeOut(true);
        else
            format.clearProperty(QTextFormat::FontStrikeOut);
    });
}

void RichTextController::setColor(const QColor &color)
{
    change([color](QTextCharFormat &format) {
        // An invalid colour stands for none: the text goes back to the default colour, and
        // refreshFormat() then leaves the reported colour unset.
        if (color.isValid())
            format.setForeground(color);
        else
            format.clearForeground();
    });
}

void RichTextController::setHighlight(const QColor &color)
{
    change([color](QTextCharFormat &format) {
        if (color.isValid())
            format.setBackground(color);
        else
            format.clearBackground();
    });
}

void RichTextController::align(TextFormat::Alignment alignment)
{
    changeParagraphs([alignment](QTextBlockFormat &format) { format.setAlignment(qtAlignment(alignment)); });
}

void RichTextController::setLineSpacing(double multiple)
{
    changeParagraphs([multiple](QTextBlockFormat &format) {
        // Qt takes a percentage here, so 1.5 is stored as 150; refreshFormat() divides by 100
        // again.
        format.setLineHeight(multiple * 100, QTextBlockFormat::ProportionalHeight);
    });
}

void RichTextController::setList(ListKind kind)
{
    Q_EMIT refocusRequested();
    QTextDocument *doc = text();
    if (!doc)
        return;
    // Gathered first because the loop below runs backwards and numbers by place in this list:
    // three selected paragraphs become 1, 2 and 3, whatever stands above the selection.
    QList<QTextBlock> blocks;
    const QTextBlock last = doc->findBlock(selectionEnd());
    for (QTextBlock block = doc->findBlock(selectionStart()); block.isValid(); block = block.next()) {
        blocks.append(block);
        if (block == last)
            break;
    }
    m_editing = true;
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    // From the last paragraph back, so the earlier ones keep their places. Only the marker is
    // replaced, so the paragraph's own formatting stays.
    for (qsizetype i = blocks.size() - 1; i >= 0; --i) {
        const QTextBlock &block = blocks.at(i);
        const QString marker = listMarker(kind, int(i));
        // An empty paragraph has length 1, its separator, and no first fragment to take a format
        // from, so its marker gets the typing format.
        const QTextCharFormat format = block.length() > 1 ? block.begin().fragment().charFormat() : typingFormat();
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + int(markerLength(block.text())), QTextCursor::KeepAnchor);
        // Replaces the selected old marker, so bullets turn into numbers instead of stacking; for
        // the kind none the text is empty and the marker is just removed.
        cursor.insertText(marker, format);
    }
    cursor.endEditBlock();
    m_editing = false;
    refreshFormat();
}

// Returns false with nothing changed when there is no document or the paragraph has no marker;
// true means the newline has been dealt with here.
bool RichTextController::insertNewline()
{
    QTextDocument *doc = text();
    if (!doc)
        return false;
    const QTextBlock block = doc->findBlock(selectionStart());
    const QString line = block.text();
    const qsizetype length = markerLength(line);
    if (length == 0)
        return false;
    // Looks at the whole item, not just the part before the cursor, and spaces alone count as
    // empty.
    const QString rest = line.mid(length).trimmed();
    QTextCursor cursor(doc);
    m_editing = true;
    if (!rest.isEmpty()) {
        cursor.setPosition(selectionStart());
        cursor.setPosition(selectionEnd(), QTextCursor::KeepAnchor);
        cursor.beginEditBlock();
        // Replaces any selection and starts a new paragraph, which then gets the next marker:
        // after item 3 it begins with 4, a dot and a tab.
        cursor.insertBlock();
        cursor.insertText(nextMarker(line.left(length)));
        cursor.endEditBlock();
    } else {
        // An empty item ends the list where it stands.
        cursor.setPosition(block.position());
        cursor.setPosition(block.position() + int(length), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    m_editing = false;
    // The cursor used here is separate from the editor's, which has to be told where to go.
    Q_EMIT cursorRequested(cursor.position());
    return true;
}

void RichTextController::refreshFormat()
{
    QTextDocument *doc = text();
    if (!doc)
        return;
    const int end = std::min(selectionEnd(), doc->characterCount() - 1);
    const int start = std::min(selectionStart(), end);
    QTextCharFormat attributes;
    if (start < end) {
        QTextCursor cursor(doc);
        // charFormat describes the character before the cursor, so one past the start reads the
        // first selected character: for a selection from 4 to 9, position 5 gives character 4.
        cursor.setPosition(start + 1);
        attributes = cursor.charFormat();
    } else {
        attributes = typingFormat();
    }
    const QFont font = attributes.font().resolve(doc->defaultFont());
    const QTextBlockFormat paragraph = doc->findBlock(start).blockFormat();

    TextFormat format;
    format.family = font.family();
    format.face = faceOf(font, m_model.fonts());
    format.size = font.pointSizeF();
    format.bold = font.weight() >= QFont::Bold;
    format.italic = font.italic();
    format.underline = attributes.fontUnderline();
    format.strike = attributes.fontStrikeOut();
    format.alignment = alignmentOf(paragraph.alignment());
    const bool proportional = paragraph.lineHeightType() == QTextBlockFormat::ProportionalHeight;
    format.lineSpacing = proportional && paragraph.lineHeight() > 0 ? paragraph.lineHeight() / 100 : 1.0;
    if (attributes.foreground().style() != Qt::NoBrush)
        format.color = attributes.foreground().color();
    m_model.setFormat(format);
    Q_EMIT formatRefreshed();
}

RichTextController::Paragraph RichTextController::paragraph() const
{
    QTextDocument *doc = text();
    if (!doc)
        return {};
    const QTextBlockFormat format = doc->findBlock(selectionStart()).blockFormat();
    Paragraph paragraph{format.leftMargin(), format.textIndent(), format.rightMargin(), {}};
    for (const QTextOption::Tab &tab : format.tabPositions())
        paragraph.tabs.append(tab.position);
    return paragraph;
}

void RichTextController::setIndent(Indent indent, double points)
{
    const double at = std::max(points, 0.0);
    changeParagraphs([indent, at](QTextBlockFormat &format) {
        switch (indent) {
        case Indent::left: format.setLeftMargin(at); break;
        // Qt keeps the first line relative to the left margin: with a margin of 36, a position of
        // 54 is stored as 18 and one of 18 as -18, a hanging indent. Moving the left margin thus
        // carries the first line with it.
        case Indent::firstLine: format.setTextIndent(at - format.leftMargin()); break;
        case Indent::right: format.setRightMargin(at); break;
        }
    });
}

void RichTextController::moveTab(int index, double points)
{
    changeParagraphs([index, points](QTextBlockFormat &format) {
        QList<QTextOption::Tab> tabs = format.tabPositions();
        // The selected paragraphs may have different tabs; one without this index stays as it is.
        if (index < 0 || index >= tabs.size())
            return;
        if (points < 0)
            tabs.removeAt(index);
        else
            tabs[index].position = points;
        // Sorting may give the moved tab a new index: moving the first of 50 and 100 to 120 gives
        // 100 and 120, where it is the second.
        std::sort(tabs.begin(), tabs.end(), [](const auto &a, const auto &b) { return a.position < b.position; });
        format.setTabPositions(tabs);
    });
}

void RichTextController::typed(int position, int removed, int added)
{
    // Text typed at the insertion point takes the typing format set there, in the same undo step,
    // once the editor has finished its own insertion.
    if (m_editing || !m_pending || position != m_pendingAt || added <= removed)
        return;
    const int from = position;
    const int to = position + added - removed;
    // Typing one character at 10 makes the range 10 to 11 and the new place 11. This is set now
    // and not in the queued call, so that the editor's cursor move to 11 keeps the pending format
    // and the next character gets it too.
    m_pendingAt = to;
    QMetaObject::invokeMethod(this, [this, from, to] { applyTyping(from, to); }, Qt::QueuedConnection);
}

void RichTextController::applyTyping(int from, int to)
{
    QTextDocument *doc = text();
    // By the time the queued call runs, the cursor may have moved away and dropped the pending
    // format, or the text may have become shorter.
    if (!doc || !m_pending || to > doc->characterCount() - 1)
        return;
    m_editing = true;
    QTextCursor cursor(doc);
    cursor.joinPreviousEditBlock();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.setCharFormat(*m_pending);
    cursor.endEditBlock();
    m_editing = false;
}

#include "moc_RichTextController.cpp"
