#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// Decodes the best audio stream of a file with FFmpeg into interleaved 32-bit float samples at a
// chosen rate and channel count. FFmpeg reads only the named file and only as one of the audio
// formats, so a playlist or script given an audio name opens nothing else. Not thread-safe: one
// thread uses a decoder at a time.
class AudioDecoder
{
public:
    // Null when the file is not a regular one (a link followed), cannot be read or holds no audio
    // stream FFmpeg can decode. A rate or channel count of 0 keeps the file's own.
    static std::unique_ptr<AudioDecoder> open(const QString &path, int sampleRate = 0, int channels = 0);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    int sampleRate() const { return m_sampleRate; }
    int channelCount() const { return m_channels; }

    // Appends the next decoded samples to out; false once the stream has ended (or broke off).
    bool decodeNext(std::vector<float> &out);
    // Goes back to the first sample; false when the file cannot seek.
    bool rewind();
    // Continues from the given frame (at the output rate), exact to the frame where the file's
    // timestamps allow; false when the file cannot seek.
    bool seek(qint64 frame);
    // Seconds, from the stream or the container; 0 when neither says.
    double duration() const;

    // How a player opens its files: AudioDecoder::open, or a stand-in in tests. Runs on a worker.
    using Opener = std::function<std::unique_ptr<AudioDecoder>(const QString &path, int sampleRate, int channels)>;

private:
    AudioDecoder() = default;
    bool setUpConverter();
    void convert(const AVFrame *frame, std::vector<float> &out);
    void dropBeforeTarget(const AVFrame *frame, std::vector<float> &out, size_t before);
    bool drainConverter(std::vector<float> &out);

    AVFormatContext *m_format = nullptr;
    AVCodecContext *m_codec = nullptr;
    SwrContext *m_converter = nullptr;
    AVPacket *m_packet = nullptr;
    AVFrame *m_frame = nullptr;
    int m_stream = -1;
    int m_sampleRate = 0;
    int m_channels = 0;
    bool m_inputEnded = false;
    bool m_ended = false;
    // After a seek, output frames before this one are decoded but dropped; -1 when none are.
    qint64 m_target = -1;
};
