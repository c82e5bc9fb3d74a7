#pragma once

#include "Platform/Audio/AudioDecoder.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;

// AudioDecoder through FFmpeg, with the file protocol and the audio demuxers only.
class FfmpegAudioDecoder final : public AudioDecoder
{
public:
    static std::unique_ptr<AudioDecoder> open(const QString &path, int sampleRate, int channels);
    ~FfmpegAudioDecoder() override;

    bool decodeNext(std::vector<float> &out) override;
    bool rewind() override;
    bool seek(qint64 frame) override;
    double duration() const override;

private:
    FfmpegAudioDecoder() = default;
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
    bool m_inputEnded = false;
    bool m_ended = false;
    // After a seek, output frames before this one are decoded but dropped; -1 when none are.
    qint64 m_target = -1;
};
