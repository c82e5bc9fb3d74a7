/*
 * Helps tests compare rich text documents: describe renders one as a short string that can stand
 * in a test as the expected value, and normalized works out what a document should look like after
 * a trip through RTF. Neither runs the reader; normalized only borrows its limits, so the
 * expectation follows when a cap changes. Both leave the caller's document as it was, normalized
 * by working on its own copy.
 */
#pragma once

#include "Model/TextEdit/Rtf/RichText.h"
#include "Model/TextEdit/Rtf/RtfReader.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// A document in one line, naming only what differs from plain text: paragraphs split by " ¶ ",
// a paragraph's format in braces before it, a run's format in brackets before its text.
inline QString describe(const RichText::Document &document)
{
    using namespace RichText;
    // Two hex digits per channel, with alpha added only when the color is not opaque: red at alpha
    // 128 gives "#ff000080".
    const auto hex = [](const Rgba &color) {
        QString out = QStringLiteral("#%1%2%3")
                          .arg(color.red, 2, 16, QLatin1Char('0'))
                          .arg(color.green, 2, 16, QLatin1Char('0'))
                          .arg(color.blue, 2, 16, QLatin1Char('0'));
        if (color.alpha != 255)
            out += QStringLiteral("%1").arg(color.alpha, 2, 16, QLatin1Char('0'));
        return out;
    };
    QStringList paragraphs;
    for (const Paragraph &paragraph : document.paragraphs) {
        QStringList items;
        // Any alignment other than the three named here adds nothing to the line.
        if (paragraph.alignment == Alignment::Center)
            items << QStringLiteral("center");
        if (paragraph.alignment == Alignment::Right)
            items << QStringLiteral("right");
        if (paragraph.alignment == Alignment::Justified)
            items << QStringLiteral("justified");
        if (paragraph.leftIndent)
            items << QStringLiteral("li=%1").arg(paragraph.leftIndent);
        if (paragraph.rightIndent)
            items << QStringLiteral("ri=%1").arg(paragraph.rightIndent);
        if (paragraph.firstLineIndent)
            items << QStringLiteral("fi=%1").arg(paragraph.firstLineIndent);
        if (!paragraph.tabStops.isEmpty()) {
            QStringList stops;
            for (const double stop : paragraph.tabStops)
                stops << QString::number(stop);
            items << QStringLiteral("tabs=") + stops.join(u',');
        }
        if (paragraph.lineSpacing != 1)
            items << QStringLiteral("sl=%1").arg(paragraph.lineSpacing);
        // A centered paragraph indented by 36 starts with "{center li=36} "; one with no
        // differences gets no braces at all.
        QString text = items.isEmpty() ? QString() : u'{' + items.join(u' ') + QStringLiteral("} ");
        for (const Run &run : paragraph.runs) {
            const RunFormat &format = run.format;
            QStringList attributes;
            // The face is shown only behind a family, as "family/face".
            if (!format.family.isEmpty())
                attributes << (format.face.isEmpty() ? format.family : format.family + u'/' + format.face);
            if (!format.postScriptName.isEmpty())
                attributes << QStringLiteral("ps=") + format.postScriptName;
            if (format.pointSize != 12)
                attributes << QStringLiteral("%1pt").arg(format.pointSize);
            if (format.bold)
                attributes << QStringLiteral("b");
            if (format.italic)
                attributes << QStringLiteral("i");
            if (format.underline)
                attributes << QStringLiteral("u");
            if (format.strike)
                attributes << QStringLiteral("s");
            if (format.color)
                attributes << QStringLiteral("fg=") + hex(*format.color);
            if (format.highlight)
                attributes << QStringLiteral("bg=") + hex(*format.highlight);
            // Attributes keep the order of the checks above, as in "[14pt b]Title"; a run without
            // any adds its bare text.
            text += attributes.isEmpty() ? run.text : u'[' + attributes.join(u' ') + u']' + run.text;
        }
        paragraphs << text;
    }
    // An empty paragraph still takes its place between two separators, so paragraph counts stay
    // visible.
    return paragraphs.join(QStringLiteral(" ¶ "));
}

