/*
 * Builds byte strings whose plain comparison gives the library's orders. A title, album or artist
 * key starts with a group byte and goes on with the collation key of the text without its article;
 * titles and albums then add the artist's collation key. Because each collation key closes with a
 * zero byte, a later part counts only when the earlier ones tie.
 */
#include "Model/Music/Browse/LibraryOrder.h"

#include "Model/Music/Browse/LibraryCollator.h"

#include <QtEndian>

namespace {

// Combining marks count too, so a text that starts with one is grouped with the letters.
bool isLetter(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

bool isSkippedLead(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Separator_Space:
        return true;
    default:
        return c == U'\t';
    }
}

// Works on whole code points, so a letter stored as a surrogate pair is still seen as one.
// "(Hello)" skips the bracket and gives 0; "(99)" stops at the 9 and "$5" at the sign, both 1;
// "..." runs out and gives 1 too.
int groupOf(const QString &text)
{
    for (char32_t c : text.toUcs4()) {
        if (!isSkippedLead(c))
            return isLetter(c) ? 0 : 1;
    }
    return 1;
}

// A group as a key's first byte; never zero, which closes a collation key.
void appendPrimary(QByteArray &bytes, const QString &text, const LibraryCollator &collator)
{
    const LibraryOrder::Key key = LibraryOrder::key(text);
    // Letters get byte 1 and the rest byte 2, so "Zebra" sorts before "42".
    bytes.append(char(1 + key.group));
    collator.appendKey(bytes, key.text);
}

QString fileName(const Track &track)
{
    // Without a slash lastIndexOf gives -1, so the whole path is kept.
    return track.path.mid(track.path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

namespace LibraryOrder {

Key key(const QString &text)
{
    static const QLatin1String articles[] = {QLatin1String("The "), QLatin1String("A "), QLatin1String("An ")};
    const QString trimmed = text.trimmed();
    QString rest = trimmed;
    for (const QLatin1String &article : articles) {
        // "the Storm" gives "Storm", while a bare "The" has no space after it and stays whole.
        if (trimmed.size() > article.size() && trimmed.startsWith(article, Qt::CaseInsensitive)) {
            rest = trimmed.mid(article.size());
            break;
        }
    }
    return {groupOf(rest), rest};
}

QByteArray titleKey(const Track &track, const LibraryCollator &collator)
{
    QByteArray bytes;
    appendPrimary(bytes, track.title, collator);
    collator.appendKey(bytes, track.artist);
    return bytes;
}

QByteArray albumKey(const QString &name, const QString &artist, const LibraryCollator &collator)
{
    QByteArray bytes;
    appendPrimary(bytes, name, collator);
    collator.appendKey(bytes, artist);
    return bytes;
}

QByteArray artistKey(const QString &name, const LibraryCollator &collator)
{
    QByteArray bytes;
    appendPrimary(bytes, name, collator);
    return bytes;
}

QByteArray albumTrackKey(const Track &track, const LibraryCollator &collator)
{
    QByteArray bytes;
    // Zero and negative numbers count as no number.
    if (track.trackNumber >= 1) {
        bytes.append(char(1));
        char number[sizeof(qint64)];
        // The most significant byte first, at a fixed width, makes byte order equal number order:
        // 2 ends in 02, 10 in 0A and 256 in 01 00.
        qToBigEndian(track.trackNumber, number);
        bytes.append(number, sizeof number);
    } else {
        bytes.append(char(2));
    }
    collator.appendKey(bytes, fileName(track));
    return bytes;
}

} // namespace LibraryOrder

namespace MusicLibraryOrder {

bool byTitle(const Track &a, const Track &b)
{
    // Follows the user's locale, so it may disagree with a list sorted by a collator made for
    // another one.
    thread_local const LibraryCollator collator;
    return LibraryOrder::titleKey(a, collator) < LibraryOrder::titleKey(b, collator);
}

QList<Track> sortedByTitle(const QList<Track> &tracks, const LibraryCollator &collator)
{
    return LibraryOrder::sorted(tracks, [&collator](const Track &track) { return LibraryOrder::titleKey(track, collator); });
}

} // namespace MusicLibraryOrder
