// The self-update's download, checks and unpacking of a generated archive of about 500 MB from a
// loopback HTTPS server, beside the bare tools on the same archive and file system: curl for the
// transfer, sha256sum and openssl's Ed25519 verification for the checks, unzip -q for the
// unpacking. Ours writes and hashes the archive while it arrives, so its digest has no step of its
// own; the digest over the finished file is timed apart for the comparison. Prints each time, the
// ratios and the main thread's longest stall while ours ran, with each gap over a frame (its phase,
// how much of it the thread was on a core and waited for one) beside an idle thread's gaps. The
// same is watched over two controls in which the main thread has nothing of the update to do: the
// same bytes fetched, written and hashed by a plain thread of this process, and by curl. Gaps the
// controls show too, seen by the idle thread as well, are the machine's, not ours.
// Run: bin/orvo-benchmark update_speed [megabytes]

#include "BenchmarkProgram.h"
#include "BenchmarkSupport.h"

#include "CChromium/EngineSignature.h"
#include "Model/Account/CalderwickID.h"
#include "Model/Update/SoftwareUpdate.h"
#include "Model/Update/UpdateAlert.h"
#include "Model/Update/UpdateProgressPanel.h"
#include "Model/Update/UpdateStaging.h"
#include "Platform/Update/ArchiveUnpacker.h"
#include "Platform/UserDefaults.h"

#include "LoopbackHttpServer.h"
#include "ManualClock.h"
#include "SessionStoreFake.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <QMetaEnum>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace update_speed_benchmark {