// What RtfReader is to give back for a document RtfWriter wrote: values rounded to what RTF holds
// and clamped to the reader's caps, text as the writer writes it, empty runs gone, runs of one
// format joined, and then unpaired surrogates as U+FFFD.
inline RichText::Document normalized(RichText::Document document)
{
    using namespace RichText;
    // RTF measures in twips, twentieths of a point. 10.03 points is 200.6 twips, rounds to 201 and
    // comes back as 10.05. The lower bound is in twips as well.
    const auto twips = [](double points, int low) {
        return std::clamp(double(std::lround(points * 20)), double(low), double(RtfReader::maxTwips)) / 20;
    };
    for (Paragraph &paragraph : document.paragraphs) {
        paragraph.leftIndent = twips(paragraph.leftIndent, -RtfReader::maxTwips);
        paragraph.rightIndent = twips(paragraph.rightIndent, -RtfReader::maxTwips);
        paragraph.firstLineIndent = twips(paragraph.firstLineIndent, -RtfReader::maxTwips);
        // Stops past the cap are dropped from the end; those kept can't go below zero, unlike the
        // indents.
        paragraph.tabStops = paragraph.tabStops.mid(0, RtfReader::maxTabStops);
        for (double &stop : paragraph.tabStops)
            stop = twips(stop, 0);
        // Spacing is counted in 240ths of a line: 1.5 is 360 and survives unchanged. What rounds
        // or clamps to zero, such as 0.002 or a negative value, falls back to single spacing.
        const double spacing = std::clamp(double(std::lround(paragraph.lineSpacing * 240)), 0.0, double(RtfReader::maxTwips));
        paragraph.lineSpacing = spacing > 0 ? spacing / 240 : 1;
        QList<Run> runs;
        for (Run run : paragraph.runs) {
            RunFormat &format = run.format;
            // Sizes are held in half points, at least one: 11.3 becomes 23 halves, which is 11.5.
            format.pointSize = std::clamp(double(std::lround(format.pointSize * 2)), 1.0, double(RtfReader::maxHalfPoints)) / 2;
            // Only the text color is made opaque; the highlight keeps its alpha.
            if (format.color)
                format.color->alpha = 255;
            QString text;
            for (const QChar c : std::as_const(run.text)) {
                // Each of these characters becomes a line separator of its own, so a carriage
                // return with a line feed gives two. Other control characters except the tab are
                // dropped.
                if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator)
                    text += QChar::LineSeparator;
                else if (c.unicode() >= 0x20 || c == u'\t')
                    text += c;
            }
            // Checked after the filtering, so a run of nothing but dropped characters goes too,
            // and its neighbors can then join.
            if (text.isEmpty())
                continue;
            // Compares formats already rounded: runs of 11.9 and 12.1 points both become 12 and
            // are joined if nothing else differs.
            if (!runs.isEmpty() && runs.last().format == format)
                runs.last().text += text;
            else
                runs.append(Run{text, format});
        }
        // Has to follow the joining: a surrogate pair split between two runs of one format is
        // whole again by now, while earlier both halves would have been replaced.
        for (Run &run : runs) {
            for (qsizetype i = 0; i < run.text.size(); ++i) {
                // A proper pair is stepped over as one. What reaches the other branch is a low
                // half with no high half before it, or a high half at the run's end or before
                // something else.
                if (run.text.at(i).isHighSurrogate() && i + 1 < run.text.size() && run.text.at(i + 1).isLowSurrogate())
                    ++i;
                else if (run.text.at(i).isSurrogate())
                    run.text[i] = QChar::ReplacementCharacter;
            }
        }
        paragraph.runs = runs;
    }
    return document;
}
