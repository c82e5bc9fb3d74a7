// A library of generated song files (mixed formats, five songs to an album, every album with a
// cover of its own). First the music area scans it while a song plays and is analysed: its time,
// CPU and growth in memory, and the longest time the main thread went without its event loop
// beside the longest of an idle main thread over the same time. Then the library is read the way
// the player reads it, alternating with a bare loop that does the same reads with the same
// libraries: each file opened once with TagLib (tags and picture) and probed once with FFmpeg, and
// for a first scan each distinct picture written once. Wall and CPU time are printed for the first
// scan and a rescan; both should stay within one and a half times the bare loop. Run it under
// taskset to compare one core with eight. Last, the memory held per 1,000 songs: the bare loop's
// fields in a plain struct against the library's tracks. The area's resident growth holds the
// code of the libraries it first uses, the same at any count: the growth per song is the
// difference between two counts' anonymous growth, or the anonymous growth at a large count.
// Run: bin/orvo-benchmark music_rescan [file count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "GeneratedLibrary.h"
#include "Core/Clock/Clock.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Areas/MusicServices.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"
#include "Platform/HeapArenas.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>

#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <cstdio>

#include <malloc.h>
#include <sched.h>

namespace music_rescan_benchmark {

namespace {

constexpr int kRuns = 3;

// What the bare loop keeps of a song: the fields a track shows, as plain strings.
struct BareSong
{
    QString path;
    QString title;
    QString artist;
    QString album;
    QString cover;
    QString codec;
    double seconds = 0;
    int sampleRate = 0;
    unsigned trackNumber = 0;
};

QByteArray pictureOf(TagLib::File *file)
{
    const auto bytes = [](const TagLib::ByteVector &v) { return QByteArray(v.data(), qsizetype(v.size())); };
    if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(file); mpeg && mpeg->ID3v2Tag()) {
        const TagLib::ID3v2::FrameList frames = mpeg->ID3v2Tag()->frameListMap()["APIC"];
        if (!frames.isEmpty())
            return bytes(static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frames.front())->picture());
    } else if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(file)) {
        if (!flac->pictureList().isEmpty())
            return bytes(flac->pictureList().front()->data());
    } else if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(file); mp4 && mp4->tag()) {
        if (mp4->tag()->contains("covr")) {
            const TagLib::MP4::CoverArtList covers = mp4->tag()->item("covr").toCoverArtList();
            if (!covers.isEmpty())
                return bytes(covers.front().data());
        }
    } else if (auto *aiff = dynamic_cast<TagLib::RIFF::AIFF::File *>(file); aiff && aiff->hasID3v2Tag()) {
        const TagLib::ID3v2::FrameList frames = aiff->tag()->frameListMap()["APIC"];
        if (!frames.isEmpty())
            return bytes(static_cast<TagLib::ID3v2::AttachedPictureFrame *>(frames.front())->picture());
    }
    return {};
}

// Opens the file once with TagLib for its tags and picture, and probes it once. With a cover
// folder, a picture not seen before is written there.
BareSong bareRead(const QString &path, const QString &coverFolder, QSet<QByteArray> &seen)
{
    BareSong song;
    song.path = path;
    const QByteArray name = QFile::encodeName(path);
    {
        TagLib::FileRef ref(name.constData(), false);
        if (TagLib::Tag *tag = ref.tag()) {
            song.title = QString::fromStdWString(tag->title().toWString());
            song.artist = QString::fromStdWString(tag->artist().toWString());
            song.album = QString::fromStdWString(tag->album().toWString());
            song.trackNumber = tag->track();
        }
        if (const QByteArray picture = pictureOf(ref.file()); !picture.isEmpty()) {
            const QByteArray key = QByteArray::number(picture.size()) + '-'
                + QByteArray::number(qHashBits(picture.constData(), size_t(picture.size()), 1), 16);
            song.cover = coverFolder + u'/' + QString::fromLatin1(key);
            if (!coverFolder.isEmpty() && !seen.contains(key)) {
                seen.insert(key);
                QFile out(song.cover);
                if (out.open(QIODevice::WriteOnly))
                    out.write(picture);
            }
        }
    }
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, ("file:" + name).constData(), nullptr, nullptr) == 0) {
        if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams > 0) {
            const AVStream *stream = format->streams[0];
            song.codec = QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id));
            song.sampleRate = stream->codecpar->sample_rate;
            song.seconds = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0;
        }
        avformat_close_input(&format);
    }
    return song;
}