namespace {

// A gap of the idle thread: from and to, in milliseconds on the main thread's timer, and the core
// it woke on.
struct IdleGap
{
    double fromMs;
    double toMs;
    int core;
};

// Runs a tool to its end; the milliseconds it took, or -1 when it failed.
double timedTool(const QString &folder, const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    tool.start(program, arguments);
    if (!tool.waitForFinished(600000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// A program folder of about that many megabytes, four files in five of random bytes (as code
// compresses badly) and one of words, zipped as a release would be.
bool makeArchive(const QString &folder, int megabytes)
{
    const QString program = folder + QStringLiteral("/program/OrvoOS");
    if (!QDir().mkpath(program))
        return false;
    QFile bundle(program + QStringLiteral("/bundle.json"));
    if (!bundle.open(QIODevice::WriteOnly))
        return false;
    bundle.write(QJsonDocument(QJsonObject{{QStringLiteral("build"), 101}, {QStringLiteral("version"), QStringLiteral("28")},
                                           {QStringLiteral("architecture"), QSysInfo::buildCpuArchitecture()}})
                     .toJson());
    bundle.close();
    QRandomGenerator random(5);
    const qsizetype fileBytes = 5 * 1024 * 1024;
    for (int n = 0; n * 5 < megabytes; ++n) {
        QByteArray bytes(fileBytes, Qt::Uninitialized);
        if (n % 5 == 4) {
            static const QByteArray words = "harbour studio quay spring proofs the and invitations ";
            for (qsizetype at = 0; at < fileBytes; ++at)
                bytes[at] = words.at(random.bounded(int(words.size())));
        } else {
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), fileBytes / 4);
        }
        QFile file(program + QStringLiteral("/part-%1.bin").arg(n));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return timedTool(folder + QStringLiteral("/program"), QStringLiteral("zip"),
                     {QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("../archive.zip"), QStringLiteral("OrvoOS")})
        >= 0;
}

// The host's steal time so far over every core, in milliseconds: time it ran something else on a
// core the system thought busy. Zero on a host that does not report it; the per-thread CPU clocks
// then count such time as run by whichever thread was on the core.
double stealMs()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "cpu  user nice system idle iowait irq softirq steal ..."
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    return fields.size() > 8 ? fields.at(8).toDouble() * 1000 / sysconf(_SC_CLK_TCK) : 0;
}

// Ticks on the main thread like the stall meter and keeps every gap over a frame: when it began,
// the phase then, how long the thread was on a core by its CPU clock, how long it waited runnable
// for one by the scheduler's count, and the core it ticked on after it. Both clocks run on while
// the host holds the core, so "on a core" is not "running its own code".
class PhaseStalls
{
public:
    static constexpr int kTickMs = 2;
    static constexpr double kFrameMs = 16;

    explicit PhaseStalls(std::function<const char *()> phase)
        : m_phase(std::move(phase))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    ~PhaseStalls()
    {
        if (m_schedstat >= 0)
            ::close(m_schedstat);
    }

    void start()
    {
        // This thread's scheduler figures: its time on a core, its time runnable without one.
        if (m_schedstat < 0)
            m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
        m_since.start();
        m_longest = 0;
        m_stalls.clear();
        m_stealMs = stealMs();
        m_last = sample();
        m_first = m_last;
        m_timer.start();
    }

    void stop()
    {
        m_timer.stop();
        m_cpuMs = sample().cpuMs - m_first.cpuMs;
        m_stealMs = stealMs() - m_stealMs;
    }

    double longestMs() const { return m_longest; }
    std::size_t overAFrame() const { return m_stalls.size(); }

    const QElapsedTimer &since() const { return m_since; }

    // Each gap, marked when the idle thread had a gap over a frame overlapping it.
    void print(const std::vector<IdleGap> &idleGaps) const
    {
        std::printf("main thread's CPU meanwhile: %.0f ms; host-reported steal time: %.0f ms; its gaps over a frame: %zu\n",
                    m_cpuMs, m_stealMs, m_stalls.size());
        for (const Stall &stall : m_stalls) {
            const double end = stall.atMs + stall.gapMs + kTickMs;
            const auto shared = std::find_if(idleGaps.cbegin(), idleGaps.cend(), [&](const IdleGap &gap) {
                return gap.fromMs < end && gap.toMs > stall.atMs;
            });
            std::printf("  at %.0f ms in %s: %.1f ms, on a core %.1f ms, runnable without one %.1f ms, %ld waits, "
                        "%ld times pushed off, then on core %d",
                        stall.atMs, stall.phase, stall.gapMs, stall.cpuMs, stall.queuedMs, stall.waits, stall.pushedOff,
                        stall.core);
            if (shared != idleGaps.cend())
                std::printf("; the idle thread too (%.1f ms, then on core %d)", shared->toMs - shared->fromMs, shared->core);
            std::printf("\n");
        }
    }

private:
    struct Sample
    {
        double atMs = 0;
        double cpuMs = 0;
        double queuedMs = 0;
        long waits = 0;
        long pushedOff = 0;
        int core = -1;
        const char *phase = "";
    };

    struct Stall
    {
        double atMs;
        double gapMs;
        double cpuMs;
        double queuedMs;
        long waits;
        long pushedOff;
        int core;
        const char *phase;
    };

    double queuedMs() const
    {
        char text[96] = {};
        if (m_schedstat < 0 || ::pread(m_schedstat, text, sizeof text - 1, 0) <= 0)
            return 0;
        unsigned long long onCoreNs = 0;
        unsigned long long queuedNs = 0;
        return std::sscanf(text, "%llu %llu", &onCoreNs, &queuedNs) == 2 ? queuedNs / 1e6 : 0;
    }

    Sample sample() const
    {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {m_since.nsecsElapsed() / 1e6, Benchmark::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) * 1e3, queuedMs(),
                usage.ru_nvcsw, usage.ru_nivcsw, sched_getcpu(), m_phase()};
    }

    void tick()
    {
        const Sample now = sample();
        const double gap = now.atMs - m_last.atMs - kTickMs;
        m_longest = std::max(m_longest, gap);
        if (gap > kFrameMs)
            m_stalls.push_back({m_last.atMs, gap, now.cpuMs - m_last.cpuMs, now.queuedMs - m_last.queuedMs,
                                now.waits - m_last.waits, now.pushedOff - m_last.pushedOff, now.core, m_last.phase});
        m_last = now;
    }

    const std::function<const char *()> m_phase;
    QTimer m_timer;
    QElapsedTimer m_since;
    int m_schedstat = -1;
    Sample m_first;
    Sample m_last;
    double m_cpuMs = 0;
    double m_stealMs = 0;
    double m_longest = 0;
    std::vector<Stall> m_stalls;
};

// A thread that only sleeps 2 ms at a time, beside the main thread on the same cores: its longest
// gap is what the machine alone (other programs, the host) costs any thread meanwhile.
class IdleGaps
{
public:
    // Times its gaps on the given timer, which runs already.
    void start(const QElapsedTimer &since)
    {
        m_stop = false;
        m_longestUs = 0;
        m_gaps.clear();
        m_thread = std::thread([this, &since] {
            qint64 last = since.nsecsElapsed();
            while (!m_stop) {
                std::this_thread::sleep_for(std::chrono::milliseconds(PhaseStalls::kTickMs));
                const qint64 now = since.nsecsElapsed();
                const qint64 gapUs = (now - last) / 1000 - PhaseStalls::kTickMs * 1000;
                last = now;
                m_longestUs = std::max<qint64>(m_longestUs, gapUs);
                if (gapUs > PhaseStalls::kFrameMs * 1000)
                    m_gaps.push_back({(now / 1000 - gapUs) / 1000.0, now / 1e6, sched_getcpu()});
            }
        });
    }

