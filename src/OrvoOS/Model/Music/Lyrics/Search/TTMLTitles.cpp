/*
 * Pulls the song titles out of a TTML file's metadata by pattern, without parsing the XML, and
 * compares them with a wanted title. Both sides go through titleVariants and matchKey, so one
 * shared key is enough for a match.
 */
#include "Model/Music/Lyrics/Search/TTMLTitles.h"

#include "Model/Music/Lookup/MatchKeys.h"

#include <QRegularExpression>
#include <QSet>

namespace MusicLookup {

QStringList ttmlTitles(const QString &ttml)
{
    // Needs key directly before value, one space apart and in double quotes. Static, so the
    // pattern is built once.
    static const QRegularExpression musicName(QStringLiteral("key=\"musicName\" value=\"([^\"]*)\""));
    QStringList titles;
    QRegularExpressionMatchIterator matches = musicName.globalMatch(ttml);
    while (matches.hasNext()) {
        QString title = matches.next().captured(1);
        // "&amp;" last, so "&amp;lt;" stays "&lt;".
        title.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        titles.append(title);
    }
    return titles;
}

bool ttmlMatches(const QString &ttml, const QString &title)
{
    const QStringList titles = ttmlTitles(ttml);
    if (titles.isEmpty())
        return true;
    // The wanted keys are computed once, so each title in the file costs only set lookups.
    QSet<QString> wanted;
    for (const QString &variant : titleVariants(title))
        wanted.insert(matchKey(variant));
    for (const QString &named : titles) {
        for (const QString &variant : titleVariants(named)) {
            if (wanted.contains(matchKey(variant)))
                return true;
        }
    }
    return false;
}

} // namespace MusicLookup
