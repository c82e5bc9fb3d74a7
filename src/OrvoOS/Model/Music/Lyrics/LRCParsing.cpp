/*
 * Turns lyric text into timed lines. parseLRC() reads tags into entries, sorts them by time and
 * groups those at one time into runs; a run becomes one line, perhaps with a translation, or, when
 * too long, several lines spread up to the next run. Ends and word timings come last, since they
 * need the following line's start. estimate() has no tags to go by and spreads all its lines with
 * the same helper.
 */
#include "Model/Music/Lyrics/LyricsParsing.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// \d is every script's decimal digit; a capture in other digits than ASCII then reads as 0.
const QRegularExpression &lrcLineTag()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[(\d{1,3}):(\d{1,2}(?:[.:]\d{1,3})?)\])"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression &lrcWordTag()
{
    static const QRegularExpression pattern(QStringLiteral(R"(<(\d{1,3}):(\d{1,2}(?:\.\d{1,3})?)>)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

double lrcNumber(QStringView text)
{
    return LyricsParsing::readDecimal(text).value_or(0);
}

// A colon before the fraction is read as a dot: [01:02:50] gives 1 * 60 + 2.50 = 62.5 s.
double lrcTagSeconds(const QRegularExpressionMatch &match)
{
    QString seconds = match.captured(2);
    seconds.replace(u':', u'.');
    return lrcNumber(match.capturedView(1)) * 60 + lrcNumber(seconds);
}

// One time tag of a line; a line with several tags makes several of these with the same text.
// `shown` has the word tags taken out, `tagged` keeps them for lrcWords().
struct LrcEntry
{
    double time = 0;
    QString shown;
    QString tagged;
};

struct LrcSegment
{
    double time = 0;
    QStringView text;
};

// Word timings of one line's tagged text; `budget` is how many word tags the whole text may still
// read.
QList<LyricWord> lrcWords(const QString &tagged, double start, double end, double offset, qsizetype &budget)
{
    if (budget <= 0)
        return {};
    QList<LrcSegment> segments;
    qsizetype from = 0;
    double time = start;
    auto tags = lrcWordTag().globalMatch(tagged);
    if (!tags.hasNext())
        return {};
    while (tags.hasNext() && budget > 0) {
        --budget;
        const QRegularExpressionMatch tag = tags.next();
        // A tag times the text after it, so the text before it still gets the previous time. In a
        // line at 10 s, "<00:10.00>Hel<00:10.40>lo you" gives an empty segment and "Hel" at 10,
        // then "lo you" at 10.4.
        segments.append({time, QStringView(tagged).mid(from, tag.capturedStart() - from)});
        time = std::max(start, lrcTagSeconds(tag) - offset);
        from = tag.capturedEnd();
    }
    segments.append({time, QStringView(tagged).mid(from)});

    QList<LyricWord> words;
    bool previousEndedInWord = false;
    for (const LrcSegment &segment : std::as_const(segments)) {
        if (segment.text.isEmpty())
            continue;
        const QList<QStringView> pieces = segment.text.split(u' ');
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const QStringView piece = pieces[i];
            if (piece.isEmpty())
                continue;
            // No space between two segments means the tag stood inside a word: "Hel" and "lo you"
            // become "Hello" at 10 and "you" at 10.4.
            if (i == 0 && previousEndedInWord && !words.isEmpty()) {
                words.last().text += piece;
            } else {
                words.append({piece.toString(), segment.time, segment.time});
            }
        }
        previousEndedInWord = !pieces.last().isEmpty();
    }
    // Tags may run backwards; a word then takes the start of the one before it, so starts never
    // fall.
    for (qsizetype i = 1; i < words.size(); ++i)
        words[i].start = std::max(words[i].start, words[i - 1].start);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const double limit = i + 1 < words.size() ? words[i + 1].start : end;
        // A word lasts until the next one starts, but 1.6 s at most, so it does not stretch over a
        // pause. Where that leaves no length, as for words sharing a start, it gets 0.3 s.
        words[i].end = std::min(words[i].start + 1.6, limit);
        if (!(words[i].end > words[i].start))
            words[i].end = words[i].start + 0.3;
    }
    return words;
}

double knownDuration(double duration)
{
    return std::isfinite(duration) ? duration : 0;
}

// The text cut to at most `units` UTF-16 units at a character boundary, or, when its first
// character is longer than that, between two code points of it. Characters are found in a little
// more than is kept, so a huge text costs no more than a short one.
QString cutAt(const QString &text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    const QString head = text.left(units + 32);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, head);
    graphemes.setPosition(units);
    qsizetype cut = graphemes.isAtBoundary() ? units : graphemes.toPreviousBoundary();
    // A high surrogate just before the cut would lose its other half, so it goes too. With room
    // for one unit nothing is left then, a case capWords() handles by dropping the word.
    if (cut <= 0)
        cut = units > 0 && text[units - 1].isHighSurrogate() ? units - 1 : units;
    return text.left(cut);
}

