/*
 * Synthesises the tone ladder, encodes it through libavcodec and libavformat, and turns captured
 * sound back into a second of the file. writeLadder() picks a Recipe, opens the encoder and muxer
 * with it, then fills frame after frame through store() at the pitches of ladderPitch(). The way
 * back is measuredPitch(), whose result goes to secondOfPitch(). Both directions use the same
 * kBase and kSteps, so a change to either constant moves writer and reader together. Since the
 * ladder repeats, second 48 reads back as second 0.
 */
#include "AudioFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include "Platform/Audio/AudioEncoder.h"
#include "Platform/HostFs.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace AudioFixtures {

namespace {

// The ladder climbs four octaves, then starts again, so every step stays far below the
// lowest low-pass of the lossy encoders.
constexpr int kSteps = 48;
constexpr double kBase = 220.0;
constexpr double kAmplitude = 0.5;

// What one format needs from FFmpeg: the muxer and encoder by name, and the sample layout store()
// has to fill. A codecTag of 0 leaves the choice of tag to the muxer.
struct Recipe
{
    const char *muxer;
    const char *encoder;
    AVSampleFormat sampleFormat;
    int rawBits = 0; // bits the samples really hold, when fewer than the sample format's
    uint32_t codecTag = 0;
};

// Anything above 16 bits takes the 24-bit variant of a lossless format. FLAC and ALAC then carry
// 24 bits in 32-bit samples and say so through rawBits, while the PCM encoders name their width
// themselves.
Recipe recipeFor(Format format, int bits)
{
    const bool deep = bits > 16;
    switch (format) {
    case Format::wav:
        return {"wav", deep ? "pcm_s24le" : "pcm_s16le", deep ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16};
    case Format::aiff:
        return {"aiff", deep ? "pcm_s24be" : "pcm_s16be", deep ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16};
    case Format::aifc:
        // Same muxer and encoders as plain AIFF; the codec tag alone sets the two recipes apart.
        return {"aiff", deep ? "pcm_s24be" : "pcm_s16be", deep ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16, 0,
                deep ? MKTAG('i', 'n', '2', '4') : MKTAG('t', 'w', 'o', 's')};
    case Format::flac:
        return {"flac", "flac", deep ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16, deep ? 24 : 0};
    case Format::alac:
        return {"ipod", "alac", deep ? AV_SAMPLE_FMT_S32P : AV_SAMPLE_FMT_S16P, deep ? 24 : 0};
    case Format::aac:
        return {"ipod", "aac", AV_SAMPLE_FMT_FLTP};
    case Format::mp3:
        return {"mp3", "libmp3lame", AV_SAMPLE_FMT_FLTP};
    case Format::ogg:
        return {"ogg", "libvorbis", AV_SAMPLE_FMT_FLTP};
    }
    return {};
}

// Stores one sample in -1...1 at (channel, index) of a frame in any of the recipes' formats.
void store(AVFrame *frame, AVSampleFormat format, int channels, int channel, int index, double value)
{
    const bool planar = av_sample_fmt_is_planar(format);
    const int plane = planar ? channel : 0;
    // Planar formats keep one plane per channel; packed ones interleave in plane 0, so in stereo
    // the right sample of index 3 sits at 3 * 2 + 1 = 7.
    const int at = planar ? index : index * channels + channel;
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
        reinterpret_cast<int16_t *>(frame->data[plane])[at] = int16_t(std::lround(value * 32767.0));
        break;
    case AV_SAMPLE_FMT_S32:
        // 24-bit codecs take the top 24 bits of each 32-bit sample.
        reinterpret_cast<int32_t *>(frame->data[plane])[at] = int32_t(std::lround(value * 8388607.0)) * 256;
        break;
    case AV_SAMPLE_FMT_FLT:
        reinterpret_cast<float *>(frame->data[plane])[at] = float(value);
        break;
    default:
        break;
    }
}

} // namespace

double ladderPitch(int second)
{
    // The second addition of kSteps keeps negative seconds in range: -1 gives step 47, and 49
    // gives step 1.
    const int step = ((second % kSteps) + kSteps) % kSteps;
    return kBase * std::pow(2.0, step / 12.0);
}

// Inverts ladderPitch() within one run of the ladder: 440 Hz is 12 semitones above 220 Hz, so
// second 12. 210 Hz rounds to step -1 and is refused, while 215 Hz still counts as step 0.
int secondOfPitch(double hz)
{
    // Written as a negation so that NaN is refused too.
    if (!(hz > 0) || !std::isfinite(hz))
        return -1;
    const double semitones = 12.0 * std::log2(hz / kBase);
    const long step = std::lround(semitones);
    if (std::abs(semitones - double(step)) > 0.5 || step < 0 || step >= kSteps)
        return -1;
    return int(step);
}

double measuredPitch(const std::vector<float> &mono, int sampleRate)
{
    if (mono.empty() || sampleRate <= 0)
        return 0;
    double energy = 0;
    for (float s : mono)
        energy += double(s) * s;
    // A root mean square under 0.01 counts as silence; the ladder's own sine, at amplitude 0.5,
    // has about 0.35.
    if (std::sqrt(energy / double(mono.size())) < 0.01)
        return 0;
    // Goertzel's power at each step of the ladder; the loudest wins.
    double best = 0;
    double bestPower = 0;
    for (int step = 0; step < kSteps; ++step) {
        const double hz = ladderPitch(step);
        // Steps at or above half the sample rate can't be told from lower ones. Pitches rise with
        // the step, so the search can stop: at 4000 Hz, step 38 (about 1976 Hz) is still tried and
        // step 39 (about 2093 Hz) is not.
        if (hz >= sampleRate / 2.0)
            break;
        const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * hz / sampleRate);
        double s1 = 0, s2 = 0;
        // A resonator tuned to hz runs over all samples; its last two states are enough to work
        // out the power at that pitch.
        for (float x : mono) {
            const double s0 = double(x) + coefficient * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = hz;
        }
    }
    return best;
}

