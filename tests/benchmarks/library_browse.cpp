// Groups and sorts a generated library the way the library browser does on each library change
// (on a worker for a library this large),
// beside a bare loop that computes the same ICU keys (three folded names per song and the
// collation keys of the four orders) and sorts stably on them; reports both and their ratio. Then
// times, on the main thread, the events that must not regroup: a click, Control-A, a search
// keystroke and a mode switch, each with what the page reads after it.
// Run: bin/orvo-benchmark library_browse [song count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "Core/Clock/Clock.h"
#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Browse/LibraryCollator.h"
#include "Model/Music/Browse/LibraryOrder.h"
#include "Model/Music/Browse/SongActions.h"
#include "Model/Music/Library/FoldedName.h"
#include "Model/Music/Library/Info/MusicLookup.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

namespace library_browse_benchmark {

namespace {

// Samples per figure; the loops below also step through their inputs this many times, so it
// decides how many rows, prefixes and modes get timed.
constexpr int kRuns = 5;

// Stands in for the real song actions with empty bodies, so the browser can be built without
// playback, lookups or removals adding to the times.
class QuietActions : public SongActions
{
public:
    void play(const Track &, const QList<Track> &) override {}
    void playNext(const QList<Track> &) override {}
    void playLater(const QList<Track> &) override {}
    void findArtworkAndLyrics(const QSet<QString> &) override {}
    void remove(const SongRemovalPlan &) override {}
};

// Every field comes from the index alone, so two runs with the same count measure the same
// library.
QList<Track> generated(int count)
{
    static const char *const words[] = {"Night", "River", "Über", "The Light", "夜曲", "Echo", "A Road", "99 Lines",
                                        "Café", "Storm", "Silver", "Harbour"};
    QList<Track> tracks;
    for (int i = 0; i < count; ++i) {
        Track track;
        track.id = QStringLiteral("file-") + QString::number(i);
        track.title = QString::fromUtf8(words[i % 12]) + QLatin1Char(' ') + QString::number(i);
        track.artist = QStringLiteral("Artist ") + QString::number(i % 700);
        track.albumArtist = QStringLiteral("Band ") + QString::number((i / 20) % 300);
        // The word changes every 12 songs and the number every 20: songs 0 to 11 get "Night Album
        // 0", songs 12 to 19 "River Album 0".
        track.album = QString::fromUtf8(words[(i / 12) % 12]) + QStringLiteral(" Album ") + QString::number(i / 20);
        if (i % 7 == 0)
            track.album += QStringLiteral(" (Deluxe Edition)");
        // Every ninth song has no track number, while its file name still carries one: song 9 gets
        // 0 and "10 song.flac".
        track.trackNumber = i % 9 == 0 ? 0 : i % 20 + 1;
        // Paths repeat every 20 songs, so songs 0 and 20 share "/music/1 song.flac" and only the
        // id tells tracks apart.
        track.path = QStringLiteral("/music/") + QString::number(i % 20 + 1) + QStringLiteral(" song.flac");
        track.artwork = i % 20 == 0 ? QStringLiteral("/covers/") + QString::number(i / 20) + QStringLiteral(".img")
                                    : QStringLiteral("album-placeholder");
        tracks.append(track);
    }
    return tracks;
}

// The same ICU work as one grouping, without the grouping: folded names and collation keys, then
// a stable sort of the songs on each order's keys.
void bareKeys(const QList<Track> &tracks, const LibraryCollator &collator)
{
    std::vector<QByteArray> title, track, album, artist;
    for (const Track &t : tracks) {
        const QString albumArtist = t.albumArtist.isEmpty() ? t.artist : t.albumArtist;
        // The volatile store keeps the folding from being optimised away as unused. The album
        // artist is folded twice on purpose, to make up the three names per song.
        volatile qsizetype folded = foldedName(MusicLookup::baseAlbum(t.album)).size() + foldedName(albumArtist).size()
            + foldedName(albumArtist).size();
        (void)folded;
        // Joining the keys makes the artist break ties between equal titles in a single byte
        // comparison.
        title.push_back(collator.key(t.title) + collator.key(t.artist));
        track.push_back(collator.key(t.path.section(QLatin1Char('/'), -1)));
        album.push_back(collator.key(t.album) + collator.key(albumArtist));
        artist.push_back(collator.key(albumArtist));
    }
    for (auto *keys : {&title, &track, &album, &artist}) {
        // Sorts indices rather than the keys, starting each order from library order. Being
        // stable, it leaves equal keys in that order: songs 0 and 20 share a file name, so 0 stays
        // ahead.
        std::vector<size_t> order(keys->size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::stable_sort(order.begin(), order.end(), [keys](size_t a, size_t b) { return (*keys)[a] < (*keys)[b]; });
    }
}

// Returns the median in milliseconds, not the smallest time, so one slow run does not set the
// figure. Whatever fn captures by reference carries over between runs, which the callers use to
// vary their input.
template <typename Fn>
double bestMs(Fn fn)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        fn();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return Benchmark::median(times);
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number and max lifts it to 1, so the library always has
    // a song.
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    QTemporaryDir dir;
    SystemClock clock;
    UserDefaults defaults(dir.filePath("defaults.json"), clock);
    PageRequests pages(clock);
    ConfirmCenter confirm;
    QuietActions actions;
    QList<Track> library = generated(count);
    // The explicit return type hands out library itself; a deduced one would return a temporary
    // copy. library is declared before playlists and browser, so it outlives both.
    Playlists playlists(dir.filePath("Playlists.json"), {}, defaults, [&library]() -> const QList<Track> & { return library; });
    LibraryBrowser browser({pages, defaults, clock, playlists, actions, confirm,
                            [&library]() -> const QList<Track> & { return library; }, QString(), QStringLiteral("en_US")});
    const LibraryCollator collator(QStringLiteral("en_US"));

    // Called directly, so the grouping runs on this thread. Both timings take the same library and
    // collator, which makes the ratio meaningful: 30 ms against 20 ms prints 1.50.
    const double grouped = bestMs([&] { (void)LibraryGrouping::of(library, collator); });
    const double bare = bestMs([&] { bareKeys(library, collator); });
    std::printf("library of %d songs, %lld albums, %lld artists\n", count, qlonglong(browser.albums().size()),
                qlonglong(browser.artists().size()));
    std::printf("group and sort: %.1f ms, bare keys and sorts: %.1f ms, ratio %.2f\n", grouped, bare, grouped / bare);

    browser.setMode(QStringLiteral("songs"));
    const QList<Track> shown = browser.shownList().tracks;
    int row = 0;
    // Each run clicks the next row, wrapping round when fewer rows than runs are shown.
    const double click = bestMs([&] {
        browser.songs().click(shown.at(row++ % shown.size()), shown, false, false);
        (void)browser.selectionRevision();
    });
    const double selectAll = bestMs([&] {
        // Clearing first makes each run select from nothing; the clearing is part of the time.
        browser.songs().clear();
        browser.selectAll();
    });
    int key = 0;
    const QString typed = QStringLiteral("night 1");
    const double keystroke = bestMs([&] {
        // The prefix grows by a letter a run, starting at two: "ni", "nig", "nigh", "night", then
        // "night " with its space.
        browser.setQuery(typed.left(++key % typed.size() + 1));
        (void)browser.subtitle();
        (void)browser.noResults();
        (void)browser.shownList();
    });
    // Without this the mode switches would be timed with the last search still applied.
    browser.setQuery(QString());
    int mode = 0;
    static const char *const modes[] = {"albums", "artists", "songs", "playlists"};
    // The mode is songs at this point, so the first run already changes it; the fifth wraps round
    // to albums.
    const double modeSwitch = bestMs([&] {
        browser.setMode(QString::fromLatin1(modes[mode++ % 4]));
        (void)browser.subtitle();
        (void)browser.shownList();
    });
    std::printf("main thread, median of %d: click %.2f ms, Control-A %.2f ms, search keystroke %.2f ms, "
                "mode switch %.2f ms\n", kRuns, click, selectAll, keystroke, modeSwitch);
    // The figures are only printed; no time or ratio makes the run fail.
    return 0;
}

} // namespace library_browse_benchmark

ORVO_BENCHMARK(library_browse)
