// Rescans an unchanged library of generated song files (mixed formats, half with covers) the way
// the player does, and in the same run walks the same files with a bare loop: each opened once
// with TagLib (tags, picture, properties) and probed once with FFmpeg. The rescan should stay
// within one and a half times the bare loop; the first scan, which extracts every cover, is
// reported beside them. Then the music area rescans the same library while a song plays and is
// analysed, and the longest time the main thread went without its event loop is reported beside
// the longest of an idle main thread over the same time.
// Run: bin/orvo-benchmark music_rescan [file count]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "AudioFixtures.h"
#include "TaggedFixtures.h"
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

extern "C" {
#include <libavformat/avformat.h>
}

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tag.h>

#include <cstdio>

namespace music_rescan_benchmark {

namespace {

constexpr int kRuns = 3;

struct Template
{
    AudioFixtures::Format format;
    const char *extension;
    bool cover;
};

// Opens the file once with TagLib for its tags, picture and properties, and probes it once.
void bareRead(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    {
        TagLib::FileRef ref(name.constData(), true);
        if (TagLib::Tag *tag = ref.tag()) {
            volatile bool any = !tag->title().isEmpty() || !tag->artist().isEmpty() || !tag->album().isEmpty();
            (void)any;
        }
        if (auto *mpeg = dynamic_cast<TagLib::MPEG::File *>(ref.file()); mpeg && mpeg->ID3v2Tag()) {
            volatile auto pictures = mpeg->ID3v2Tag()->frameListMap()["APIC"].size();
            (void)pictures;
        } else if (auto *flac = dynamic_cast<TagLib::FLAC::File *>(ref.file())) {
            volatile auto pictures = flac->pictureList().size();
            (void)pictures;
        } else if (auto *mp4 = dynamic_cast<TagLib::MP4::File *>(ref.file()); mp4 && mp4->tag()) {
            volatile bool cover = mp4->tag()->contains("covr");
            (void)cover;
        }
    }
    AVFormatContext *format = nullptr;
    if (avformat_open_input(&format, ("file:" + name).constData(), nullptr, nullptr) == 0) {
        avformat_find_stream_info(format, nullptr);
        avformat_close_input(&format);
    }
}

} // namespace

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;

