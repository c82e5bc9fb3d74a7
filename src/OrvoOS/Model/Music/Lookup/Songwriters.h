#pragma once

#include <QJsonObject>
#include <QStringList>

#include <optional>

struct LookupCall;

namespace MusicLookup {

// Who wrote a song, from the MusicBrainz work it is: four ever looser work searches, then a
// matching recording's performed work. Nothing when a search could not be asked; an empty list
// when the searches ran and named no writer. Blocking; for lookup threads.
std::optional<QStringList> songwriters(const LookupCall &call, const QString &title, const QString &artist,
                                       double length);

// The composers, lyricists and writers a work's relations name, in order, each once.
QStringList workWriters(const QJsonObject &work);
// The title's words split at anything not a letter, mark or digit, joined by one blank; the
// search syntax's operators among them written in small letters so they stay words.
QString cleanedWords(const QString &title);

} // namespace MusicLookup