// Where untimed lines starting at `first` end: 4 s before the song's end, or at 236 s when its
// length is unknown, and never sooner than a second a line.
double spreadEnd(double first, qsizetype count, double songEnd)
{
    const double atLeast = first + double(count);
    return songEnd > 0 ? std::max(songEnd - 4, atLeast) : std::max(atLeast, 236.0);
}

// Lines from `first` to `last`, each lasting in proportion to its characters + 6. Times are
// blends of the two ends, so no span of huge ends overflows.
QList<LyricLine> spreadLines(const QStringList &texts, double first, double last)
{
    QList<double> weights;
    double total = 0;
    for (const QString &text : texts) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, LyricsParsing::capLine(text));
        double characters = 0;
        while (graphemes.toNextBoundary() != -1)
            ++characters;
        // The 6 gives short lines a minimum share: lines of 4 and 14 characters weigh 10 and 20,
        // and split 30 s into 10 and 20.
        weights.append(characters + 6);
        total += characters + 6;
    }
    const auto at = [first, last](double share) {
        return std::clamp(first * (1 - share) + last * share, std::min(first, last), std::max(first, last));
    };
    QList<LyricLine> timed;
    double done = 0;
    double t = first;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        LyricLine line;
        line.id = int(i);
        line.start = t;
        done += weights[i];
        t = i + 1 < texts.size() ? at(done / total) : last;
        line.end = t;
        line.text = LyricsParsing::capLine(texts[i]);
        timed.append(std::move(line));
    }
    return timed;
}

} // namespace

// A CR LF pair splits twice and leaves an empty line between, which parseLRC() and estimate() pass
// over.
QStringList LyricsParsing::splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("[\\n\\r\\x{000B}\\x{000C}\\x{0085}\\x{2028}\\x{2029}]"));
    return text.split(breaks);
}

QStringView LyricsParsing::trimSpaces(QStringView text)
{
    const auto isSpace = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// The pattern admits plain ASCII decimals, so inf, nan and grouped digits are refused. A number
// too large for a double, such as 1e999, also gives nothing.
std::optional<double> LyricsParsing::readDecimal(QStringView text)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?$)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString LyricsParsing::capLine(const QString &text)
{
    return cutAt(text, kMaximumLineCharacters);
}

QList<LyricWord> LyricsParsing::capWords(QList<LyricWord> words)
{
    if (words.size() > kMaximumLineWords)
        words.resize(kMaximumLineWords);
    qsizetype room = kMaximumLineCharacters;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (room <= 0) {
            words.resize(i);
            break;
        }
        if (words[i].text.size() > room) {
            words[i].text = cutAt(words[i].text, room);
            if (words[i].text.isEmpty()) {
                words.resize(i);
                break;
            }
        }
        room -= words[i].text.size();
    }
    return words;
}

