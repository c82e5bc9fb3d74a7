/*
 * Turns a TTML document into lyric lines in two steps. TtmlReader goes through the XML once and
 * gathers a TtmlLine per paragraph, along with the header's translations and romanisations by line
 * key. parseTTML then caps the texts, drops paragraphs with nothing to show and joins the header
 * texts to their lines. Joining waits until the whole document is read, so it does not matter
 * where the header texts stand. Times are in seconds throughout.
 */
#include "Model/Music/Lyrics/LyricsParsing.h"

#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>

#include <cmath>

namespace {

// A span that is still open: it collects its text on the reader's stack and is judged only when
// its end tag comes.
struct TtmlSpan
{
    QString role;
    // Kept apart from 0, because a span without a begin is not a timed word.
    std::optional<double> begin;
    std::optional<double> end;
    QString text;
};

// One paragraph as read, before any capping. Text and words are filled side by side, and parseTTML
// uses the text only when there are no words.
struct TtmlLine
{
    double begin = 0;
    double end = 0;
    std::optional<QString> key;
    std::optional<QString> agent;
    QString text;
    QList<LyricWord> words;
    QList<LyricWord> background;
    std::optional<QString> translation;
    std::optional<QString> roman;
};

// Cuts the prefix, so "tt:p" and "p" are handled alike.
QStringView ttmlLocalName(QStringView qualified)
{
    const qsizetype colon = qualified.lastIndexOf(u':');
    return colon < 0 ? qualified : qualified.mid(colon + 1);
}

// The written name first, prefix included, then the plain one.
std::optional<QString> ttmlAttribute(const QXmlStreamAttributes &attributes, QLatin1StringView written,
                                     QLatin1StringView plain)
{
    std::optional<QString> fallback;
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.qualifiedName() == written)
            return attribute.value().toString();
        // The loop goes on after a plain match, because the prefixed name may still follow and
        // takes precedence.
        if (!fallback && attribute.qualifiedName() == plain)
            fallback = attribute.value().toString();
    }
    return fallback;
}

std::optional<double> ttmlOptionalTime(const QXmlStreamAttributes &attributes, QLatin1StringView name)
{
    const auto value = ttmlAttribute(attributes, name, name);
    if (!value)
        return std::nullopt;
    // Only a missing attribute gives nothing; a value that cannot be read gives 0.
    return LyricsParsing::ttmlTime(*value);
}

bool ttmlHasSpace(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Removes brackets at the ends only: "(oh)" becomes "oh", while brackets inside a word stay.
QString ttmlWordText(const QString &text)
{
    QStringView word = QStringView(text).trimmed();
    while (!word.isEmpty() && (word.front() == u'(' || word.front() == u')'))
        word = word.mid(1);
    while (!word.isEmpty() && (word.back() == u'(' || word.back() == u')'))
        word.chop(1);
    return word.toString();
}

// Reads one document's paragraphs as the reader reports them; prefixes are compared as written,
// never resolved to namespaces.
class TtmlReader
{
public:
    // False when the document is not well-formed.
    bool read(const QString &text)
    {
        QXmlStreamReader xml(text);
        // With namespace processing on, an undeclared prefix would be an error and the whole
        // document would be refused.
        xml.setNamespaceProcessing(false);
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                started(ttmlLocalName(xml.qualifiedName()), xml.attributes());
                break;
            case QXmlStreamReader::Characters:
                // Whitespace between elements arrives here as well and is needed to tell where
                // words end.
                if (!xml.isCDATA())
                    characters(xml.text());
                break;
            case QXmlStreamReader::EndElement:
                ended(ttmlLocalName(xml.qualifiedName()));
                break;
            default:
                break;
            }
        }
        // The loop also stops at an error, so this is what tells a complete document from a broken
        // one.
        return !xml.hasError();
    }

    QList<TtmlLine> lines;
    // Keyed by the text element's "for" value, which parseTTML looks up with a line's key.
    QHash<QString, QString> headTranslations;
    QHash<QString, QString> headRomans;

