#pragma once

#include "Core/WorkScheduler/FailureNotice.h"
#include "Model/Music/Library/Cache/MusicCache.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

class HostFileSystem;
class MusicWeb;

// How lyric lines are machine-translated: batched into few requests to the web translation
// endpoint, each result kept as a JSON array of strings in the Translations folder.
namespace LyricsTranslating {

// Joined texts of a batch stay within this many UTF-8 bytes, unless one line alone is longer.
constexpr qsizetype kBatchBytes = 3500;

// The lines in order, cut where the next line would take a batch's joined text past kBatchBytes.
QList<QStringList> batches(const QStringList &lines);
// The translation in a 200 answer's body: the first texts of its segments, joined; nothing for
// any other shape.
std::optional<QString> answerText(const QByteArray &body);
// Nothing but blanks and tabs: nothing worth translating on its own.
bool isBlank(const QString &text);
// The texts' SHA-256 in hex: lyrics with as many lines but other texts hash differently.
QString textsHash(const QStringList &texts);
// The cache file of a song's lines in a language.
QString cacheFileName(const QString &cacheKey, const QStringList &lines, const QString &language);

// Where translations go and are kept, and who hears how each write went.
struct Session
{
    MusicWeb &web;
    HostFileSystem &files;
    MusicCache cache;
    FailureNotice::Reporter written;
};

// One translation per line, "" where a line has nothing to translate, from the cache file or the
// endpoint; nothing when a request failed, and then nothing is written. Blocking; never on the
// GUI thread.
std::optional<QStringList> translate(const Session &session, const QStringList &lines, const QString &language,
                                     const QString &cacheKey);

} // namespace LyricsTranslating
