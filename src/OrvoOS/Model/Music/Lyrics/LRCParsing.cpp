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

double lrcTagSeconds(const QRegularExpressionMatch &match)
{
    QString seconds = match.captured(2);
    seconds.replace(u':', u'.');
    return lrcNumber(match.capturedView(1)) * 60 + lrcNumber(seconds);
}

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
            if (i == 0 && previousEndedInWord && !words.isEmpty()) {
                words.last().text += piece;
            } else {
                words.append({piece.toString(), segment.time, segment.time});
            }
        }
        previousEndedInWord = !pieces.last().isEmpty();
    }
    for (qsizetype i = 1; i < words.size(); ++i)
        words[i].start = std::max(words[i].start, words[i - 1].start);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const double limit = i + 1 < words.size() ? words[i + 1].start : end;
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

} // namespace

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

QList<LyricLine> LyricsParsing::parseLRC(const QString &text, double duration)
{
    double offset = 0;
    QList<LrcEntry> entries;
    for (const QString &raw : splitLines(text)) {
        const QStringView line = trimSpaces(raw);
        if (line.startsWith(QLatin1StringView("[offset:"), Qt::CaseInsensitive)) {
            const QStringView value = line.mid(8).chopped(line.size() > 8 ? 1 : 0);
            if (const auto milliseconds = readDecimal(trimSpaces(value))) {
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
            taggedFrom = tag.capturedEnd();
        }
        const QString tagged = line.mid(taggedFrom).toString();
        QString shown = tagged;
        shown.remove(lrcWordTag());
        shown = trimSpaces(shown).toString();
        for (double time : std::as_const(times))
            entries.append({time, shown, tagged});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LrcEntry &a, const LrcEntry &b) { return a.time < b.time; });

    struct Merged
    {
        LrcEntry entry;
        std::optional<QString> translation;
    };
    QList<Merged> merged;
    for (const LrcEntry &entry : std::as_const(entries)) {
        if (entry.shown.isEmpty())
            continue;
        if (!merged.isEmpty() && std::abs(entry.time - merged.last().entry.time) < 0.001)
            merged.last().translation = entry.shown;
        else
            merged.append({entry, std::nullopt});
    }

    const double songEnd = knownDuration(duration);
    qsizetype budget = kMaximumWordTags;
    QList<LyricLine> lines;
    lines.reserve(merged.size());
    for (qsizetype i = 0; i < merged.size(); ++i) {
        LyricLine line;
        line.id = int(i);
        line.start = merged[i].entry.time;
        line.end = i + 1 < merged.size() ? merged[i + 1].entry.time : std::max(songEnd, line.start + 4);
        line.text = merged[i].entry.shown;
        line.words = lrcWords(merged[i].entry.tagged, line.start, line.end, offset, budget);
        line.translation = merged[i].translation;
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
    if (kept.isEmpty())
        return {};
    const double count = double(kept.size());
    const double first = std::max(std::isfinite(from) ? from : 0, 1.5);
    const double songEnd = knownDuration(duration);
    const double last = songEnd > 0 ? std::max(songEnd - 4, first + count) : std::max(first + count, 236.0);

    QList<double> weights;
    double total = 0;
    for (const QString &line : std::as_const(kept)) {
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, line);
        double characters = 0;
        while (graphemes.toNextBoundary() != -1)
            ++characters;
        weights.append(characters + 6);
        total += characters + 6;
    }
    QList<LyricLine> timed;
    double t = first;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        LyricLine line;
        line.id = int(i);
        line.start = t;
        t += (last - first) * weights[i] / total;
        line.end = t;
        line.text = kept[i];
        timed.append(std::move(line));
    }
    return timed;
}
