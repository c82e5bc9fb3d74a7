#include "Model/Music/Library/Info/MusicLookup.h"

#include <QRegularExpression>

namespace MusicLookup {

namespace {

QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QString baseAlbum(const QString &album)
{
    static const QRegularExpression bracketed(QStringLiteral(
        "(?i)[\\(\\[][^\\)\\]]*(deluxe|edition|bonus|remaster|expanded|anniversary|special|explicit|clean|platinum"
        "|collector|tour|\\+|message from|(?<!['\u2019]s )version)[^\\)\\]]*[\\)\\]]\\s*$"));
    static const QRegularExpression dashed(
        QStringLiteral("(?i)\\s+-\\s+[^-]*(deluxe|special|expanded|remaster|bonus|edition)[^-]*$"));
    QString text = trimmedSpacesAndTabs(album);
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
