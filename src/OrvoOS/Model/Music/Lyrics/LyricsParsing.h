#pragma once

#include "Model/Music/Lyrics/LyricLine.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Lyrics texts turned into timed lines. Pure functions, safe on any thread; no input makes a time
// that is not a finite number.
namespace LyricsParsing {

// LRC text: line tags "[mm:ss.xx]" (several per line give one entry each), enhanced word tags
// "<mm:ss.xx>", an "[offset:±ms]" tag, and lines sharing a time with an earlier one read as its
// translation. More than kMaximumSharingOneTime lines at one time are no translations but lines
// of their own, spread as estimate() spreads untimed lines up to the next time (the whole song
// when they are the last). `duration` in seconds, 0 or less when unknown, ends the last line.
QList<LyricLine> parseLRC(const QString &text, double duration);
inline constexpr qsizetype kMaximumSharingOneTime = 3;

// Untimed lines spread from `from` (at least 1.5 s) to 4 s before the song's end, or to 236 s
// when the duration is unknown, each in proportion to its length in characters plus 6.
QList<LyricLine> estimate(const QStringList &lines, double duration, double from);

// A TTML document: one line per paragraph with text, word and background-vocal timings, agent,
// translation and romanisation. None for a document that is not well-formed: the lines before its
// fault may be a sliver of the song, so another source serves better.
std::optional<QList<LyricLine>> parseTTML(const QString &text, double duration);

// A TTML time: colon-separated parts, "s" characters ignored, summed from the right in powers of
// 60. A part that is not a finite number counts 0, as does a sum that overflows.
double ttmlTime(QStringView value);

// Splits at every line-break character, LF, CR, the vertical tab and form feed, NEL and the
// Unicode line and paragraph separators included.
QStringList splitLines(const QString &text);

// Trims tabs and space separators, not line breaks.
QStringView trimSpaces(QStringView text);

// A decimal number such as "-250", "+1.5e3" or ".5"; none for anything else, white space, "nan" and
// "inf" included, and for a value too large to hold.
std::optional<double> readDecimal(QStringView text);

// Every parser cuts a line's texts to this many UTF-16 units at a character's end, and keeps
// a line's first kMaximumLineWords words: the view makes an item for each word (each character of
// CJK text) of the line being sung.
inline constexpr qsizetype kMaximumLineCharacters = 300;
inline constexpr qsizetype kMaximumLineWords = 100;
QString capLine(const QString &text);
// The first words, within kMaximumLineWords and, all their texts together, within
// kMaximumLineCharacters; the word that crosses that bound is cut.
QList<LyricWord> capWords(QList<LyricWord> words);

// The most word tags one LRC text has read, over all its lines; the lines after that have no
// words. A line with thousands of time tags would otherwise read its word tags once per tag.
inline constexpr qsizetype kMaximumWordTags = 100000;

} // namespace LyricsParsing
