#include "Platform/Audio/AudioPlayer.h"

#include "Core/Clock/Clock.h"
#include "Core/Properties/AssignChanged.h"
#include "Core/WorkScheduler/IdleThreads.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/Audio/AudioDecoder.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Audio/SampleRing.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {
// Seconds of decoded audio buffered ahead of the output; short sounds fit whole.
constexpr int kBufferSeconds = 2;
// Seconds decoded before the output starts.
constexpr double kPrimeSeconds = 0.5;
// Immediate volume changes still glide this long while sound is playing.
constexpr double kDeclickSeconds = 0.005;
// The meters' window.
constexpr int kMeterMs = 30;
// A bound on positions asked for before the length is known.
constexpr double kLongestSeconds = 1e7;
// Players decoding at once, an overtaken start's decoding still giving way included.
constexpr int kDecodingThreads = 8;

// Decoding goes on as long as the sound plays, mostly asleep on a full ring: each player's runs on
// a thread of these, so the shared pool's short jobs never wait behind a playing song. Made on
// first use; ends with the process, once every player has cancelled its ring.
QThreadPool &decodingThreads()
{
    struct Threads : QThreadPool
    {
        Threads()
        {
            setMaxThreadCount(kDecodingThreads);
            endIdleThreadsSoon(*this);
        }
    };
    static Threads threads;
    return threads;
}
} // namespace

AudioPlayer::AudioPlayer(Clock &clock, AudioOutput::Factory outputs, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_outputs(std::move(outputs))
{
    for (auto &level : m_levels)
        level.store(kSilenceDb);
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd >= 0) {
        m_wake = new QSocketNotifier(m_wakeFd, QSocketNotifier::Read, this);
        connect(m_wake, &QSocketNotifier::activated, this, &AudioPlayer::renderEnded);
    }
    // A decoding worker waiting for room must be released before the thread pool shuts down.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AudioPlayer::stop);
}

