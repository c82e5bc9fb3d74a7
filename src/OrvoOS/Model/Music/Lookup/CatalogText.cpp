/*
 * Takes file names and titles apart and compares them for the catalogue lookups. guess and
 * fileNameParts share the same cleaning patterns and partsOf, similarity works on match keys,
 * stores picks storefronts from the characters of a text, and webAddress filters links. The
 * functions depend only on their arguments; the two patterns are static constants built at first
 * use.
 */
#include "Model/Music/Lookup/CatalogText.h"

#include "Model/Music/Lookup/LookupMatch.h"
#include "Model/Music/Lookup/MatchKeys.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace {

// Splits at user-perceived characters, so a letter with a combining accent, or an emoji of several
// code units, counts as one edit in similarity.
QStringList graphemes(const QString &text)
{
    QStringList pieces;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() >= 0) {
        const qsizetype end = finder.position();
        if (end > start)
            pieces.append(text.mid(start, end - start));
        start = end;
    }
    return pieces;
}

bool isSpaceNotBreak(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

const QRegularExpression &trailingBrackets()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\[[^\]]*\]\s*$)"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// At most three digits, and a dash, dot or blank must follow: "07 - Song" and "7. Song" lose the
// number, while "1999 Song" keeps it because a fourth digit stands where the separator must be.
const QRegularExpression &leadingTrackNumber()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*\d{1,3}\s*[-.\s]\s*)"), QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QStringList partsOf(const QString &text)
{
    QStringList parts;
    for (const QString &piece : text.split(QStringLiteral(" - "))) {
        const QString trimmed = MusicLookup::trimmedOfSpaces(piece);
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    return parts;
}

// Works on whole code points instead of UTF-16 units; both bounds are included.
bool anyScalarIn(const QString &text, char32_t low, char32_t high)
{
    const QList<uint> scalars = text.toUcs4();
    return std::any_of(scalars.cbegin(), scalars.cend(), [=](uint v) { return v >= low && v <= high; });
}

} // namespace

namespace MusicLookup {

// Strict parsing refuses malformed text instead of repairing it. Relative links and other schemes,
// such as file, give nothing.
std::optional<QUrl> webAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    return url;
}

QString trimmedOfSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceNotBreak(text[start]))
        ++start;
    while (end > start && isSpaceNotBreak(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

double similarity(const QString &a, const QString &b)
{
    const QStringList x = graphemes(matchKey(a));
    const QStringList y = graphemes(matchKey(b));
    if (x.isEmpty() || y.isEmpty())
        return 0;
    // Edit distance with a single row: before step i, row[j] is the distance between the first i -
    // 1 characters of x and the first j of y. diagonal keeps the value from the upper left, which
    // row[j] would otherwise have overwritten. The keys "cat" and "cart" are 1 apart, the longer
    // has 4 characters, so the result is 1 - 1/4 = 0.75.
    std::vector<qsizetype> row(y.size() + 1);
    for (qsizetype j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= x.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return 1.0 - double(row[y.size()]) / double(std::max(x.size(), y.size()));
}

FileNameGuess guess(const QString &fileName)
{
    QString text = fileName;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    // The bracket group goes before the name is split, so a " - " inside it makes no part of its
    // own.
    const QRegularExpressionMatch brackets = trailingBrackets().match(text);
    if (brackets.hasMatch() && brackets.capturedStart() > 0)
        text.truncate(brackets.capturedStart());
    text.remove(leadingTrackNumber());
    const QStringList parts = partsOf(text);
    // With fewer than two parts there is no artist and the whole cleaned text is the title.
    // Otherwise only the first part is the artist: "A - B - C" gives A and "B - C".
    if (parts.size() < 2)
        return {std::nullopt, trimmedOfSpaces(text)};
    return {parts.first(), parts.mid(1).join(QStringLiteral(" - "))};
}

QStringList fileNameParts(const QString &fileName)
{
    QString text = fileName;
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    const QRegularExpressionMatch brackets = trailingBrackets().match(text);
    if (brackets.hasMatch())
        text.truncate(brackets.capturedStart());
    text.remove(leadingTrackNumber());
    return partsOf(text);
}

QList<std::optional<QString>> stores(const QString &text, const std::optional<QString> &region)
{
    // Kana is tested before Han because Japanese text mixes the two; the other way round, a title
    // with both would go to TW and HK instead of JP.
    QStringList script;
    if (anyScalarIn(text, 0x3040, 0x30FF))
        script = {QStringLiteral("JP")};
    else if (anyScalarIn(text, 0xAC00, 0xD7AF))
        script = {QStringLiteral("KR")};
    else if (anyScalarIn(text, 0x4E00, 0x9FFF))
        script = {QStringLiteral("TW"), QStringLiteral("HK")};
    std::optional<QString> home;
    if (region && region->size() == 2 && *region != QLatin1String("CN"))
        home = region;
    // The home entry is added even when it holds no region, which keeps the list from being empty.
    // Hangul text with region "US" gives US, KR; with "KR" it gives KR alone.
    QList<std::optional<QString>> result{home};
    for (const QString &code : std::as_const(script)) {
        if (code != home)
            result.append(code);
    }
    return result;
}

} // namespace MusicLookup
