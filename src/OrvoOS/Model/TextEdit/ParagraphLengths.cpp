/*
 * Measures the paragraphs of plain text, a rich document or a Qt document by feeding each one to
 * add(), which keeps only the count and the three lengths that fitBetween compares with the bound.
 */
#include "Model/TextEdit/ParagraphLengths.h"

#include "Model/TextEdit/Rtf/RichText.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

ParagraphLengths ParagraphLengths::of(QStringView plain)
{
    ParagraphLengths lengths;
    qsizetype start = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain.at(i);
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator)
            continue;
        lengths.add(i - start);
        // A carriage return with its line feed is one break: for a, the pair, then b, skipping the
        // line feed gives lengths 1 and 1, not 1, 0 and 1.
        if (c == u'\r' && i + 1 < plain.size() && plain.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    lengths.add(plain.size() - start);
    return lengths;
}

ParagraphLengths ParagraphLengths::of(const RichText::Document &rich)
{
    ParagraphLengths lengths;
    for (const RichText::Paragraph &paragraph : rich.paragraphs) {
        qsizetype length = 0;
        for (const RichText::Run &run : paragraph.runs)
            length += run.text.size();
        lengths.add(length);
    }
    // A document without paragraphs still shows an empty one.
    if (lengths.count == 0)
        lengths.add(0);
    return lengths;
}

ParagraphLengths ParagraphLengths::of(const QTextDocument &text)
{
    ParagraphLengths lengths;
    // A block's length counts its closing separator, hence one less.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next())
        lengths.add(block.length() - 1);
    return lengths;
}

void ParagraphLengths::add(qsizetype length)
{
    if (count == 0)
        first = length;
    last = length;
    longest = std::max(longest, length);
    ++count;
}

bool ParagraphLengths::fitBetween(qsizetype before, qsizetype after) const
{
    // A single paragraph gets both neighbours: 60000 before, 5000 of text and 1000 after make
    // 66000, over the 65536 allowed. With paragraphs of 5000 and 10 instead, the ends come to
    // 65000 and 1010, and both fit.
    if (count <= 1)
        return before + longest + after <= kMaxCharacters;
    return fit() && before + first <= kMaxCharacters && last + after <= kMaxCharacters;
}
