// A batch lookup of 2,000 generated songs over instant loopback services, each service on a server
// of its own, on a test clock that jumps to the next due wait whenever every lookup task sleeps on
// it. While the batch runs, the player's details lookups go one after another, Song Info asks its
// three sources for a few songs, and halfway through an urgent lookup of the song being started
// comes in. Prints the simulated time, the requests each service got, the wall time and the load;
// exits 1 when a service got more requests in some window than its rate gate allows, or when the
// urgent lookup's first request waited longer than one token interval of the store's gate.
// Run: bin/orvo-benchmark lookup_run

#include "BenchmarkProgram.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Lookup/Details/WebSongDetailSources.h"
#include "Model/Music/Lookup/Run/LibraryLookups.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Model/Music/Lyrics/Search/TTMLTitles.h"
#include "Model/Music/Lyrics/Search/WebLyricSearches.h"
#include "Platform/HostDisk.h"

#include "LoopbackHttpServer.h"
#include "ManualClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace lookup_run_benchmark {

namespace {

constexpr int kSongs = 2000;
// The player asks for the details of the songs it shows; here every 50th, one after another.
constexpr int kDetailsEvery = 50;
constexpr int kSongInfoSongs = 10;

// One service: its loopback server and, for the two rate-limited ones, its gate's numbers.
struct Service
{
    const char *name;
    QUrl MusicWebEndpoints::*base;
    double intervalMs = 0;
    double burst = 0;
    std::unique_ptr<LoopbackHttpServer> server = std::make_unique<LoopbackHttpServer>();
};

QList<Track> generatedSongs()
{
    QList<Track> songs;
    for (int i = 0; i < kSongs; ++i) {
        const int album = i / 10;
        Track track;
        track.id = QStringLiteral("file-bench-") + QString::number(i, 36);
        track.path = QStringLiteral("/music/bench/%1.flac").arg(i);
        track.hasOwnTags = i % 8 != 7;
        track.title = track.hasOwnTags ? QStringLiteral("Song %1").arg(i) : QStringLiteral("%1").arg(i);
        track.artist = track.hasOwnTags ? QStringLiteral("Artist %1").arg(album % 97) : QString();
        track.album = track.hasOwnTags ? QStringLiteral("Album %1").arg(album) : QString();
        track.length = 180 + i % 60;
        track.artwork = album % 3 == 0 ? QString::fromUtf16(MusicFiles::kPlaceholderArtwork)
                                       : QStringLiteral("/music/bench/cover-%1.png").arg(album);
        songs.append(track);
    }
    return songs;
}

// The first window [t_i, t_j] holding more requests than a full gate lets through in it, as text.
QString gateBreach(QList<qint64> times, double burst, double intervalMs)
{
    std::sort(times.begin(), times.end());
    for (qsizetype j = 0; j < times.size(); ++j) {
        for (qsizetype i = 0; i < j; ++i) {
            const double allowed = burst + double(times[j] - times[i]) / intervalMs;
            if (double(j - i + 1) > allowed + 1e-9)
                return QStringLiteral("%1 requests from %2 ms to %3 ms, %4 allowed")
                    .arg(j - i + 1).arg(times[i]).arg(times[j]).arg(allowed, 0, 'f', 2);
        }
    }
    return QString();
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MusicWebEndpoints::confineToLoopback();
    const QString loadBefore = loadAverage();

    std::vector<Service> services;
    services.push_back({"iTunes Search", &MusicWebEndpoints::storeSearch, 4000, 6});
    services.push_back({"MusicBrainz", &MusicWebEndpoints::musicBrainz, 1100, 1});
    services.push_back({"Cover Art Archive", &MusicWebEndpoints::coverArtArchive});
    services.push_back({"Discogs", &MusicWebEndpoints::discogs});
    services.push_back({"Deezer", &MusicWebEndpoints::deezer});
    services.push_back({"TheAudioDB", &MusicWebEndpoints::audioDB});
    services.push_back({"LRCLIB", &MusicWebEndpoints::lrclib});
    services.push_back({"NetEase", &MusicWebEndpoints::netease});
    services.push_back({"word-timed lyrics", &MusicWebEndpoints::wordTimedLyrics});
    services.push_back({"translation", &MusicWebEndpoints::translation});

    ManualClock clock;
    MusicWebEndpoints endpoints;
    endpoints.contact = QStringLiteral("https://example.invalid");
    endpoints.discogsKey = QStringLiteral("benchmark-key");
    endpoints.discogsSecret = QStringLiteral("benchmark-secret");
    for (Service &service : services) {
        endpoints.*service.base = service.server->base();
        service.server->stampWith([&clock] { return clock.uptimeMs(); });
    }
    // Every service answers at once and finds nothing, so each song goes through every step.
    const QByteArray noResults = R"({"resultCount":0,"results":[]})";
    services[0].server->answer(QStringLiteral("/search"), {200, noResults});
    services[0].server->answer(QStringLiteral("/lookup"), {200, noResults});
    for (const char *path : {"/ws/2/recording", "/ws/2/release", "/ws/2/release-group", "/ws/2/work", "/ws/2/artist"})
        services[1].server->answer(QString::fromLatin1(path), {200, R"({"count":0,"recordings":[],"releases":[],"release-groups":[],"works":[],"artists":[]})"});
    services[3].server->answer(QStringLiteral("/database/search"), {200, R"({"results":[]})"});
    services[6].server->answer(QStringLiteral("/api/search"), {200, "[]"});

    QTemporaryDir cache;
    MusicWeb web(clock, endpoints);
    web.setRegion(QStringLiteral("US"));
    clock.whenAdvanced([&web] { web.wait().wake(); });
    MusicInfo info(QDir(cache.path()).filePath(QStringLiteral("MusicInfo.json")), clock);
    HostDisk disk;
    WebLyricSearches lyrics;
    TtmlTitleCheck ttml;
    const QList<Track> songs = generatedSongs();
    LibraryLookups lookups{LibraryLookups::Parts{
        web, clock, [&info]() -> MusicInfo & { return info; }, disk, QDir(cache.path()).filePath(QStringLiteral("Lyrics")),
        QDir(cache.path()).filePath(QStringLiteral("Artwork")), lyrics, ttml, [] { return false; }, [&songs] { return songs; }, {}}};
    WebSongDetailSources details(web);

    QElapsedTimer wall;
    wall.start();
    int done = 0;
    bool finished = false;
    lookups.run(songs, makeCancelFlag(), [&done](const QString &, bool) { ++done; }, [](const QString &) {},
                [&finished](bool) { finished = true; });

    // The player's details lookups, one at a time.
    int detailsAsked = 0;
    std::function<void()> nextDetails = [&] {
        if (detailsAsked * kDetailsEvery >= songs.size())
            return;
        const Track track = songs[detailsAsked++ * kDetailsEvery];
        lookups.lookUpDetails(track, songs, makeCancelFlag(), [&](const QStringList &) { nextDetails(); });
    };
    nextDetails();

    // Song Info's three sources for a few songs, one song after another, on the lookup pool.
    std::atomic<int> songInfos = 0;
    web.pool().start([&] {
        for (int i = 0; i < kSongInfoSongs; ++i) {
            const Track &track = songs[i * 97 % kSongs];
            details.itunes(track.title, track.artist);
            details.musicBrainz(track.title, track.artist);
            details.discogs(track.title, track.artist);
            ++songInfos;
        }
    });

    Track urgent;
    urgent.id = QStringLiteral("file-bench-urgent");
    urgent.path = QStringLiteral("/music/bench/urgent.flac");
    urgent.hasOwnTags = true;
    urgent.title = QStringLiteral("Late Request");
    urgent.artist = QStringLiteral("Urgent Caller");
    urgent.album = QStringLiteral("Late Hours");
    urgent.length = 200;
    urgent.artwork = QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
    qint64 urgentStartMs = -1;
    bool urgentDone = false;

    const auto allAsleep = [&] {
        const int sleeping = web.wait().waiting();
        return sleeping > 0 && web.pool().runningTasks() == sleeping + web.pool().tasksWaitingOnTasks()
            && web.wait().nextDue() > clock.uptimeMs();
    };
    qint64 jumps = 0;
    // Nothing answered and the clock not moved for two minutes: something waits on what never comes.
    QElapsedTimer stalled;
    stalled.start();
    int doneBefore = 0;
    while (!finished || !urgentDone || detailsAsked * kDetailsEvery < songs.size() || songInfos < kSongInfoSongs
           || web.pool().runningTasks() > 0) {
        QCoreApplication::processEvents();
        if (urgentStartMs < 0 && done >= kSongs / 2) {
            urgentStartMs = clock.uptimeMs();
            lookups.lookUpNow(urgent, LookupPriority::userInitiated, makeCancelFlag(), [] {},
                              [&urgentDone](bool) { urgentDone = true; });
        }
        // Asleep twice over with a moment between: a task that was just handed a result has woken.
        if (allAsleep()) {
            const qint64 due = web.wait().nextDue();
            QThread::usleep(200);
            QCoreApplication::processEvents();
            if (allAsleep() && web.wait().nextDue() == due) {
                clock.advance(due - clock.uptimeMs());
                ++jumps;
                stalled.restart();
                continue;
            }
        }
        if (done != doneBefore) {
            doneBefore = done;
            stalled.restart();
        }
        if (stalled.elapsed() > 120000) {
            std::printf("stalled: %d of %d songs answered, %d tasks, %d asleep\n", done, kSongs, web.pool().runningTasks(),
                        web.wait().waiting());
            web.shutDown();
            return 1;
        }
        QThread::yieldCurrentThread();
    }
    const qint64 wallMs = wall.elapsed();
    const qint64 simulatedMs = clock.uptimeMs();

    std::printf("%d songs, %d details lookups, %d Song Info lookups, one urgent lookup\n", kSongs, detailsAsked, kSongInfoSongs);
    std::printf("simulated time: %.1f s (%.2f h) in %lld clock jumps\n", simulatedMs / 1000.0, simulatedMs / 3600000.0,
                qlonglong(jumps));
    std::printf("wall time: %.1f s; load average before %s, after %s\n", wallMs / 1000.0, qPrintable(loadBefore),
                qPrintable(loadAverage()));
    bool ok = true;
    qint64 urgentFirstMs = -1;
    for (const Service &service : services) {
        const QList<LoopbackHttpServer::Request> log = service.server->log();
        QList<qint64> times;
        for (const LoopbackHttpServer::Request &request : log) {
            times.append(request.atMs);
            const bool urgentOne = std::any_of(request.query.cbegin(), request.query.cend(), [&](const auto &item) {
                return item.second.contains(urgent.artist);
            });
            if (urgentOne && (urgentFirstMs < 0 || request.atMs < urgentFirstMs))
                urgentFirstMs = request.atMs;
        }
        std::printf("  %-18s %6lld requests", service.name, qlonglong(log.size()));
        if (service.intervalMs > 0) {
            const QString breach = gateBreach(times, service.burst, service.intervalMs);
            std::printf(", gate of one per %.1f s, %g at once: %s", service.intervalMs / 1000, service.burst,
                        breach.isEmpty() ? "kept" : qPrintable(QStringLiteral("broken, ") + breach));
            ok = ok && breach.isEmpty();
        }
        std::printf("\n");
    }
    const qint64 urgentWaitMs = urgentFirstMs < 0 ? -1 : urgentFirstMs - urgentStartMs;
    std::printf("urgent lookup started at %.1f s, first request after %lld ms (one store token is 4000 ms)\n",
                urgentStartMs / 1000.0, qlonglong(urgentWaitMs));
    ok = ok && urgentWaitMs >= 0 && urgentWaitMs <= 4000;
    web.shutDown();
    return ok ? 0 : 1;
}

} // namespace lookup_run_benchmark

ORVO_BENCHMARK(lookup_run)