    void stop()
    {
        m_stop = true;
        m_thread.join();
    }

    double longestMs() const { return m_longestUs / 1000.0; }
    // Read once stopped.
    const std::vector<IdleGap> &gaps() const { return m_gaps; }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_longestUs = 0;
    std::vector<IdleGap> m_gaps;
};

// Watches the main thread and an idle thread while work started by begin runs on the event loop
// until done() holds; false when it did not within ten minutes. Each starts with what earlier steps
// wrote already on the disk, so that no run pays for another's writing back.
template <typename Begin, typename Done>
bool watched(PhaseStalls &meter, IdleGaps &idle, Begin begin, Done done)
{
    ::sync();
    meter.start();
    idle.start(meter.since());
    begin();
    const bool settled = Benchmark::runUntil(done, 600000);
    meter.stop();
    idle.stop();
    return settled;
}

void printWatched(const char *title, double wholeMs, const PhaseStalls &meter, const IdleGaps &idle)
{
    std::printf("%s: %.0f ms; main thread's longest stall %.1f ms, %zu over a frame\n", title, wholeMs, meter.longestMs(),
                meter.overAFrame());
    meter.print(idle.gaps());
    std::printf("an idle thread's longest gap meanwhile: %.1f ms, %zu over a frame\n", idle.longestMs(), idle.gaps().size());
}

// The control: the same archive from the same server to the same disk on a plain thread of this
// process, written and hashed as it comes in one loop, with nothing of the update anywhere.
class PlainFetch : public QObject
{
public:
    PlainFetch(const QUrl &url, const QString &path)
        : m_url(url)
        , m_file(path)
    {
    }

    // On the fetch's thread.
    void begin()
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            m_written = false;
            m_done = true;
            return;
        }
        m_network = new QNetworkAccessManager(this);
        QNetworkReply *reply = m_network->get(QNetworkRequest(m_url));
        connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
            const QByteArray chunk = reply->readAll();
            m_hash.addData(chunk);
            m_written = m_written && m_file.write(chunk) == chunk.size();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            const QByteArray rest = reply->readAll();
            m_hash.addData(rest);
            m_written = m_written && m_file.write(rest) == rest.size() && reply->error() == QNetworkReply::NoError;
            m_file.close();
            m_sha256 = m_hash.result().toHex();
            reply->deleteLater();
            m_done = true;
        });
    }

    bool done() const { return m_done; }
    // Read once done.
    bool written() const { return m_written; }
    QByteArray sha256() const { return m_sha256; }

