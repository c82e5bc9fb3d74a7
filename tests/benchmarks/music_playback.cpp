// Plays a song through the music player into the device sink of a private sound server (the real
// QAudioSink, never the host's server) with nothing shown, and reports the CPU the main thread
// and the whole process spend per second of playing. The render runs on the output's own thread;
// the main thread should only see the player's ticker.
// Run: bin/orvo-benchmark music_playback [seconds]
#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"
#include "AudioFixtures.h"
#include "PrivateSoundServer.h"
#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/Audio/OutputRateDevice.h"
#include "Platform/Audio/NullAudioOutput.h"
#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace music_playback_benchmark {

int run(int argc, char **argv)
{
    QTemporaryDir home;
    Benchmark::usePrivateHome(home.path());
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(2, QByteArray(argv[1]).toInt()) : 10;

    PrivateSoundServer server;
    QString error;
    if (!server.start(48000, 2, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qputenv("PULSE_SERVER", server.address().toUtf8());
    const QString song = home.filePath(QStringLiteral("song.flac"));
    if (!AudioFixtures::writeLadder(song, AudioFixtures::Format::flac,
                                    {.sampleRate = 48000, .channels = 2, .bits = 16, .seconds = seconds + 4})) {
        std::fprintf(stderr, "could not write the song\n");
        return 1;
    }

    SystemClock clock;
    UserDefaults defaults(home.filePath(QStringLiteral("defaults.json")), clock);
    NullOutputRateDevice device;
    OutputSampleRate rate(device, clock);
    bool realSink = false;
    MusicPlayer player(defaults, clock, rate, [&clock, &realSink] {
        auto output = AudioOutput::create(clock);
        realSink = dynamic_cast<NullAudioOutput *>(output.get()) == nullptr;
        return output;
    });
    Track track;
    track.id = QStringLiteral("song");
    track.path = song;
    player.play(track, QList<Track>{track});
    // The opening is decoded and the analysis runs: not what playing costs from then on.
    Benchmark::idle(2000);

    const double mainBefore = Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double processBefore = Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    Benchmark::idle(seconds * 1000);
    const double mainMs = (Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainBefore) * 1e3;
    const double processMs = (Benchmark::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processBefore) * 1e3;
    const bool playing = player.isPlaying() && player.audioPlayer() && player.audioPlayer()->isPlaying();

    std::printf("output: %s, playing: %s, measured: %d s\n", realSink ? "QAudioSink" : "null output",
                playing ? "yes" : "no", seconds);
    std::printf("main thread CPU:  %7.2f ms per second of playing\n", mainMs / seconds);
    std::printf("process CPU:      %7.2f ms per second of playing\n", processMs / seconds);
    return realSink && playing ? 0 : 2;
}

} // namespace music_playback_benchmark

ORVO_BENCHMARK(music_playback)
