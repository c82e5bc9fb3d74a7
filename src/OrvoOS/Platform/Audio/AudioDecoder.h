#pragma once

#include <QString>

#include <memory>
#include <vector>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// Decodes the best audio stream of a file with FFmpeg into interleaved 32-bit float samples at a
// chosen rate and channel count. Not thread-safe: one thread uses a decoder at a time.
class AudioDecoder
{
public:
    // Null when the file cannot be read or holds no audio stream FFmpeg can decode.
    static std::unique_ptr<AudioDecoder> open(const QString &path, int sampleRate, int channels);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder &) = delete;
    AudioDecoder &operator=(const AudioDecoder &) = delete;

    int sampleRate() const { return m_sampleRate; }
    int channelCount() const { return m_channels; }

    // Appends the next decoded samples to out; false once the stream has ended (or broke off).
    bool decodeNext(std::vector<float> &out);
    // Goes back to the first sample; false when the file cannot seek.
    bool rewind();

private:
    AudioDecoder() = default;
    bool setUpConverter();
    void convert(const AVFrame *frame, std::vector<float> &out);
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
};
