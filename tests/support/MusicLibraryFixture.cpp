/*
 * Supplies a fixed list of songs and turns such a list into tagged audio files on disk. Writing
 * handles one song at a time in two steps, first the sound and then the tags put into that same
 * file. The first step that fails ends the run, and the songs written before it stay in the
 * folder.
 */
#include "MusicLibraryFixture.h"

#include "AudioFixtures.h"
#include "TaggedFixtures.h"

#include <QDir>

namespace MusicLibraryFixture {

QList<Song> songs()
{
    const QColor blue(0x2f, 0x6f, 0xd6);
    const QColor amber(0xe0, 0x9a, 0x2b);
    return {
        {QStringLiteral("01 Harbour Lights.flac"), QStringLiteral("Harbour Lights"), QStringLiteral("Mira Vale"),
         QStringLiteral("Tidewater"), blue},
        {QStringLiteral("02 Salt Wind.flac"), QStringLiteral("Salt Wind"), QStringLiteral("Mira Vale"),
         QStringLiteral("Tidewater"), blue},
        {QStringLiteral("03 Copper Sky.flac"), QStringLiteral("Copper Sky"), QStringLiteral("The Lanterns"),
         QStringLiteral("Ember Roads"), amber},
        {QStringLiteral("04 Slow Harbour.flac"), QStringLiteral("Slow Harbour"), QStringLiteral("The Lanterns"),
         QStringLiteral("Ember Roads"), amber},
        {QStringLiteral("05 Paper Boats.flac"), QStringLiteral("Paper Boats"), QStringLiteral("Juno Park"),
         QStringLiteral("Small Hours"), std::nullopt},
    };
}

bool write(const QString &folder, const QList<Song> &songs)
{
    // mkpath also succeeds when the folder already exists, so the same folder can be given again.
    if (!QDir().mkpath(folder))
        return false;
    for (const Song &song : songs) {
        const QString path = folder + QLatin1Char('/') + song.file;
        if (!AudioFixtures::writeLadder(path, AudioFixtures::Format::flac, {44100, 2, 16, 3}))
            return false;
        QList<TaggedFixtures::Item> items{{QStringLiteral("vorb/TITLE"), song.title},
                                          {QStringLiteral("vorb/ARTIST"), song.artist},
                                          {QStringLiteral("vorb/ALBUM"), song.album}};
        // A song without a cover keeps just the three text items, as "05 Paper Boats.flac" does.
        if (song.cover)
            items.append({QStringLiteral("flac/PICTURE"), QStringLiteral("3"), TaggedFixtures::png(*song.cover, 64)});
        if (!TaggedFixtures::tag(path, items))
            return false;
    }
    return true;
}

} // namespace MusicLibraryFixture
