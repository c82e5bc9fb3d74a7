#pragma once

#include <QString>
#include <QStringView>

class HostFileSystem;

// What lyrics a track already has, by the names in the Lyrics folder `folder` (an empty file
// counts, a ".ttml.rejected" one never does), and whether a text is Japanese or Korean written in
// Latin letters. Safe on any thread; a file-system error counts as a missing file.
namespace MusicLookup {

bool hasLyrics(const HostFileSystem &files, const QString &folder, const QString &key);
bool hasSyncedLyrics(const HostFileSystem &files, const QString &folder, const QString &key);
bool hasWordLyrics(const HostFileSystem &files, const QString &folder, const QString &key);
// The track's LRC file reads as romanised; false when it is missing or not UTF-8.
bool savedLyricsAreLatinOnly(const HostFileSystem &files, const QString &folder, const QString &key);

// At least 20 words of two letters or more, bracketed tags left out, no kana or Hangul anywhere,
// and three in four of the words made of romanised syllables.
bool looksRomanised(const QString &text);
// Any kana, Hangul syllable or Hangul jamo; Chinese characters alone do not count.
bool hasNativeScript(QStringView text);

} // namespace MusicLookup