private:
    // A count and not a flag, so that closing a nested background span does not end the outer one.
    bool inBackground() const { return m_backgroundSpans > 0; }

    void started(QStringView name, const QXmlStreamAttributes &attributes)
    {
        if (name == u"translation") {
            m_headMode = HeadMode::translation;
        } else if (name == u"transliteration") {
            m_headMode = HeadMode::roman;
        } else if (name == u"text" && m_headMode != HeadMode::none) {
            // Without a "for" value this stays unset and the element's text is not collected, as
            // no line could claim it.
            m_headFor = ttmlAttribute(attributes, QLatin1StringView("for"), QLatin1StringView("for"));
            m_headText.clear();
        } else if (name == u"p") {
            TtmlLine line;
            line.begin = ttmlOptionalTime(attributes, QLatin1StringView("begin")).value_or(0);
            line.end = ttmlOptionalTime(attributes, QLatin1StringView("end")).value_or(0);
            line.key = ttmlAttribute(attributes, QLatin1StringView("itunes:key"), QLatin1StringView("key"));
            line.agent = ttmlAttribute(attributes, QLatin1StringView("ttm:agent"), QLatin1StringView("agent"));
            // Everything kept per paragraph is reset together, so no open span or background count
            // carries over into the new line.
            m_line = std::move(line);
            m_spans.clear();
            m_backgroundSpans = 0;
            m_gap = m_bgGap = true;
        } else if (name == u"span" && m_line) {
            TtmlSpan span;
            span.role = ttmlAttribute(attributes, QLatin1StringView("ttm:role"), QLatin1StringView("role")).value_or(QString());
            span.begin = ttmlOptionalTime(attributes, QLatin1StringView("begin"));
            span.end = ttmlOptionalTime(attributes, QLatin1StringView("end"));
            if (span.role == u"x-bg")
                ++m_backgroundSpans;
            m_spans.append(std::move(span));
        }
    }

    void characters(QStringView text)
    {
        // Header text comes first, then the innermost open span, then the paragraph itself; text
        // outside all of these is dropped.
        if (m_headFor) {
            m_headText += text;
        } else if (!m_line) {
            return;
        } else if (!m_spans.isEmpty()) {
            TtmlSpan &span = m_spans.last();
            span.text += text;
            // Whitespace in an untimed span, such as a background wrapper, separates the words
            // within it. A timed span's own whitespace is judged in spanEnded.
            if (!span.begin && ttmlHasSpace(text))
                (inBackground() ? m_bgGap : m_gap) = true;
        } else {
            m_line->text += text;
            if (ttmlHasSpace(text))
                m_gap = true;
        }
    }

    void ended(QStringView name)
    {
        if (name == u"translation" || name == u"transliteration") {
            m_headMode = HeadMode::none;
        } else if (name == u"text" && m_headFor) {
            const QString text = m_headText.trimmed();
            // The mode is still set, because the text element closes before the translation or
            // transliteration around it. A later text for the same key replaces the earlier one.
            if (!text.isEmpty())
                (m_headMode == HeadMode::roman ? headRomans : headTranslations).insert(*m_headFor, text);
            m_headFor.reset();
        } else if (name == u"span" && m_line && !m_spans.isEmpty()) {
            // Taken off the stack first, so that text after it goes to the enclosing span again.
            spanEnded(m_spans.takeLast());
        } else if (name == u"p" && m_line) {
            lines.append(std::move(*m_line));
            m_line.reset();
        }
    }

    void spanEnded(TtmlSpan span)
    {
        if (span.role == u"x-bg")
            --m_backgroundSpans;
        if (span.role == u"x-translation") {
            m_line->translation = span.text.trimmed();
            return;
        }
        if (span.role == u"x-roman") {
            m_line->roman = span.text.trimmed();
            return;
        }
        if (span.role == u"x-bg") {
            // Closes the last background word, so that a following background span does not run on
            // from it. The wrapper itself never becomes a word, even when it has times.
            m_bgGap = true;
            return;
        }
        if (!span.begin) {
            // Untimed foreground text counts towards the line's plain text; untimed background
            // text is dropped.
            if (!inBackground())
                m_line->text += span.text;
            return;
        }
        const QString word = ttmlWordText(span.text);
        if (word.isEmpty())
            return;
        // A word without an end lasts 0.3 s: one that begins at 12.5 ends at 12.8.
        const double end = span.end.value_or(*span.begin + 0.3);
        const bool background = inBackground();
        QList<LyricWord> &target = background ? m_line->background : m_line->words;
        bool &gap = background ? m_bgGap : m_gap;
        // Timed spans with no whitespace between them are syllables of one word. "hel" from 1.0 to
        // 1.2 and "lo " from 1.2 to 1.5 become "hello" from 1.0 to 1.5, and the trailing space
        // makes the next span start a new word.
        if (!gap && !target.isEmpty()) {
            target.last().text += word;
            target.last().end = end;
        } else {
            target.append({word, *span.begin, end});
        }
        // Assigned in both directions: without trailing whitespace the gap closes until characters
        // or a closing background span open it again.
        gap = !span.text.isEmpty() && span.text.back().isSpace();
    }

    enum class HeadMode { none, translation, roman };

    // Set only between a paragraph's start and end tags; spans elsewhere are ignored.
    std::optional<TtmlLine> m_line;
    QList<TtmlSpan> m_spans;
    qsizetype m_backgroundSpans = 0;
    // Whether the next timed word starts a new entry, kept separately for foreground and
    // background so that one does not split the other's words.
    bool m_gap = true;
    bool m_bgGap = true;
    HeadMode m_headMode = HeadMode::none;
    std::optional<QString> m_headFor;
    QString m_headText;
};

} // namespace

