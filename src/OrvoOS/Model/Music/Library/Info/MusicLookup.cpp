/*
 * Strips edition notes from the end of an album title, using two case-insensitive patterns.
 */
#include "Model/Music/Library/Info/MusicLookup.h"

#include "Core/Text/TextTrim.h"

#include <QRegularExpression>

namespace MusicLookup {

QString baseAlbum(const QString &album)
{
    // The lookbehind spares a possessive, so "(Singer's Version)" stays while "(Live Version)"
    // goes.
    static const QRegularExpression bracketed(QStringLiteral(
        "(?i)[\\(\\[][^\\)\\]]*(deluxe|edition|bonus|remaster|expanded|anniversary|special|explicit|clean|platinum"
        "|collector|tour|\\+|message from|(?<!['\u2019]s )version)[^\\)\\]]*[\\)\\]]\\s*$"));
    static const QRegularExpression dashed(
        QStringLiteral("(?i)\\s+-\\s+[^-]*(deluxe|special|expanded|remaster|bonus|edition)[^-]*$"));
    QString text = trimmedSpacesAndTabs(album);
    // Each pass takes the last bracket: "Album (Deluxe) [2011 Remaster]" becomes "Album (Deluxe)",
    // then "Album".
    while (true) {
        const QRegularExpressionMatch match = bracketed.match(text);
        if (!match.hasMatch() || match.capturedStart() == 0)
            break;
        text = trimmedSpacesAndTabs(text.left(match.capturedStart()));
    }
    const QRegularExpressionMatch match = dashed.match(text);
    if (match.hasMatch())
        text = text.left(match.capturedStart());
    return text.isEmpty() ? album : text;
}

} // namespace MusicLookup