    // One encoded file per kind, copied under many names: the copies read exactly like files
    // made one by one.
    QTemporaryDir library;
    const QString own = library.filePath("Music");
    const Template templates[] = {
        {AudioFixtures::Format::mp3, "mp3", false}, {AudioFixtures::Format::mp3, "mp3", true},
        {AudioFixtures::Format::flac, "flac", false}, {AudioFixtures::Format::flac, "flac", true},
        {AudioFixtures::Format::aac, "m4a", false}, {AudioFixtures::Format::aac, "m4a", true},
        {AudioFixtures::Format::alac, "m4a", false}, {AudioFixtures::Format::alac, "m4a", true},
        {AudioFixtures::Format::wav, "wav", false}, {AudioFixtures::Format::aiff, "aiff", true},
    };
    QStringList made;
    for (const Template &t : templates) {
        const QString path = library.filePath(QString::fromLatin1("template-%1.%2").arg(made.size()).arg(QLatin1StringView(t.extension)));
        if (!AudioFixtures::writeLadder(path, t.format, {44100, 2, 16, 3}))
            return std::fprintf(stderr, "could not encode %s\n", t.extension), 1;
        QList<TaggedFixtures::Item> items;
        const QString key = t.format == AudioFixtures::Format::flac ? "vorb/" : (t.extension == QByteArray("m4a") ? "itsk/" : "id3/");
        if (key == u"vorb/")
            items = {{"vorb/TITLE", "Song"}, {"vorb/ARTIST", "Artist"}, {"vorb/ALBUM", "Album"}, {"vorb/TRACKNUMBER", "1"}};
        else if (key == u"itsk/")
            items = {{QString::fromUtf16(u"itsk/\u00a9nam"), "Song"}, {QString::fromUtf16(u"itsk/\u00a9ART"), "Artist"},
                     {QString::fromUtf16(u"itsk/\u00a9alb"), "Album"}, {"itsk/trkn", "1/10"}};
        else
            items = {{"id3/TIT2", "Song"}, {"id3/TPE1", "Artist"}, {"id3/TALB", "Album"}, {"id3/TRCK", "1"}};
        if (t.cover) {
            const QByteArray cover = TaggedFixtures::jpeg(Qt::darkCyan, 300);
            items.append({key == u"vorb/" ? "flac/PICTURE" : key == u"itsk/" ? "itsk/covr" : "id3/APIC",
                          key == u"vorb/" ? "3" : "", cover});
        }
        if (!TaggedFixtures::tag(path, items))
            return std::fprintf(stderr, "could not tag %s\n", t.extension), 1;
        made.append(path);
    }
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const int kind = i % int(std::size(templates));
        const QString folder = own + QString::asprintf("/Artist %02d/Album %03d", i % 40, i / 20);
        QDir().mkpath(folder);
        const QString path = folder + QString::asprintf("/Track %d.", i % 20 + 1) + QLatin1StringView(templates[kind].extension);
        if (!QFile::copy(made.at(kind), path))
            return std::fprintf(stderr, "could not copy\n"), 1;
        files.append(path);
    }

    SystemClock clock;
    MusicSources sources(library.filePath("MusicLibrary.json"), own);
    MusicCache cache(home.filePath("cache"), home.filePath("support"));
    MusicInfo info(cache.info(), clock);
    const auto never = [] { return false; };
    QElapsedTimer timer;

    timer.start();
    const qsizetype tracks = MusicFiles::scan(sources, info, cache, never).size();
    const double firstMs = timer.nsecsElapsed() / 1e6;
    if (tracks != count)
        return std::fprintf(stderr, "scanned %lld of %d files\n", qlonglong(tracks), count), 1;

    std::vector<double> bare;
    std::vector<double> rescan;
    for (int run = 0; run < kRuns; ++run) {
        timer.start();
        for (const QString &path : std::as_const(files))
            bareRead(path);
        bare.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        MusicFiles::scan(sources, info, cache, never);
        rescan.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double bareMs = Benchmark::median(bare);
    const double rescanMs = Benchmark::median(rescan);
    std::printf("files %d\nbare loop %.0f ms\nrescan %.0f ms (%.2fx)\nfirst scan %.0f ms\n", count, bareMs, rescanMs,
                rescanMs / bareMs, firstMs);

    // The area's own scan of the same library, its first (covers extracted into a fresh cache),
    // while a FLAC plays on a null output and is analysed.
    UserDefaults defaults(home.filePath("defaults.json"), clock);
    MusicServices music({clock, defaults, [&clock] { return std::make_unique<NullAudioOutput>(clock); },
                         {library.filePath("MusicLibrary.json"), own, home.filePath("area-cache"),
                          home.filePath("area-support"), home.filePath("Playlists.json")}});
    Track song;
    song.id = QStringLiteral("song");
    song.path = made.at(3);
    Benchmark::StallMeter meter;
    meter.start();
    QElapsedTimer scanTimer;
    scanTimer.start();
    music.session().appShown();
    music.player().play(song);
    if (!Benchmark::runUntil([&music] { return music.library().libraryRevision() > 0; }, 600000))
        return std::fprintf(stderr, "the area's scan did not finish\n"), 1;
    const qint64 areaMs = scanTimer.elapsed();
    meter.stop();
    const double scanStall = meter.longestMs();
    const int scanOver100 = meter.over100();
    music.player().stop();
    meter.start();
    Benchmark::idle(int(areaMs));
    meter.stop();
    std::printf("area scan with analysis %lld ms\nlongest main-thread stall %.1f ms (%d over 100 ms)\n"
                "idle main thread over the same time %.1f ms\n",
                qlonglong(areaMs), scanStall, scanOver100, meter.longestMs());
    return rescanMs <= 1.5 * bareMs ? 0 : 2;
}

} // namespace music_rescan_benchmark

ORVO_BENCHMARK(music_rescan)
