#include "Platform/Audio/AudioPlayer.h"

#include "Platform/Audio/AudioDecoder.h"
#include "Platform/Audio/AudioOutput.h"
#include "Core/Clock/Clock.h"
#include "Core/Properties/AssignChanged.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {
// Seconds of decoded audio buffered ahead of the output; short sounds fit whole.
constexpr int kBufferSeconds = 2;
// Seconds decoded before the output starts.
constexpr double kPrimeSeconds = 0.5;
// Immediate volume changes still glide this long while sound is playing.
constexpr double kDeclickSeconds = 0.005;
} // namespace

AudioPlayer::AudioPlayer(Clock &clock, AudioOutput::Factory outputs, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_outputs(std::move(outputs))
{
    // A decoding thread waiting for room must be released before the thread pool shuts down.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &AudioPlayer::stop);
}

AudioPlayer::~AudioPlayer()
{
    stop();
}

bool AudioPlayer::open(const QString &path)
{
    stop();
    m_decoder.reset();
    if (!m_output)
        m_output = m_outputs ? m_outputs() : AudioOutput::create(m_clock);
    m_decoder = AudioDecoder::open(path, m_output->sampleRate(), m_output->channelCount());
    if (!m_decoder)
        return false;
    m_fifo = std::make_unique<SampleFifo>(qsizetype(kBufferSeconds) * sampleRate() * channelCount());
    return true;
}

void AudioPlayer::playFromStart()
{
    if (!m_decoder)
        return;
    stop();
    if (!m_decoder->rewind())
        return;
    {
        std::lock_guard lock(m_renderLock);
        m_framesPlayed = 0;
        m_endReported = false;
    }
    // The opening of the sound is decoded here, so it starts without a gap and a short sound
    // needs no thread at all; the worker decodes the rest while it plays.
    const qsizetype primeSamples = qsizetype(kPrimeSeconds * sampleRate()) * channelCount();
    qsizetype primed = 0;
    bool more = true;
    while (primed < primeSamples) {
        std::vector<float> chunk;
        if (!(more = m_decoder->decodeNext(chunk)))
            break;
        primed += qsizetype(chunk.size());
        m_fifo->push(std::move(chunk));
    }
    if (!more) {
        m_fifo->markEnd();
    } else {
        m_decoding = QtConcurrent::run([decoder = m_decoder.get(), fifo = m_fifo.get()] {
            std::vector<float> chunk;
            while (decoder->decodeNext(chunk)) {
                if (!fifo->push(std::move(chunk)))
                    return;
                chunk = {};
            }
            fifo->markEnd();
        });
    }
    m_output->start([this](float *out, qint64 frames) { return render(out, frames); });
    setPlaying(true);
}

void AudioPlayer::stop()
{
    if (m_output)
        m_output->stop();
    haltDecoding();
    {
        std::lock_guard lock(m_renderLock);
        ++m_generation;
        // A fade cut short ends where it was heading.
        if (m_gain.isRamping())
            m_gain.rampTo(m_gain.target(), 0);
    }
    setPlaying(false);
}

void AudioPlayer::haltDecoding()
{
    if (!m_fifo)
        return;
    m_fifo->cancel();
    m_decoding.waitForFinished();
    m_fifo->reset();
}

void AudioPlayer::setVolume(float volume, double fadeSeconds)
{
    volume = std::clamp(volume, 0.0f, 1.0f);
    m_volume = volume;
    if (!m_output) {
        std::lock_guard lock(m_renderLock);
        m_gain.rampTo(volume, 0);
        return;
    }
    const int rate = m_output->sampleRate();
    qint64 frames = 0;
    if (fadeSeconds > 0) {
        // The output plays what it already holds first; the ramp is shortened by that much so the
        // fade is over, as heard, when fadeSeconds have passed and a stop then cuts only silence.
        frames = std::max<qint64>(1, std::llround(fadeSeconds * rate) - m_output->pendingMs() * rate / 1000);
    } else if (m_playing) {
        frames = std::llround(kDeclickSeconds * rate);
    }
    std::lock_guard lock(m_renderLock);
    m_gain.rampTo(volume, frames);
}

qint64 AudioPlayer::framesPlayed() const
{
    std::lock_guard lock(m_renderLock);
    return m_framesPlayed;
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
    const qint64 written = m_fifo->pop(out, frames * channels) / channels;
    std::lock_guard lock(m_renderLock);
    m_gain.apply(out, written, channels);
    m_framesPlayed += written;
    if (written < frames && !m_endReported && m_fifo->isDrained()) {
        m_endReported = true;
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(this, [this, generation] { sourceEnded(generation); }, Qt::QueuedConnection);
    }
    return written;
}

void AudioPlayer::sourceEnded(quint64 generation)
{
    if (!isCurrent(generation))
        return;
    // The output still holds the end of the sound; it finishes once that has been heard.
    m_clock.after(m_output->pendingMs(), this, [this, generation] {
        if (!isCurrent(generation))
            return;
        stop();
        Q_EMIT finished();
    });
}

bool AudioPlayer::isCurrent(quint64 generation) const
{
    std::lock_guard lock(m_renderLock);
    return generation == m_generation;
}

void AudioPlayer::setPlaying(bool playing)
{
    if (assignChanged(m_playing, playing))
        Q_EMIT playingChanged(playing);
}

#include "moc_AudioPlayer.cpp"
