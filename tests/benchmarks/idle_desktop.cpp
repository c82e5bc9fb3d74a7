// Starts OrvoOS with a fresh home, lets it boot to the desktop and settle, then reports the CPU it
// uses while idle over a measured interval, its resident memory and the anonymous part of it. Run
// under a display (xvfb-run); QT_QUICK_BACKEND=software measures the software scene graph. With
// "paused-song" as third argument the home holds one song whose position was saved, so the desktop
// starts with it loaded and paused and the menu bar shows its capsule.
// Run: bin/orvo-benchmark idle_desktop [seconds] [settle seconds] [paused-song]

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include "Core/Clock/Clock.h"
#include "Model/Music/Library/TrackIdentity.h"
#include "Model/Music/Player/MusicPlaybackPosition.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include "WavFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace idle_desktop_benchmark {

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const int settleSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 10; // booting takes about five seconds
    // On a loaded machine booting takes longer than the settle time; measuring part of it reads as
    // an idle desktop that keeps drawing. So the measurement waits for two quiet seconds in a row.
    constexpr int quietSecondsNeeded = 2;
    constexpr double quietShare = 0.02;
    constexpr int settleLimitSeconds = 60;

    QTemporaryDir home;
    QProcessEnvironment env = Benchmark::freshHomeEnvironment(home.path());

    if (argc > 3 && QByteArrayView(argv[3]) == "paused-song") {
        // Paths as OrvoOS will see them under the fresh home.
        for (const QString &name : env.keys()) {
            if (name.startsWith(u"XDG_") || name == u"HOME")
                qputenv(name.toUtf8().constData(), env.value(name).toUtf8());
        }
        const QString folder = AppPaths::music().toLocalFile();
        QDir().mkpath(folder);
        const QString song = folder + "/Idle Song.wav";
        if (!writeWav(song, 48000, 2, std::vector<float>(48000 * 2 * 20, 0.1f))) {
            std::fprintf(stderr, "could not write the song\n");
            return 1;
        }
        SystemClock clock;
        UserDefaults defaults(UserDefaults::standardPath(), clock);
        defaults.set(QLatin1String(MusicPlaybackPosition::kKey),
                     QByteArray(R"({"trackID":")" + trackID(song).toUtf8() + R"(","seconds":4})"));
        defaults.flush();
        std::printf("with a paused song loaded: %s\n", qPrintable(song));
    }

    QProcess orvo;
    orvo.setProcessEnvironment(env);
    orvo.setProcessChannelMode(QProcess::ForwardedChannels);
    orvo.start(QCoreApplication::applicationDirPath() + "/OrvoOS", {});
    if (!orvo.waitForStarted()) {
        std::fprintf(stderr, "could not start OrvoOS\n");
        return 1;
    }
    const qint64 pid = orvo.processId();
    QThread::sleep(settleSeconds);

    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    int settled = settleSeconds;
    int quiet = 0;
    while (quiet < quietSecondsNeeded && settled < settleLimitSeconds) {
        const qint64 start = Benchmark::processTicks(pid);
        QThread::sleep(1);
        const qint64 end = Benchmark::processTicks(pid);
        if (start < 0 || end < 0)
            break;
        quiet = end - start <= quietShare * ticksPerSecond ? quiet + 1 : 0;
        ++settled;
    }
    if (quiet < quietSecondsNeeded && Benchmark::processTicks(pid) >= 0)
        std::printf("still busy after %d s; measuring anyway\n", settleLimitSeconds);
    const qint64 before = Benchmark::processTicks(pid);
    QThread::sleep(seconds);
    const qint64 after = Benchmark::processTicks(pid);
    const qint64 rss = Benchmark::residentKiB(pid);
    const qint64 anonymous = Benchmark::anonymousKiB(pid);
    orvo.terminate();
    orvo.waitForFinished(5000);
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "OrvoOS exited during the measurement\n");
        return 1;
    }
    const double cpuSeconds = double(after - before) / ticksPerSecond;
    std::printf("idle desktop, settled after %d s: %.3f s of CPU over %d s = %.2f%% of one core\n", settled,
                cpuSeconds, seconds, 100.0 * cpuSeconds / seconds);
    std::printf("resident memory after boot, no windows: %.1f MB, of it anonymous: %.1f MB\n", rss / 1024.0,
                anonymous / 1024.0);
    return 0;
}

} // namespace idle_desktop_benchmark

ORVO_BENCHMARK(idle_desktop)
