/*
 * Reduces titles and artist names to forms that can be compared across catalogues. Comparison goes
 * through matchKey, while titleVariants works on the readable title, because the brackets and
 * dashes it looks for are gone from a key.
 */
#include "Model/Music/Lookup/MatchKeys.h"

#include "Model/Music/Library/FoldedName.h"

#include <QRegularExpression>

namespace {

// Blanks of the Unicode space separators and the tab; line breaks stay.
bool isTitleBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedOfBlanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTitleBlank(text[start]))
        ++start;
    while (end > start && isTitleBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Searches again from the start after each removal, since the positions have shifted. It ends
// because each pattern used here takes at least one character.
QString withoutEvery(QString text, const QRegularExpression &pattern)
{
    for (QRegularExpressionMatch match = pattern.match(text); match.hasMatch(); match = pattern.match(text))
        text.remove(match.capturedStart(), match.capturedLength());
    return trimmedOfBlanks(text);
}

void appendVariant(QStringList &variants, const QString &variant)
{
    if (!variant.isEmpty() && !variants.contains(variant))
        variants.append(variant);
}

} // namespace

namespace MusicLookup {

QString matchKey(const QString &text)
{
    return foldedName(text);
}

bool keyContains(const QString &key, const QString &part)
{
    return !part.isEmpty() && key.contains(part);
}

bool artistsAgree(const QString &a, const QString &b)
{
    const QString keyA = matchKey(a);
    const QString keyB = matchKey(b);
    // Two empty keys agree, but an empty key and a filled one do not, because keyContains refuses
    // the empty part.
    return keyA == keyB || keyContains(keyA, keyB) || keyContains(keyB, keyA);
}

QStringList titleVariants(const QString &title)
{
    static const QRegularExpression featured(
        QStringLiteral(R"((?i)\s*[\(\[]\s*(feat\.?|ft\.?|featuring|with)\s[^\)\]]*[\)\]])"),
        QRegularExpression::UseUnicodePropertiesOption);
    // The words count inside longer ones, so "Remix" and "Remastered" are caught. The lookbehind
    // keeps "(Artist's Version)", which names a recording of its own.
    static const QRegularExpression bracketedVersion(
        QStringLiteral(R"((?i)\s*[\(\[][^\)\]]*(remaster|live|mono|stereo|mix|edit|(?<!['’]s )version)[^\)\]]*[\)\]])"),
        QRegularExpression::UseUnicodePropertiesOption);
    // The dash needs blanks on both sides, so hyphenated words stay, and the note must run to the
    // end of the title.
    static const QRegularExpression dashedVersion(
        QStringLiteral(R"((?i)\s+-\s+[^-]*(remaster|live|mono|stereo|mix|edit|(?<!['’]s )version)[^-]*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    // "Song (feat. X) - 2011 Remaster" gives itself, "Song - 2011 Remaster" and "Song". A title
    // such as "(Live)" reduces to nothing, and appendVariant drops that.
    QStringList variants{title};
    QString reduced = withoutEvery(title, featured);
    appendVariant(variants, reduced);
    reduced = withoutEvery(reduced, bracketedVersion);
    reduced = withoutEvery(reduced, dashedVersion);
    appendVariant(variants, reduced);
    return variants;
}

quint64 stableHash(const QString &text)
{
    quint64 hash = 5381;
    // Goes by code points, not UTF-16 units. "a" gives 5381 * 33 + 97 = 177670.
    for (char32_t scalar : text.toUcs4())
        hash = hash * 33 + scalar;
    return hash;
}

} // namespace MusicLookup
