#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// Decodes the best audio stream of a file into interleaved 32-bit float samples at a chosen rate
// and channel count. Only the named file is read, and only as one of the audio formats, so a
// playlist or script given an audio name opens nothing else. Not thread-safe: one thread uses a
// decoder at a time.
class AudioDecoder
{
public:
    // Null when the file is not a regular one (a link followed), cannot be read or holds no audio
    // stream that can be decoded. A rate or channel count of 0 keeps the file's own. Opens the
    // media module on first use.
    static std::unique_ptr<AudioDecoder> open(const QString &path, int sampleRate = 0, int channels = 0);
    virtual ~AudioDecoder() = default;
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    int sampleRate() const { return m_sampleRate; }
    int channelCount() const { return m_channels; }

    // Appends the next decoded samples to out; false once the stream has ended (or broke off).
    virtual bool decodeNext(std::vector<float> &out) = 0;
    // Goes back to the first sample; false when the file cannot seek.
    virtual bool rewind() = 0;
    // Continues from the given frame (at the output rate), exact to the frame where the file's
    // timestamps allow; false when the file cannot seek.
    virtual bool seek(qint64 frame) = 0;
    // Seconds, from the stream or the container; 0 when neither says.
    virtual double duration() const = 0;

    // How a player opens its files: AudioDecoder::open, or a stand-in in tests. Runs on a worker.
    using Opener = std::function<std::unique_ptr<AudioDecoder>(const QString &path, int sampleRate, int channels)>;

protected:
    AudioDecoder() = default;

    int m_sampleRate = 0;
    int m_channels = 0;
};