double LyricsParsing::ttmlTime(QStringView value)
{
    const QList<QStringView> parts = value.split(u':', Qt::SkipEmptyParts);
    double total = 0;
    double scale = 1;
    // Runs from the last part, so seconds, minutes and hours need no fixed count: "1:02.5s" gives
    // 2.5 + 1 * 60 = 62.5. A part that cannot be read adds 0.
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        QString number = parts[i].toString();
        number.remove(u's');
        total += readDecimal(number).value_or(0) * scale;
        scale *= 60;
    }
    return std::isfinite(total) ? total : 0;
}

// Nothing means the XML is not well-formed; a well-formed document without usable paragraphs gives
// an empty list.
std::optional<QList<LyricLine>> LyricsParsing::parseTTML(const QString &text, double duration)
{
    TtmlReader reader;
    if (!reader.read(text))
        return std::nullopt;

    QList<LyricLine> result;
    for (TtmlLine &paragraph : reader.lines) {
        // Capped before the shown text is built from them, so that the line's text and its words
        // agree.
        paragraph.words = capWords(std::move(paragraph.words));
        paragraph.background = capWords(std::move(paragraph.background));
        QString shown;
        if (!paragraph.words.isEmpty()) {
            QStringList texts;
            for (const LyricWord &word : std::as_const(paragraph.words))
                texts.append(word.text);
            shown = texts.join(u' ');
        } else {
            // Plain text serves only a paragraph without timed words; beside timed words it is
            // left out.
            shown = paragraph.text.trimmed();
        }
        // Skipped before an id is given, so ids stay equal to list positions. A paragraph with
        // background words alone is dropped here too.
        if (shown.isEmpty())
            continue;
        LyricLine line;
        line.id = int(result.size());
        line.start = paragraph.begin;
        // A missing end was read as 0, so a line that begins at 10 without an end gets 14.
        line.end = paragraph.end > paragraph.begin ? paragraph.end : paragraph.begin + 4;
        line.text = capLine(shown);
        line.words = std::move(paragraph.words);
        line.background = std::move(paragraph.background);
        line.agent = paragraph.agent;
        line.translation = paragraph.translation;
        // A translation inside the paragraph wins over the header's; the pronunciation below
        // follows the same rule.
        if (!line.translation && paragraph.key && reader.headTranslations.contains(*paragraph.key))
            line.translation = reader.headTranslations.value(*paragraph.key);
        line.pronunciation = paragraph.roman;
        if (!line.pronunciation && paragraph.key && reader.headRomans.contains(*paragraph.key))
            line.pronunciation = reader.headRomans.value(*paragraph.key);
        // Capped after the choice, so that texts from both places are covered.
        if (line.translation)
            line.translation = capLine(*line.translation);
        if (line.pronunciation)
            line.pronunciation = capLine(*line.pronunciation);
        result.append(std::move(line));
    }
    const double songEnd = std::isfinite(duration) ? duration : 0;
    for (qsizetype i = 0; i < result.size(); ++i) {
        LyricLine &line = result[i];
        if (line.end > line.start)
            continue;
        line.end = i + 1 < result.size() ? result[i + 1].start : std::max(songEnd, line.start + 4);
    }
    return result;
}
