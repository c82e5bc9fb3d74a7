/*
 * Builds a music library on disk by encoding one short file per row of a format table, then
 * copying those files in turn and tagging each copy. Encoding runs once per row, however many
 * songs are asked for. Song number alone decides a copy's kind, album, artist, track and tags, so
 * equal counts give the same layout. The first failure ends the run, leaving what was already
 * written in place.
 */
#include "GeneratedLibrary.h"

#include "AudioFixtures.h"
#include "TaggedFixtures.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <iterator>

namespace GeneratedLibrary {

namespace {

struct Template
{
    AudioFixtures::Format format;
    const char *extension;
    bool cover;
};

// A row's position is also its index in Files::templates, so reordering rows changes which kind
// callers find there.
constexpr Template kTemplates[] = {
    {AudioFixtures::Format::mp3, "mp3", false}, {AudioFixtures::Format::mp3, "mp3", true},
    {AudioFixtures::Format::flac, "flac", false}, {AudioFixtures::Format::flac, "flac", true},
    {AudioFixtures::Format::aac, "m4a", false}, {AudioFixtures::Format::aac, "m4a", true},
    {AudioFixtures::Format::alac, "m4a", false}, {AudioFixtures::Format::alac, "m4a", true},
    {AudioFixtures::Format::wav, "wav", false}, {AudioFixtures::Format::aiff, "aiff", true},
};

// The tags of one song in the native space of its kind.
QList<TaggedFixtures::Item> tagsFor(const Template &t, int song, const QByteArray &cover)
{
    const int album = song / kSongsPerAlbum;
    const QString title = QStringLiteral("Song %1").arg(song);
    // Matches the folder's artist number in write(): album 400 is by Artist 0 again.
    const QString artist = QStringLiteral("Artist %1").arg(album % 400);
    const QString albumName = QStringLiteral("Album %1").arg(album);
    const QString number = QString::number(song % kSongsPerAlbum + 1);
    QList<TaggedFixtures::Item> items;
    if (t.format == AudioFixtures::Format::flac) {
        items = {{"vorb/TITLE", title}, {"vorb/ARTIST", artist}, {"vorb/ALBUM", albumName}, {"vorb/TRACKNUMBER", number}};
        if (t.cover)
            items.append({"flac/PICTURE", "3", cover});
    } else if (t.extension == QByteArray("m4a")) {
        // Both AAC and ALAC land here, as they share the extension. Track numbers carry the
        // album's total: song 7 gets "3/5".
        items = {{QString::fromUtf16(u"itsk/\u00a9nam"), title}, {QString::fromUtf16(u"itsk/\u00a9ART"), artist},
                 {QString::fromUtf16(u"itsk/\u00a9alb"), albumName}, {"itsk/trkn", number + "/5"}};
        if (t.cover)
            items.append({"itsk/covr", "", cover});
    } else {
        items = {{"id3/TIT2", title}, {"id3/TPE1", artist}, {"id3/TALB", albumName}, {"id3/TRCK", number}};
        if (t.cover)
            items.append({"id3/APIC", "", cover});
    }
    return items;
}

} // namespace

std::optional<Files> write(const QString &folder, const QString &scratch, int count)
{
    Files files;
    for (const Template &t : kTemplates) {
        // The running number keeps apart rows that share an extension.
        const QString path = scratch + QStringLiteral("/template-%1.%2").arg(files.templates.size()).arg(QLatin1StringView(t.extension));
        if (!AudioFixtures::writeLadder(path, t.format, {22050, 1, 16, 1}))
            return std::fprintf(stderr, "could not encode %s\n", t.extension), std::nullopt;
        files.templates.append(path);
    }
    QByteArray cover;
    for (int i = 0; i < count; ++i) {
        // Ten kinds over five-song albums: even albums take the first five rows, odd ones the
        // rest.
        const int kind = i % int(std::size(kTemplates));
        const int album = i / kSongsPerAlbum;
        // Made once per album and reused for its other songs. Albums 0 and 360 share a hue but
        // differ in saturation, 128 and 129.
        if (i % kSongsPerAlbum == 0)
            cover = TaggedFixtures::jpeg(QColor::fromHsv(album % 360, 128 + album / 360 % 128, 200), 300);
        const QString albumFolder = folder + QString::asprintf("/Artist %03d/Album %04d", album % 400, album);
        QDir().mkpath(albumFolder);
        const QString path = albumFolder + QString::asprintf("/Track %d.", i % kSongsPerAlbum + 1)
            + QLatin1StringView(kTemplates[kind].extension);
        // QFile::copy refuses to overwrite, so a folder already holding these songs fails here, as
        // does one mkpath could not make.
        if (!QFile::copy(files.templates.at(kind), path) || !TaggedFixtures::tag(path, tagsFor(kTemplates[kind], i, cover)))
            return std::fprintf(stderr, "could not make %s\n", qPrintable(path)), std::nullopt;
        files.songs.append(path);
    }
    return files;
}

} // namespace GeneratedLibrary