private:
    const QUrl m_url;
    QFile m_file;
    QNetworkAccessManager *m_network = nullptr;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    bool m_written = true;
    QByteArray m_sha256;
    std::atomic<bool> m_done = false;
};

} // namespace

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(5, atoi(argv[1])) : 500;
    QTemporaryDir work;
    const QString at = work.path();
    std::fprintf(stderr, "making the archive in %s\n", qPrintable(at));
    if (!makeArchive(at, megabytes)) {
        std::fprintf(stderr, "the archive could not be made\n");
        return 1;
    }
    const QString archive = at + QStringLiteral("/archive.zip");
    const QStringList key = {QStringLiteral("-inkey"), QStringLiteral("key.pem")};
    if (timedTool(at, QStringLiteral("openssl"),
                  {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"), QStringLiteral("-out"),
                   QStringLiteral("key.pem")}) < 0
        || timedTool(at, QStringLiteral("openssl"),
                     {QStringLiteral("pkey"), QStringLiteral("-in"), QStringLiteral("key.pem"), QStringLiteral("-pubout"),
                      QStringLiteral("-out"), QStringLiteral("public.pem")}) < 0
        || timedTool(at, QStringLiteral("openssl"),
                     {QStringLiteral("pkey"), QStringLiteral("-in"), QStringLiteral("key.pem"), QStringLiteral("-pubout"),
                      QStringLiteral("-outform"), QStringLiteral("DER"), QStringLiteral("-out"), QStringLiteral("public.der")}) < 0
        || timedTool(at, QStringLiteral("openssl"),
                     QStringList{QStringLiteral("pkeyutl"), QStringLiteral("-sign")} + key
                         + QStringList{QStringLiteral("-rawin"), QStringLiteral("-in"), QStringLiteral("archive.zip"),
                                       QStringLiteral("-out"), QStringLiteral("archive.sig")}) < 0) {
        std::fprintf(stderr, "openssl could not make or use a key\n");
        return 1;
    }
    QFile publicDer(at + QStringLiteral("/public.der"));
    QFile signatureFile(at + QStringLiteral("/archive.sig"));
    QFile archiveFile(archive);
    if (!publicDer.open(QIODevice::ReadOnly) || !signatureFile.open(QIODevice::ReadOnly)
        || !archiveFile.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QByteArray publicKey = publicDer.readAll().right(32);
    const QByteArray signature = signatureFile.readAll();
    const QByteArray bytes = archiveFile.readAll();
    const QByteArray digest = EngineSignature::sha256Hex(archive).value_or(QByteArray());

    if (!LoopbackHttpServer::trustTestCA())
        return 1;
    LoopbackHttpServer server(LoopbackHttpServer::Scheme::https);
    server.answer(QStringLiteral("/api/updates/archive.zip"), {.status = 200, .body = bytes, .contentType = "application/zip"});
    const QString url = server.url(QStringLiteral("/api/updates/archive.zip")).toString();

    // Ours: the update service over the loopback API.
    ManualClock clock;
    UserDefaults defaults(at + QStringLiteral("/defaults.json"), clock);
    SessionStoreFake store;
    QNetworkAccessManager network;
    CalderwickID account({clock, defaults, store, network, server.url(QStringLiteral("/api/")),
                          QUrl(QStringLiteral("https://site.test/")), [] { return QStringLiteral("en"); }});
    UpdateAlert alert;
    UpdateProgressPanel panel;
    SoftwareUpdate::Setup setup;
    setup.version = QStringLiteral("27.1");
    setup.build = 100;
    setup.architecture = QSysInfo::buildCpuArchitecture();
    setup.publicKey = publicKey;
    setup.updatesDir = at + QStringLiteral("/cache/updates");
    setup.stateDir = at + QStringLiteral("/state");
    setup.installDir = at + QStringLiteral("/apps/OrvoOS");
    SoftwareUpdate update({clock, defaults, account, alert, panel, [] { return QStringLiteral("en"); }}, setup);
    const QJsonObject record{{QStringLiteral("available"), true},
                             {QStringLiteral("version"), QStringLiteral("28")},
                             {QStringLiteral("build"), 101},
                             {QStringLiteral("url"), url},
                             {QStringLiteral("sha256"), QString::fromLatin1(digest)},
                             {QStringLiteral("size"), double(bytes.size())},
                             {QStringLiteral("signature"), QString::fromLatin1(signature.toBase64())}};
    const std::optional<UpdateRelease> release = UpdateRelease::decode(QJsonDocument(record).toJson());
    if (!release)
        return 1;
    QElapsedTimer timer;
    double written = 0;
    QObject::connect(&update, &SoftwareUpdate::phaseChanged, &update, [&] {
        if (update.phase() == SoftwareUpdate::Phase::verifying && written == 0)
            written = timer.nsecsElapsed() / 1e6;
    });
    PhaseStalls meter([&update] { return QMetaEnum::fromType<SoftwareUpdate::Phase>().valueToKey(int(update.phase())); });
    IdleGaps idle;
    std::fprintf(stderr, "ours\n");
    const bool settled = watched(
        meter, idle,
        [&] {
            timer.start();
            update.download(*release, false);
        },
        [&] { return update.phase() == SoftwareUpdate::Phase::available || update.phase() == SoftwareUpdate::Phase::failed; });
    const double oursWhole = timer.nsecsElapsed() / 1e6;
    if (!settled || update.staged().isEmpty()) {
        std::fprintf(stderr, "the update did not stage: %s\n", qPrintable(update.failureMessage()));
        return 1;
    }
    // The same steps apart, over the finished archive.
    timer.restart();
    const bool signed_ = EngineSignature::verifyFile(publicKey, archive, signature);
    const double oursSignature = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const bool hashed = EngineSignature::sha256Hex(archive) == digest;
    const double oursDigest = timer.nsecsElapsed() / 1e6;
    QDir().mkpath(at + QStringLiteral("/ours"));
    timer.restart();
    const bool unpacked = ArchiveUnpacker::unpackZip(archive, at + QStringLiteral("/ours"),
                                                     {UpdateStaging::bundleFolder, UpdateStaging::maxUnpackedBytes,
                                                      UpdateStaging::maxEntries})
        == ArchiveUnpacker::Result::unpacked;
    const double oursUnpack = timer.nsecsElapsed() / 1e6;
    if (!signed_ || !hashed || !unpacked)
        return 1;

    // The control, watched the same way: the main thread only ticks while the same bytes come.
    std::fprintf(stderr, "control\n");
    PhaseStalls controlMeter([] { return "the plain thread's transfer"; });
    IdleGaps controlIdle;
    QThread fetchThread;
    auto *fetch = new PlainFetch(url, at + QStringLiteral("/control.zip"));
    fetch->moveToThread(&fetchThread);
    QObject::connect(&fetchThread, &QThread::finished, fetch, &QObject::deleteLater);
    fetchThread.start();
    const bool fetched = watched(
        controlMeter, controlIdle,
        [&] {
            timer.restart();
            QMetaObject::invokeMethod(fetch, [fetch] { fetch->begin(); }, Qt::QueuedConnection);
        },
        [fetch] { return fetch->done(); });
    const double controlWhole = timer.nsecsElapsed() / 1e6;
    const bool controlSound = fetched && fetch->written() && fetch->sha256() == digest;
    fetchThread.quit();
    fetchThread.wait();
    if (!controlSound) {
        std::fprintf(stderr, "the control's transfer failed\n");
        return 1;
    }

    // Bare: the tools, one after another. curl skips the certificate check: the loopback CA lives
    // in this process only. Its transfer is watched too, a control with nothing of it in this
    // process but the server.
    std::fprintf(stderr, "bare\n");
    PhaseStalls curlMeter([] { return "curl's transfer"; });
    IdleGaps curlIdle;
    double bareTransfer = -1;
    {
        // The transfer needs this process's event loop to serve it.
        QProcess curl;
        curl.setWorkingDirectory(at);
        QElapsedTimer transfer;
        watched(
            curlMeter, curlIdle,
            [&] {
                transfer.start();
                curl.start(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("-k"), QStringLiteral("-o"),
                                                    QStringLiteral("bare.zip"), url});
            },
            [&] { return curl.state() == QProcess::NotRunning; });
        if (curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0)
            bareTransfer = transfer.nsecsElapsed() / 1e6;
    }
    const double bareDigest = timedTool(at, QStringLiteral("sha256sum"), {QStringLiteral("archive.zip")});
    const double bareSignature
        = timedTool(at, QStringLiteral("openssl"),
                    {QStringLiteral("pkeyutl"), QStringLiteral("-verify"), QStringLiteral("-pubin"), QStringLiteral("-inkey"),
                     QStringLiteral("public.pem"), QStringLiteral("-rawin"), QStringLiteral("-in"), QStringLiteral("archive.zip"),
                     QStringLiteral("-sigfile"), QStringLiteral("archive.sig")});
    const double bareUnpack = timedTool(at, QStringLiteral("unzip"),
                                        {QStringLiteral("-q"), QStringLiteral("archive.zip"), QStringLiteral("-d"), QStringLiteral("bare")});
    if (bareTransfer < 0 || bareDigest < 0 || bareSignature < 0 || bareUnpack < 0) {
        std::fprintf(stderr, "a bare tool failed\n");
        return 1;
    }

    std::printf("archive: %.1f MB\n", bytes.size() / 1048576.0);
    std::printf("ours, download to staged: %.0f ms (transfer, written and hashed as it came: %.0f ms; then signature, "
                "digest check and unpacking: %.0f ms)\n",
                oursWhole, written, oursWhole - written);
    printWatched("ours, watched", oursWhole, meter, idle);
    printWatched("control, the same transfer written and hashed on a plain thread", controlWhole, controlMeter, controlIdle);
    printWatched("control, curl's transfer", bareTransfer, curlMeter, curlIdle);
    std::printf("bare, curl + sha256sum + openssl verify + unzip -q: %.0f ms (%.0f + %.0f + %.0f + %.0f)\n",
                bareTransfer + bareDigest + bareSignature + bareUnpack, bareTransfer, bareDigest, bareSignature, bareUnpack);
    std::printf("digest and signature over the file: ours %.0f ms (SHA-256 %.0f, Ed25519 %.0f); bare %.0f ms "
                "(sha256sum %.0f, openssl %.0f); ratio %.2f\n",
                oursDigest + oursSignature, oursDigest, oursSignature, bareDigest + bareSignature, bareDigest, bareSignature,
                (oursDigest + oursSignature) / (bareDigest + bareSignature));
    std::printf("unpacking: ours %.0f ms, unzip -q %.0f ms; ratio %.2f\n", oursUnpack, bareUnpack, oursUnpack / bareUnpack);
    std::printf("whole: ours %.0f ms, bare %.0f ms; ratio %.2f\n", oursWhole,
                bareTransfer + bareDigest + bareSignature + bareUnpack,
                oursWhole / (bareTransfer + bareDigest + bareSignature + bareUnpack));
    std::fflush(stdout);
    return 0;
}

} // namespace update_speed_benchmark

ORVO_BENCHMARK(update_speed)
