// needsLookup and needsDetails over 2,000 songs, a quarter with complete lyrics files, half with
// an information entry, next to the same reads done bare: the entry read from the table and a
// stat of each lyrics file the rules look at. Prints the median of several rounds of each, the
// time per call and the ratio; exits 1 when the ratio passes 1.5.
// Run: bin/orvo-benchmark lookup_needs

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/Run/LookupNeeds.h"
#include "Platform/HostDisk.h"

#include "ManualClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

namespace lookup_needs_benchmark {

namespace {

bool statExists(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0;
}

template<typename Fn>
qint64 medianNs(const QList<Track> &tracks, Fn fn)
{
    int sink = 0;
    const qint64 ns = Benchmark::medianNs(9, [&] {
        for (const Track &track : tracks)
            sink += fn(track) ? 1 : 0;
    });
    if (sink < 0)
        std::puts("");
    return ns;
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir cache;
    const QString lyrics = QDir(cache.path()).filePath(QStringLiteral("Lyrics"));
    QDir().mkpath(lyrics);
    ManualClock clock;
    MusicInfo info(QDir(cache.path()).filePath(QStringLiteral("MusicInfo.json")), clock);
    HostDisk disk;
    // In UTC, as the information file gives its stamps.
    const QDateTime now = clock.now().toUTC();
    QList<Track> tracks;
    for (int i = 0; i < 2000; ++i) {
        Track track;
        track.id = QStringLiteral("file-") + QString::number(i, 36);
        track.path = QStringLiteral("/music/") + track.id + QStringLiteral(".mp3");
        track.title = QStringLiteral("Song %1").arg(i);
        track.artist = QStringLiteral("Artist %1").arg(i % 40);
        track.album = i % 5 == 0 ? QString() : QStringLiteral("Album %1").arg(i % 120);
        track.artwork = i % 3 == 0 ? QString::fromUtf16(MusicFiles::kPlaceholderArtwork) : QStringLiteral("/c/%1.img").arg(i);
        track.hasOwnTags = i % 4 != 0;
        if (i % 4 == 1) {
            QFile file(QDir(lyrics).filePath(track.id + QStringLiteral(".lrc")));
            file.open(QIODevice::WriteOnly);
            file.write("[00:01.00]la la\n");
            track.writers = QStringList{QStringLiteral("Ann")};
        }
        if (i % 2 == 0) {
            info.update(track.id, [&](MusicInfoEntry &entry) {
                entry.checked = true;
                entry.version = 10;
                entry.lastTry = now.addDays(-(i % 6));
                entry.wordTried = true;
                entry.scriptChecked = true;
                entry.coverTry = now.addDays(-(i % 5));
            });
        }
        tracks.append(track);
    }
    info.waitForWrites();
    const auto needs = [&](const Track &track) {
        const std::optional<MusicInfoEntry> entry = info[track.id];
        return MusicLookup::needsLookup(track, entry, disk, lyrics, now) | MusicLookup::needsDetails(track, entry, now);
    };
    // The same table read and the same file tests, with the rules' comparisons left out.
    const auto bare = [&](const Track &track) {
        const std::optional<MusicInfoEntry> entry = info[track.id];
        bool any = entry.has_value();
        if (track.hasOwnTags && !track.album.isEmpty()) {
            const QString base = lyrics + u'/' + track.id;
            any |= statExists(base + QStringLiteral(".ttml"));
            any |= statExists(base + QStringLiteral(".lrc"));
        }
        return any;
    };
    needs(tracks.first());
    bare(tracks.first());
    const qint64 ruled = medianNs(tracks, needs);
    const qint64 plain = medianNs(tracks, bare);
    const double ratio = double(ruled) / double(plain);
    std::printf("needsLookup + needsDetails: %.2f ms for %lld songs (%.2f us a song)\n", ruled / 1e6,
                qlonglong(tracks.size()), ruled / 1e3 / tracks.size());
    std::printf("bare reads: %.2f ms (%.2f us a song)\n", plain / 1e6, plain / 1e3 / tracks.size());
    std::printf("ratio: %.2f (at most 1.50)\n", ratio);
    return ratio <= 1.5 ? 0 : 1;
}

} // namespace lookup_needs_benchmark

ORVO_BENCHMARK(lookup_needs)