bool writeLadder(const QString &path, Format format, const Ladder &ladder)
{
    if (ladder.sampleRate <= 0 || ladder.channels <= 0 || ladder.seconds < 0)
        return false;
    const Recipe recipe = recipeFor(format, ladder.bits);
    // Through the host's own bytes, so a test can name a file that is not UTF-8.
    const QByteArray file = HostFs::encodePath(path);
    ::unlink(file.constData());

    AudioEncoder e;
    if (avformat_alloc_output_context2(&e.format, nullptr, recipe.muxer, file.constData()) < 0)
        return false;
    // Bit-exact output keeps the files identical from run to run.
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec *encoder = avcodec_find_encoder_by_name(recipe.encoder);
    if (!encoder || !(e.codec = avcodec_alloc_context3(encoder)))
        return false;
    // The list ends with a zero, and a null list means the encoder names no limits. Reaching the
    // zero means the rate is not on offer.
    if (encoder->supported_samplerates) {
        const int *rate = encoder->supported_samplerates;
        while (*rate && *rate != ladder.sampleRate)
            ++rate;
        if (!*rate)
            return false;
    }
    e.codec->sample_fmt = recipe.sampleFormat;
    e.codec->sample_rate = ladder.sampleRate;
    e.codec->time_base = {1, ladder.sampleRate};
    e.codec->flags |= AV_CODEC_FLAG_BITEXACT;
    e.codec->frame_size = ladder.frameSize;
    if (recipe.rawBits)
        e.codec->bits_per_raw_sample = recipe.rawBits;
    // Only the lossy recipes take float samples.
    e.codec->bit_rate = recipe.sampleFormat == AV_SAMPLE_FMT_FLTP ? 128000 : 0;
    av_channel_layout_default(&e.codec->ch_layout, ladder.channels);
    // Such containers keep the codec's setup data in their header, so the encoder has to be told
    // before it is opened.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
        e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(e.codec, encoder, nullptr) < 0)
        return false;

    e.stream = avformat_new_stream(e.format, nullptr);
    if (!e.stream || avcodec_parameters_from_context(e.stream->codecpar, e.codec) < 0)
        return false;
    // Set after the parameters are copied from the codec context, since that copy would overwrite
    // it.
    e.stream->codecpar->codec_tag = recipe.codecTag;
    e.stream->time_base = e.codec->time_base;
    if (avio_open(&e.format->pb, file.constData(), AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(e.format, nullptr) < 0)
        return false;

    e.packet = av_packet_alloc();
    e.frame = av_frame_alloc();
    if (!e.packet || !e.frame)
        return false;
    const bool anySize = encoder->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    const bool smallLast = encoder->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
    // PCM encoders report a frame size of 0, as they take any length; 4096 samples then serve as
    // the chunk.
    const int frameSize = e.codec->frame_size > 0 ? e.codec->frame_size : 4096;
    const int64_t total = int64_t(ladder.sampleRate) * ladder.seconds;
    double phase = 0;
    // Five seconds at 44100 Hz are 220500 samples: with frames of 1024 that makes 215 full ones
    // and a last one with 340 available. Zero seconds skip the loop and leave a file without
    // sound.
    for (int64_t at = 0; at < total; at += frameSize) {
        const int available = int(std::min<int64_t>(frameSize, total - at));
        av_frame_unref(e.frame);
        e.frame->format = e.codec->sample_fmt;
        e.frame->sample_rate = e.codec->sample_rate;
        // An encoder that takes neither variable frames nor a short last one gets a full frame,
        // its tail past available filled with zeros below.
        e.frame->nb_samples = (anySize || smallLast) ? available : frameSize;
        if (av_channel_layout_copy(&e.frame->ch_layout, &e.codec->ch_layout) < 0
            || av_frame_get_buffer(e.frame, 0) < 0)
            return false;
        for (int i = 0; i < e.frame->nb_samples; ++i) {
            double value = 0;
            if (i < available) {
                // The phase runs on across steps, so a step change makes no click.
                const int second = int((at + i) / ladder.sampleRate);
                value = kAmplitude * std::sin(phase);
                phase += 2.0 * std::numbers::pi * ladderPitch(second) / ladder.sampleRate;
                // Taking off whole turns leaves the sine unchanged and keeps the phase small, so
                // it loses no precision over a long file.
                if (phase > 2.0 * std::numbers::pi)
                    phase -= 2.0 * std::numbers::pi;
            }
            for (int c = 0; c < ladder.channels; ++c)
                store(e.frame, e.codec->sample_fmt, ladder.channels, c, i, value);
        }
        e.frame->pts = at;
        if (!e.send(e.frame))
            return false;
    }
    // A null frame is libavcodec's end of stream; samples the encoder still holds have to come out
    // before the trailer is written.
    if (!e.send(nullptr))
        return false;
    return av_write_trailer(e.format) == 0;
}

} // namespace AudioFixtures
