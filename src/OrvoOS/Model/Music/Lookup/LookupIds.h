#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Ids that services hand us end up in request paths and file names, so only their expected forms
// pass: nothing like "../x" or "?a" ever does.
namespace MusicLookup {

// A MusicBrainz id: a UUID in its 8-4-4-4-12 form of lower- or upper-case hex digits.
bool isMusicBrainzId(const QString &text);
// A numeric id (iTunes, Discogs, NetEase): a JSON number that is a whole number of magnitude below 2^53,
// written in decimal; nothing for texts, fractions and larger numbers.
std::optional<QString> numericId(const QJsonValue &value);
// A phrase of the services' search syntax: in double quotes, with "\" and "\"" escaped.
QString quotedPhrase(const QString &text);

} // namespace MusicLookup