AudioPlayer::~AudioPlayer()
{
    haltOutput();
    delete m_wake;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// A decoder with the lock its workers hold while they use it, so a start's worker waits on its
// pool thread for an overtaken one to let go, never the main thread.
struct AudioPlayer::OpenFile
{
    std::mutex lock;
    std::unique_ptr<AudioDecoder> decoder;
    // Decoded samples the opening had no room for: a frame can hold more than the ring.
    std::vector<float> carried;
};

void AudioPlayer::open(const QString &path)
{
    stop();
    m_file.reset();
    m_duration = 0;
    if (!m_output)
        m_output = m_outputs ? m_outputs() : AudioOutput::create(m_clock);
    m_opening = true;
    const quint64 generation = ++m_openGeneration;
    AudioDecoder::Opener opener = m_opener ? m_opener : AudioDecoder::Opener(&AudioDecoder::open);
    auto opening = QtConcurrent::run([opener = std::move(opener), path, rate = sampleRate(), channels = channelCount()] {
        auto file = std::make_shared<OpenFile>();
        file->decoder = opener(path, rate, channels);
        return file;
    });
    whenDone(std::move(opening), this, [this, generation](std::shared_ptr<OpenFile> file) {
        if (generation == m_openGeneration)
            fileOpened(std::move(file));
    });
}

void AudioPlayer::fileOpened(std::shared_ptr<OpenFile> file)
{
    m_opening = false;
    const bool ok = file->decoder != nullptr;
    if (ok) {
        m_file = std::move(file);
        // Nothing else uses the decoder until the first start.
        m_duration = m_file->decoder->duration();
        m_position = std::min(m_position, std::llround(m_duration * sampleRate()));
        m_meterWindow = std::max<qint64>(1, qint64(sampleRate()) * kMeterMs / 1000);
        if (m_starting)
            startOutput();
    } else {
        m_starting = false;
        m_position = 0;
    }
    // Through the event loop, so a receiver may delete this player.
    QMetaObject::invokeMethod(this, [this, ok] { Q_EMIT opened(ok); }, Qt::QueuedConnection);
}

bool AudioPlayer::play()
{
    if (!m_file && !m_opening)
        return false;
    if (m_playing || m_starting)
        return true;
    m_starting = true;
    if (m_file)
        startOutput();
    return true;
}

void AudioPlayer::playFromStart()
{
    if (!m_file && !m_opening)
        return;
    haltOutput();
    m_position = 0;
    m_starting = true;
    if (m_file)
        startOutput();
}

void AudioPlayer::pause()
{
    const qint64 heard = heardFrame();
    haltOutput();
    m_position = heard;
}

void AudioPlayer::stop()
{
    haltOutput();
    m_position = 0;
}

double AudioPlayer::currentTime() const
{
    const int rate = sampleRate();
    return rate > 0 ? double(heardFrame()) / rate : 0.0;
}

void AudioPlayer::seek(double seconds)
{
    if (!m_file && !m_opening)
        return;
    // While opening the length is not known yet: the open clamps the position to it.
    const double length = m_file ? m_duration : kLongestSeconds;
    const double to = std::isfinite(seconds) ? std::clamp(seconds, 0.0, std::max(0.0, length)) : 0.0;
    const bool playing = m_playing || m_starting;
    haltOutput();
    m_position = std::llround(to * sampleRate());
    if (playing) {
        m_starting = true;
        if (m_file)
            startOutput();
    }
}

void AudioPlayer::startOutput()
{
    // A ring of its own, so a worker of an overtaken start can only write into its cancelled one.
    m_ring = std::make_shared<SampleRing>(qsizetype(kBufferSeconds) * sampleRate() * channelCount());
    m_startFrame = m_position;
    m_taken.store(0);
    const quint64 generation = ++m_generation;
    const qsizetype primeSamples = qsizetype(kPrimeSeconds * sampleRate()) * channelCount();
    auto priming = QtConcurrent::run([file = m_file, ring = m_ring, from = m_position, primeSamples] {
        const std::lock_guard<std::mutex> hold(file->lock);
        return primeFrom(*file, *ring, from, primeSamples);
    });
    whenDone(std::move(priming), this, [this, generation](Primed primed) {
        if (generation == m_generation)
            outputPrimed(primed);
    });
}

void AudioPlayer::outputPrimed(Primed primed)
{
    m_starting = false;
    if (primed == Primed::failed) {
        QMetaObject::invokeMethod(this, &AudioPlayer::playFailed, Qt::QueuedConnection);
        return;
    }
    m_endSeen.store(false);
    // The render is stopped: its state is the main thread's until the output starts again.
    takeGainRequest();
    m_meterCount = 0;
    m_meterSums.fill(0.0f);
    for (auto &level : m_levels)
        level.store(kSilenceDb);
    if (primed == Primed::ended) {
        m_ring->markEnd();
    } else {
        // The rest is decoded while the sound plays; a later start cancels this ring and waits
        // for the lock, so this worker stops at its next chunk.
        decodingThreads().start([file = m_file, ring = m_ring] {
            const std::lock_guard<std::mutex> hold(file->lock);
            std::vector<float> chunk = std::exchange(file->carried, {});
            if (!ring->push(chunk.data(), qsizetype(chunk.size())))
                return;
            chunk.clear();
            while (!ring->isCancelled() && file->decoder->decodeNext(chunk)) {
                if (!ring->push(chunk.data(), qsizetype(chunk.size())))
                    return;
                chunk.clear();
            }
            if (!ring->isCancelled())
                ring->markEnd();
        });
    }
    m_output->start([this](float *out, qint64 frames) { return render(out, frames); });
    setPlaying(true);
}

void AudioPlayer::haltOutput()
{
    if (m_output)
        m_output->stop();
    // Releases a worker waiting for room or still decoding the opening; nobody waits for it.
    if (m_ring)
        m_ring->cancel();
    m_starting = false;
    ++m_generation;
    // A fade cut short ends where it was heading.
    takeGainRequest();
    if (m_gain.isRamping())
        m_gain.rampTo(m_gain.target(), 0);
    setPlaying(false);
}

qint64 AudioPlayer::heardFrame() const
{
    if (!m_playing)
        return m_position;
    const qint64 taken = m_taken.load(std::memory_order_acquire);
    const qint64 pending = m_output->pendingMs() * sampleRate() / 1000;
    return m_startFrame + std::max<qint64>(0, taken - pending);
}

void AudioPlayer::setVolume(float volume, double fadeSeconds)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    m_volume = volume;
    qint64 frames = 0;
    if (m_output) {
        const int rate = m_output->sampleRate();
        if (fadeSeconds > 0) {
            // The output plays what it already holds first; the ramp is shortened by that much so
            // the fade is over, as heard, when fadeSeconds have passed and a stop then cuts only
            // silence.
            frames = std::max<qint64>(1, std::llround(fadeSeconds * rate) - m_output->pendingMs() * rate / 1000);
        } else if (m_playing) {
            frames = std::llround(kDeclickSeconds * rate);
        }
    }
    m_gainTarget.store(volume, std::memory_order_relaxed);
    m_gainFrames.store(frames, std::memory_order_relaxed);
    m_gainRequests.fetch_add(1, std::memory_order_release);
    if (!m_playing)
        takeGainRequest();
}