// Wall and CPU time of one piece of work on this thread.
struct Cost
{
    double wallMs = 0;
    double cpuMs = 0;
};

template <typename Work>
Cost measure(Work work)
{
    QElapsedTimer timer;
    const double cpu = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    timer.start();
    work();
    return {timer.nsecsElapsed() / 1e6, (Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000};
}

Cost median(const std::vector<Cost> &costs)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Cost &c : costs) {
        wall.push_back(c.wallMs);
        cpu.push_back(c.cpuMs);
    }
    return {Benchmark::median(wall), Benchmark::median(cpu)};
}

// Bytes the heap hands out now, large blocks included.
qint64 heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

// The process's resident memory, and the part of it backed by no file: the rest is the code of
// the libraries in use, mapped once whatever the number of songs.
struct Resident
{
    double all = 0;
    double anonymous = 0;

    static Resident now() { return {double(Benchmark::residentKiB()), double(Benchmark::anonymousKiB())}; }
    // KiB per 1,000 songs since then.
    Resident since(const Resident &then, int songs) const
    {
        return {(all - then.all) * 1000 / songs, (anonymous - then.anonymous) * 1000 / songs};
    }
};

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : 0;
}

} // namespace

int run(int argc, char **argv)
{
    // The heap as the program sets it up, for the library and the bare loop alike.
    HeapArenas::limit();
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

    QTemporaryDir library;
    const QString own = library.filePath("Music");
    const std::optional<GeneratedLibrary::Files> generated = GeneratedLibrary::write(own, library.path(), count);
    if (!generated)
        return 1;
    const QStringList &files = generated->songs;

    SystemClock clock;
    MusicSources sources(library.filePath("MusicLibrary.json"), own);
    const auto never = [] { return false; };
    std::printf("files %d in %d albums, cores %d, load %s\n", count, (count + GeneratedLibrary::kSongsPerAlbum - 1) / GeneratedLibrary::kSongsPerAlbum,
                usableCores(), Benchmark::loadAverage().constData());

    // The area's own scan of the library, its first (covers extracted into a fresh cache), while a
    // FLAC plays on a null output and is analysed; first, so that what it holds is measured from a
    // program that has read no song yet.
    UserDefaults defaults(home.filePath("defaults.json"), clock);
    MusicServices music({clock, defaults, [&clock] { return std::make_unique<NullAudioOutput>(clock); },
                         {library.filePath("MusicLibrary.json"), own, home.filePath("area-cache"),
                          home.filePath("area-support"), home.filePath("Playlists.json")}});
    Track song;
    song.id = QStringLiteral("song");
    song.path = generated->templates.at(3);
    Benchmark::StallMeter meter;
    // Made generating the files and freed since, the setup's memory would stay resident until
    // trimmed and then be reused by the area's: it goes first, so that the growth is the area's own.
    ::malloc_trim(0);
    const Resident residentBefore = Resident::now();
    const qint64 heapBefore = heapInUse();
    meter.start();
    const double cpuBefore = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer scanTimer;
    scanTimer.start();
    music.session().appShown();
    music.player().play(song);
    if (!Benchmark::runUntil([&music] { return music.library().libraryRevision() > 0; }, 600000))
        return std::fprintf(stderr, "the area's scan did not finish\n"), 1;
    const qint64 areaMs = scanTimer.elapsed();
    const double areaCpuMs = (Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore) * 1000;
    meter.stop();
    const double scanStall = meter.longestMs();
    const int scanOver100 = meter.over100();
    const double heapGrowth = (heapInUse() - heapBefore) * 1000.0 / count / 1024;
    const Resident residentGrowth = Resident::now().since(residentBefore, count);
    music.player().stop();
    meter.start();
    Benchmark::idle(std::max(int(areaMs), 2000));
    meter.stop();
    const Resident quietGrowth = Resident::now().since(residentBefore, count);
    std::printf("area scan with analysis %lld ms wall, %.0f ms cpu\n"
                "area growth per 1,000 songs: heap %.0f KiB, resident %.0f KiB (%.0f KiB anonymous); once quiet: "
                "heap %.0f KiB, resident %.0f KiB (%.0f KiB anonymous)\n"
                "longest main-thread stall %.1f ms (%d over 100 ms)\n"
                "idle main thread over the same time %.1f ms\nload %s\n",
                qlonglong(areaMs), areaCpuMs, heapGrowth, residentGrowth.all, residentGrowth.anonymous,
                (heapInUse() - heapBefore) * 1000.0 / count / 1024, quietGrowth.all, quietGrowth.anonymous,
                scanStall, scanOver100, meter.longestMs(), Benchmark::loadAverage().constData());

    // First scans, each into a fresh cache, then rescans over the last one, each alternating with
    // its bare loop.
    std::vector<Cost> bareFirst, first, bare, rescan;
    std::unique_ptr<MusicCache> cache;
    std::unique_ptr<MusicInfo> info;
    qsizetype tracks = 0;
    for (int run = 0; run < kRuns; ++run) {
        const QString bareCovers = home.filePath(QStringLiteral("bare-covers-%1").arg(run));
        QDir().mkpath(bareCovers);
        bareFirst.push_back(measure([&] {
            QSet<QByteArray> seen;
            for (const QString &path : std::as_const(files))
                bareRead(path, bareCovers, seen);
        }));
        cache = std::make_unique<MusicCache>(home.filePath(QStringLiteral("cache-%1").arg(run)), home.filePath("support"));
        info = std::make_unique<MusicInfo>(cache->info(), clock);
        first.push_back(measure([&] { tracks = MusicFiles::scan(sources, *info, *cache, never).size(); }));
        if (tracks != count)
            return std::fprintf(stderr, "scanned %lld of %d files\n", qlonglong(tracks), count), 1;
    }
    for (int run = 0; run < kRuns; ++run) {
        bare.push_back(measure([&] {
            QSet<QByteArray> seen;
            for (const QString &path : std::as_const(files))
                bareRead(path, QString(), seen);
        }));
        rescan.push_back(measure([&] { MusicFiles::scan(sources, *info, *cache, never); }));
    }
    const Cost bareFirstCost = median(bareFirst), firstCost = median(first);
    const Cost bareCost = median(bare), rescanCost = median(rescan);
    std::printf("                     wall ms    cpu ms\n");
    std::printf("bare first loop   %9.0f %9.0f\nfirst scan        %9.0f %9.0f   (%.2fx wall, %.2fx cpu)\n",
                bareFirstCost.wallMs, bareFirstCost.cpuMs, firstCost.wallMs, firstCost.cpuMs,
                firstCost.wallMs / bareFirstCost.wallMs, firstCost.cpuMs / bareFirstCost.cpuMs);
    std::printf("bare loop         %9.0f %9.0f\nrescan            %9.0f %9.0f   (%.2fx wall, %.2fx cpu)\n",
                bareCost.wallMs, bareCost.cpuMs, rescanCost.wallMs, rescanCost.cpuMs,
                rescanCost.wallMs / bareCost.wallMs, rescanCost.cpuMs / bareCost.cpuMs);

    // What holding the songs costs: the bare loop's fields against the library's tracks.
    qint64 bareBytes = 0;
    qint64 libraryBytes = 0;
    {
        QSet<QByteArray> seen;
        const qint64 before = heapInUse();
        std::vector<BareSong> held;
        held.reserve(files.size());
        for (const QString &path : std::as_const(files))
            held.push_back(bareRead(path, home.filePath("bare-covers-0"), seen));
        bareBytes = heapInUse() - before;
    }
    {
        const qint64 before = heapInUse();
        const QList<Track> held = MusicFiles::scan(sources, *info, *cache, never);
        libraryBytes = heapInUse() - before;
    }
    std::printf("held per 1,000 songs: bare %.0f KiB, library %.0f KiB (%.2fx)\n", bareBytes * 1000.0 / count / 1024,
                libraryBytes * 1000.0 / count / 1024, double(libraryBytes) / double(bareBytes));

    const bool within = firstCost.wallMs <= 1.5 * bareFirstCost.wallMs && firstCost.cpuMs <= 1.5 * bareFirstCost.cpuMs
        && rescanCost.wallMs <= 1.5 * bareCost.wallMs && rescanCost.cpuMs <= 1.5 * bareCost.cpuMs;
    return within ? 0 : 2;
}

} // namespace music_rescan_benchmark

ORVO_BENCHMARK(music_rescan)
