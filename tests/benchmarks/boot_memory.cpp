// Boots OrvoOS to its idle desktop with a fresh home, waits until it is quiet, and reports what it
// holds: resident and anonymous memory, threads, and the resident share of each library group that
// a small machine feels (software OpenGL, the effects plugin, sound, music and web libraries).
// Given a second OrvoOS program (another build's bin/OrvoOS), it boots the two in turn, round after
// round, under the same conditions, and prints the machine's load before each boot. Run under a
// display (xvfb-run); QT_QUICK_BACKEND=software measures the software scene graph.
// Run: bin/orvo-benchmark boot_memory [rounds] [other OrvoOS program]

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace boot_memory_benchmark {

namespace {

// Library groups by a part of their file name.
const std::pair<const char *, const char *> kGroups[] = {
    {"software OpenGL (LLVM)", "libLLVM"},
    {"software OpenGL (driver)", "_dri.so"},
    {"effects plugin", "graphicaleffects"},
    {"Qt Multimedia", "libQt6Multimedia"},
    {"FFmpeg", "libav"},
    {"PulseAudio/PipeWire", "libpulse"},
    {"TagLib", "libtag"},
    {"Qt WebEngine", "libQt6WebEngine"},
};

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

// Resident KiB of each group's mappings, from /proc/<pid>/smaps.
QMap<QString, qint64> groupResidentKiB(qint64 pid)
{
    QMap<QString, qint64> resident;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return resident;
    // A mapping's line names its file; the fields under it, "Rss:" among them, end in a colon.
    QByteArray mapped;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.isEmpty() || fields.constFirst().isEmpty())
            continue;
        if (!fields.constFirst().endsWith(':')) {
            mapped = fields.value(5);
        } else if (fields.constFirst() == "Rss:") {
            for (const auto &[name, part] : kGroups) {
                if (mapped.contains(part))
                    resident[QLatin1String(name)] += fields.value(1).toLongLong();
            }
        }
    }
    return resident;
}

struct Boot {
    qint64 residentKiB = -1;
    qint64 anonymousKiB = -1;
    qint64 threads = -1;
    QMap<QString, qint64> groups;
};

// Boots the program and measures it once its CPU has been quiet for two seconds in a row.
std::optional<Boot> boot(const QString &program)
{
    QTemporaryDir home;
    QProcessEnvironment env = Benchmark::freshHomeEnvironment(home.path());
    QProcess orvo;
    orvo.setProcessEnvironment(env);
    orvo.setProcessChannelMode(QProcess::ForwardedChannels);
    orvo.start(program, {});
    if (!orvo.waitForStarted())
        return std::nullopt;
    const qint64 pid = orvo.processId();
    // Booting takes about five seconds; then two quiet seconds in a row, a minute at most.
    QThread::sleep(5);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    int quiet = 0;
    for (int second = 0; quiet < 2 && second < 60; ++second) {
        const qint64 start = Benchmark::processTicks(pid);
        QThread::sleep(1);
        const qint64 end = Benchmark::processTicks(pid);
        if (start < 0 || end < 0)
            return std::nullopt;
        quiet = end - start <= 0.02 * ticksPerSecond ? quiet + 1 : 0;
    }
    Boot measured;
    measured.residentKiB = Benchmark::residentKiB(pid);
    measured.anonymousKiB = Benchmark::anonymousKiB(pid);
    measured.threads = OrvoTest::statusKiB("Threads", pid);
    measured.groups = groupResidentKiB(pid);
    orvo.terminate();
    if (!orvo.waitForFinished(10000))
        orvo.kill();
    return measured;
}

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QStringList programs{QCoreApplication::applicationDirPath() + QStringLiteral("/OrvoOS")};
    if (argc > 2)
        programs << QString::fromLocal8Bit(argv[2]);
    std::printf("scene graph: %s\n", qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
                                         ? "default" : qPrintable(qEnvironmentVariable("QT_QUICK_BACKEND")));
    QMap<QString, std::vector<double>> resident;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &program : programs) {
            std::printf("round %d, %s, load %s\n", round + 1, qPrintable(program), qPrintable(loadAverage()));
            const std::optional<Boot> measured = boot(program);
            if (!measured) {
                std::fprintf(stderr, "%s did not boot to a quiet desktop\n", qPrintable(program));
                return 1;
            }
            std::printf("  resident %.1f MB, anonymous %.1f MB, %lld threads\n", measured->residentKiB / 1024.0,
                        measured->anonymousKiB / 1024.0, measured->threads);
            for (const auto &[name, part] : kGroups) {
                const qint64 kib = measured->groups.value(QLatin1String(name));
                if (kib > 0)
                    std::printf("    %s: %.1f MB\n", name, kib / 1024.0);
            }
            resident[program].push_back(measured->residentKiB / 1024.0);
        }
    }
    for (const QString &program : programs)
        std::printf("median resident of %s: %.1f MB\n", qPrintable(program), Benchmark::median(resident[program]));
    return 0;
}

} // namespace boot_memory_benchmark

ORVO_BENCHMARK(boot_memory)