void AudioPlayer::takeGainRequest()
{
    const quint32 requests = m_gainRequests.load(std::memory_order_acquire);
    if (requests == m_gainSeen)
        return;
    m_gainSeen = requests;
    m_gain.rampTo(m_gainTarget.load(std::memory_order_relaxed), m_gainFrames.load(std::memory_order_relaxed));
}

float AudioPlayer::averagePower(int channel) const
{
    if (!m_playing || channel < 0 || channel >= std::min(channelCount(), kMaxChannels))
        return kSilenceDb;
    return m_levels[size_t(channel)].load(std::memory_order_relaxed);
}

qint64 AudioPlayer::framesPlayed() const
{
    return m_startFrame + m_taken.load(std::memory_order_acquire);
}

int AudioPlayer::sampleRate() const
{
    return m_output ? m_output->sampleRate() : 0;
}

int AudioPlayer::channelCount() const
{
    return m_output ? m_output->channelCount() : 0;
}

qint64 AudioPlayer::render(float *out, qint64 frames)
{
    const int channels = m_output->channelCount();
    const qint64 written = m_ring->pop(out, frames * channels) / channels;
    takeGainRequest();
    m_gain.apply(out, written, channels);
    meter(out, written, frames, channels);
    m_taken.fetch_add(written, std::memory_order_release);
    if (written < frames && m_ring->isDrained() && !m_endSeen.exchange(true) && m_wakeFd >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const auto sent = ::write(m_wakeFd, &one, sizeof one);
    }
    return written;
}

void AudioPlayer::meter(const float *samples, qint64 written, qint64 frames, int channels)
{
    const int metered = std::min(channels, kMaxChannels);
    // What follows the written frames is heard as silence: it counts towards the window as such.
    for (qint64 f = 0; f < frames; ++f) {
        if (f < written) {
            for (int c = 0; c < metered; ++c) {
                const float s = samples[f * channels + c];
                m_meterSums[size_t(c)] += s * s;
            }
        }
        if (++m_meterCount < m_meterWindow)
            continue;
        for (int c = 0; c < metered; ++c) {
            const float mean = m_meterSums[size_t(c)] / float(m_meterCount);
            const float db = mean > 0 ? 10.0f * std::log10(mean) : kSilenceDb;
            m_levels[size_t(c)].store(std::max(db, kSilenceDb), std::memory_order_relaxed);
            m_meterSums[size_t(c)] = 0;
        }
        m_meterCount = 0;
    }
}

void AudioPlayer::renderEnded()
{
    quint64 count = 0;
    [[maybe_unused]] const auto got = ::read(m_wakeFd, &count, sizeof count);
    if (!m_playing || !m_endSeen.load())
        return;
    const quint64 generation = m_generation;
    // The output still holds the end of the sound; it finishes once that has been heard.
    m_clock.after(m_output->pendingMs(), this, [this, generation] {
        if (generation != m_generation)
            return;
        const qint64 end = framesPlayed();
        haltOutput();
        m_position = end;
        Q_EMIT finished();
    });
}

void AudioPlayer::setPlaying(bool playing)
{
    if (assignChanged(m_playing, playing))
        Q_EMIT playingChanged(playing);
}

AudioPlayer::Primed AudioPlayer::primeFrom(OpenFile &file, SampleRing &ring, qint64 frame, qsizetype samples)
{
    file.carried.clear();
    // An overtaken start gives up at once, or at its next chunk.
    if (ring.isCancelled() || !file.decoder->seek(frame))
        return Primed::failed;
    std::vector<float> chunk;
    while (ring.size() < samples) {
        chunk.clear();
        if (!file.decoder->decodeNext(chunk))
            return Primed::ended;
        const qsizetype taken = ring.offer(chunk.data(), qsizetype(chunk.size()));
        if (ring.isCancelled())
            return Primed::failed;
        if (taken < qsizetype(chunk.size())) {
            // The ring is full before the output has started: the rest waits for the decoding.
            file.carried.assign(chunk.begin() + taken, chunk.end());
            return Primed::more;
        }
    }
    return Primed::more;
}

#include "moc_AudioPlayer.cpp"