QList<LyricLine> LyricsParsing::parseLRC(const QString &text, double duration)
{
    double offset = 0;
    QList<LrcEntry> entries;
    for (const QString &raw : splitLines(text)) {
        const QStringView line = trimSpaces(raw);
        if (line.startsWith(QLatin1StringView("[offset:"), Qt::CaseInsensitive)) {
            // Drops the closing bracket. A line that stops at the colon has nothing left to chop,
            // and chopped() must not be asked for more than there is.
            const QStringView value = line.mid(8).chopped(line.size() > 8 ? 1 : 0);
            if (const auto milliseconds = readDecimal(trimSpaces(value))) {
                // A positive offset makes lines earlier: [offset:500] turns [00:10.00] into 9.5 s.
                offset = *milliseconds / 1000;
                continue;
            }
        }
        auto tags = lrcLineTag().globalMatch(line);
        if (!tags.hasNext())
            continue;
        QList<double> times;
        qsizetype taggedFrom = 0;
        while (tags.hasNext()) {
            const QRegularExpressionMatch tag = tags.next();
            times.append(lrcTagSeconds(tag) - offset);
            // Text before or between the tags is dropped; what follows the last one belongs to
            // every time in the line.
            taggedFrom = tag.capturedEnd();
        }
        const QString tagged = line.mid(taggedFrom).toString();
        QString shown = tagged;
        shown.remove(lrcWordTag());
        shown = trimSpaces(shown).toString();
        for (double time : std::as_const(times))
            entries.append({time, shown, tagged});
    }
    // The sort must be stable: entries at one time keep their order in the text, which decides
    // below which is the line and which its translation.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LrcEntry &a, const LrcEntry &b) { return a.time < b.time; });

    // Entries with text, in runs sharing one time.
    QList<QList<LrcEntry>> runs;
    for (const LrcEntry &entry : std::as_const(entries)) {
        // A tag without text makes no line and does not end the one before it, which lasts until
        // the next line with text.
        if (entry.shown.isEmpty())
            continue;
        if (!runs.isEmpty() && std::abs(entry.time - runs.last().first().time) < 0.001)
            runs.last().append(entry);
        else
            runs.append({entry});
    }

    const double songEnd = knownDuration(duration);
    struct Pending
    {
        LrcEntry entry;
        std::optional<double> end;
        std::optional<QString> translation;
    };
    QList<Pending> pending;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const QList<LrcEntry> &run = runs[r];
        // In a short run the first text is the line and the last its translation; texts between
        // them are dropped. A longer run is treated as untimed text and spread out.
        if (run.size() <= kMaximumSharingOneTime) {
            pending.append({run.first(), std::nullopt, std::nullopt});
            if (run.size() > 1)
                pending.last().translation = run.last().shown;
            continue;
        }
        QStringList texts;
        for (const LrcEntry &entry : run)
            texts.append(entry.shown);
        const double first = run.first().time;
        const double last = r + 1 < runs.size() ? runs[r + 1].first().time : spreadEnd(first, run.size(), songEnd);
        const QList<LyricLine> spread = spreadLines(texts, first, last);
        for (qsizetype i = 0; i < run.size(); ++i) {
            LrcEntry entry = run[i];
            entry.time = spread[i].start;
            pending.append({entry, spread[i].end, std::nullopt});
        }
    }

    qsizetype budget = kMaximumWordTags;
    QList<LyricLine> lines;
    lines.reserve(pending.size());
    for (qsizetype i = 0; i < pending.size(); ++i) {
        LyricLine line;
        line.id = int(i);
        line.start = pending[i].entry.time;
        // Spread lines bring their own end, others last until the next start. A final line at 200
        // s ends at 210 in a song of 210 s, or at 204 when the length is unknown.
        line.end = pending[i].end.value_or(i + 1 < pending.size() ? pending[i + 1].entry.time
                                                                   : std::max(songEnd, line.start + 4));
        line.text = capLine(pending[i].entry.shown);
        // The budget is shared by all lines; once it is used up, later lines come without word
        // timings.
        line.words = capWords(lrcWords(pending[i].entry.tagged, line.start, line.end, offset, budget));
        if (pending[i].translation)
            line.translation = capLine(*pending[i].translation);
        lines.append(std::move(line));
    }
    return lines;
}

QList<LyricLine> LyricsParsing::estimate(const QStringList &lines, double duration, double from)
{
    QStringList kept;
    for (const QString &line : lines) {
        const QStringView trimmed = trimSpaces(line);
        if (!trimmed.isEmpty())
            kept.append(trimmed.toString());
    }
    // The first line never starts before 1.5 s. If no line has text, the list comes back empty.
    const double first = std::max(std::isfinite(from) ? from : 0, 1.5);
    return spreadLines(kept, first, spreadEnd(first, kept.size(), knownDuration(duration)));
}
