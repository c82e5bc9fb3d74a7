#pragma once

// Small helpers the benchmarks share: a private home, medians, resident memory, CPU time, a meter
// of how long the main thread went without running its event loop, and ways to let it run.

#include "ProcessUsage.h"

#include <QByteArray>
#include <QEventLoop>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace Benchmark {

using OrvoTest::anonymousKiB;
using OrvoTest::processTicks;
using OrvoTest::residentKiB;

// Points the home and every XDG folder at dir, so the model's folders and preferences never touch
// the user's. Call before the application object exists.
inline void usePrivateHome(const QString &dir)
{
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, QFile::encodeName(dir));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORVO_MUTE", "1");
}

// This process's environment for a program started in a fresh home: the home and every XDG
// folder under home, and no sound.
inline QProcessEnvironment freshHomeEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &[name, sub] : {std::pair{"HOME", ""}, {"XDG_CONFIG_HOME", "/.config"},
                                    {"XDG_DATA_HOME", "/.local/share"}, {"XDG_CACHE_HOME", "/.cache"},
                                    {"XDG_STATE_HOME", "/.local/state"}}) {
        QDir().mkpath(home + sub);
        env.insert(name, home + sub);
    }
    env.insert("ORVO_MUTE", "1");
    return env;
}

// Empty files "File 000000.txt", "File 000001.txt" and on in the folder, made by their bytes; false
// when one cannot be made.
inline bool makeFiles(const QString &folder, int count)
{
    const QByteArray raw = QFile::encodeName(folder);
    for (int i = 0; i < count; ++i) {
        const QByteArray path = raw + "/File " + QByteArray::number(i).rightJustified(6, '0') + ".txt";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// Empty files "File 0.txt", "File 1.jpg" and on in the folder, of eight kinds in turn, the last
// without an extension; false when one cannot be made.
inline bool makeFilesOfKinds(const QString &folder, int count)
{
    const char *extensions[] = {".txt", ".jpg", ".pdf", ".md", ".mp3", ".png", ".json", ""};
    for (int i = 0; i < count; ++i) {
        QFile file(folder + QStringLiteral("/File %1").arg(i) + QLatin1String(extensions[i % 8]));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of so many timings of work, in nanoseconds.
template <typename Work>
qint64 medianNs(int rounds, Work work)
{
    std::vector<qint64> times;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The floor: every entry named and lstat'ed, nothing else.
inline double bareListingMs(const QByteArray &folder, int expected)
{
    QElapsedTimer timer;
    timer.start();
    DIR *dir = ::opendir(folder.constData());
    int count = 0;
    struct stat st;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            ++count;
    }
    ::closedir(dir);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (count != expected)
        std::fprintf(stderr, "bare loop saw %d entries, expected %d\n", count, expected);
    return ms;
}

// CPU time in seconds of the given clock: CLOCK_PROCESS_CPUTIME_ID for every thread of the process,
// CLOCK_THREAD_CPUTIME_ID for the calling thread.
inline double cpuSeconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The machine's load averages over 1, 5 and 15 minutes, as the kernel gives them.
inline QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').mid(0, 3).join(' ') : QByteArray("?");
}

// Runs the event loop for ms without waking it otherwise: a polling wait would show up in the CPU
// measured.
inline void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Milliseconds the calling thread has waited, runnable, for a core, as the kernel counts them; 0
// where it does not.
inline double runQueueWaitMs()
{
    QFile file(QStringLiteral("/proc/thread-self/schedstat"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() / 1e6 : 0;
}

// Ticks every few milliseconds on the main thread; a tick that comes late shows how long the
// thread was busy elsewhere. The thread's own CPU between two ticks tells the part it worked from
// the part it waited; with waitsRead, the kernel's count of its waits for a core tells the part a
// busy machine kept it waiting from the part it slept on something (the render thread's frame).
class StallMeter
{
public:
    static constexpr int kTickMs = 2;

    explicit StallMeter(bool waitsRead = false)
        : m_waitsRead(waitsRead)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const double gap = m_clock.nsecsElapsed() / 1e6;
            m_clock.restart();
            const double cpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            const double wait = m_waitsRead ? runQueueWaitMs() : 0;
            if (gap - kTickMs > m_longest) {
                m_longest = gap - kTickMs;
                m_longestOwnCpu = (cpu - m_cpuAtTick) * 1000;
                m_longestWaitForCore = wait - m_waitAtTick;
            }
            m_longestCpu = std::max(m_longestCpu, (cpu - m_cpuAtTick) * 1000);
            m_cpuAtTick = cpu;
            m_waitAtTick = wait;
            if (gap - kTickMs > 100)
                ++m_over100;
        });
    }

    void start()
    {
        m_longest = 0;
        m_longestCpu = 0;
        m_longestOwnCpu = 0;
        m_longestWaitForCore = 0;
        m_over100 = 0;
        m_clock.start();
        m_cpuAtTick = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        m_waitAtTick = m_waitsRead ? runQueueWaitMs() : 0;
        m_timer.start();
    }

    void stop() { m_timer.stop(); }
    double longestMs() const { return m_longest; }
    // The most CPU the main thread spent between two ticks.
    double longestCpuMs() const { return m_longestCpu; }
    // The main thread's own CPU within the longest stretch.
    double longestOwnCpuMs() const { return m_longestOwnCpu; }
    // How much of the longest stretch the thread waited, runnable, for a core (with waitsRead).
    double longestWaitForCoreMs() const { return m_longestWaitForCore; }
    int over100() const { return m_over100; }

private:
    bool m_waitsRead;
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_cpuAtTick = 0;
    double m_waitAtTick = 0;
    double m_longest = 0;
    double m_longestCpu = 0;
    double m_longestOwnCpu = 0;
    double m_longestWaitForCore = 0;
    int m_over100 = 0;
};

// Runs the event loop until done() holds or timeoutMs pass; false on the time-out.
template <typename Done>
bool runUntil(Done done, qint64 timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Something to wake the loop when nothing else happens.
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace Benchmark
