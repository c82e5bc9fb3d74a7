/*
 * Answers two kinds of question about a track's lyrics: which files exist, and whether a text is
 * romanised Japanese or Korean. The first kind only tests paths built by LyricsFiles and opens
 * nothing. The second reads the LRC file, strips its tags, splits it into words and measures how
 * many consist wholly of romanised syllables.
 */
#include "Model/Music/Lyrics/LyricTextChecks.h"

#include "Model/Music/Lyrics/LyricsFiles.h"
#include "Platform/HostFileSystem.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

bool lyricsFileExists(const HostFileSystem &files, const QString &folder, const QString &key, LyricsFiles::Kind kind)
{
    return files.exists(LyricsFiles::path(folder, key, kind));
}

bool isRomanisedWordLong(const QString &word)
{
    if (word.size() < 2)
        return false;
    // Counts graphemes, so a letter with a combining accent is still one letter; the loop stops at
    // two.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    int count = 0;
    while (graphemes.toNextBoundary() != -1 && count < 2)
        ++count;
    return count >= 2;
}

} // namespace

bool MusicLookup::hasLyrics(const HostFileSystem &files, const QString &folder, const QString &key)
{
    using LyricsFiles::Kind;
    return lyricsFileExists(files, folder, key, Kind::lrc) || lyricsFileExists(files, folder, key, Kind::ttml)
        || lyricsFileExists(files, folder, key, Kind::txt);
}

bool MusicLookup::hasSyncedLyrics(const HostFileSystem &files, const QString &folder, const QString &key)
{
    using LyricsFiles::Kind;
    return lyricsFileExists(files, folder, key, Kind::lrc) || lyricsFileExists(files, folder, key, Kind::ttml);
}

bool MusicLookup::hasWordLyrics(const HostFileSystem &files, const QString &folder, const QString &key)
{
    // Goes by the file's extension alone: an LRC file with word tags does not count.
    return lyricsFileExists(files, folder, key, LyricsFiles::Kind::ttml);
}

bool MusicLookup::savedLyricsAreLatinOnly(const HostFileSystem &files, const QString &folder, const QString &key)
{
    const auto text = LyricsFiles::readText(files, LyricsFiles::path(folder, key, LyricsFiles::Kind::lrc));
    return text && looksRomanised(*text);
}

bool MusicLookup::looksRomanised(const QString &text)
{
    static const QRegularExpression tags(QStringLiteral(R"(\[[^\]]*\])"));
    static const QRegularExpression notLetter(QStringLiteral(R"([^\p{L}\p{M}])"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    // The whole word must split into syllables: "tokyo" (to-kyo) and "sarang" (sa-ra-ng) match,
    // while "love" fails at its l and "kitte" at its doubled t.
    static const QRegularExpression syllables(
        QStringLiteral("^(?:(?:[kgsztdnhbpmyrwfjc]|sh|ch|ts|ky|gy|ny|hy|my|ry|py|by)?(?:[aiueo]|eo|eu|ae|oe)|n|ng)+$"));
    QString plain = text;
    // A space takes the tag's place so that the words on either side do not join.
    plain.replace(tags, QStringLiteral(" "));
    plain = plain.toLower();
    QStringList words;
    for (const QString &piece : plain.split(notLetter, Qt::SkipEmptyParts)) {
        if (isRomanisedWordLong(piece))
            words.append(piece);
    }
    // The script test takes the untouched text, so kana in a title tag also rules the text out.
    if (words.size() < 20 || hasNativeScript(text))
        return false;
    const auto matching = std::count_if(words.cbegin(), words.cend(),
                                        [](const QString &word) { return syllables.match(word).hasMatch(); });
    // With 20 words, 15 matches are just enough; the size check above keeps the divisor from being
    // 0.
    return double(matching) / double(words.size()) >= 0.75;
}

bool MusicLookup::hasNativeScript(QStringView text)
{
    // Every range lies below the surrogates, so code units suffice.
    for (const QChar unit : text) {
        const char16_t scalar = unit.unicode();
        if ((scalar >= 0x3040 && scalar <= 0x30FF) || (scalar >= 0xAC00 && scalar <= 0xD7AF)
            || (scalar >= 0x1100 && scalar <= 0x11FF))
            return true;
    }
    return false;
}
