#include "Model/Music/Playback/AudioAnalysis.h"

#include "Platform/Audio/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Samples between two looks at cancellation while decoding, frames in the later passes.
constexpr qint64 kSampleCheck = 16384;
constexpr qsizetype kFrameCheck = 1024;
// A song shorter than this many 10 ms frames has no envelopes.
constexpr qsizetype kMinFrames = 11;
// The most frames reserved up front: two hours. A header may claim any length.
constexpr qsizetype kMaxReserved = 2 * 3600 * 100;
// Kick detection: the window either side of a frame, the least gap between kicks, the
// neighbourhood a kick must top.
constexpr qsizetype kWindow = 50;
constexpr qsizetype kMinGap = 25;
constexpr qsizetype kPeakReach = 8;

// The three one-pole low-passes, y ← a·y + (1 − a)·x from 0 with a = exp(−2π·f / rate), side by
// side in the lanes of one vector: 150 Hz (bass), 100 Hz (kick), 3000 Hz (the high split), and a
// fourth lane with a = 0 that passes x through for the energy. Stepped two samples at a time, the
// second output comes from the value before the pair (a²·y + a(1 − a)·x0 + (1 − a)·x1), so the
// chain from pair to pair is one multiply and one add: the analysis then costs little beside
// decoding.
using Lanes = float __attribute__((vector_size(16)));
enum Lane { bassLane, kickLane, highLane, energyLane };

struct Poles
{
    explicit Poles(double rate)
    {
        const double hz[3] = {150, 100, 3000};
        for (int lane = 0; lane < 3; ++lane)
            a[lane] = float(std::exp(-2.0 * std::numbers::pi * hz[lane] / rate));
        a[energyLane] = 0;
        b = 1 - a;
        aa = a * a;
        ab = a * b;
    }

    Lanes a;
    Lanes b;
    Lanes aa;
    Lanes ab;
};

// The element at min(n − 1, ⌊share · n⌋) of the list sorted ascending.
float percentile(std::vector<float> values, double share)
{
    const size_t n = values.size();
    const size_t at = std::min(n - 1, size_t(std::floor(share * double(n))));
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

std::vector<float> scaled(std::vector<float> list)
{
    const float p95 = percentile(list, 0.95);
    if (p95 > 0) {
        for (float &v : list)
            v = std::min(v / p95, 1.5f);
    }
    return list;
}

bool kicks(const std::vector<float> &low, std::vector<float> &kick, const std::atomic<bool> &cancelled)
{
    const qsizetype n = qsizetype(low.size());
    std::vector<float> flux(size_t(n), 0.0f);
    for (qsizetype i = 1; i < n; ++i) {
        if (i % kFrameCheck == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        flux[size_t(i)] = std::max(low[size_t(i)] - low[size_t(i - 1)], 0.0f);
    }
    const float p99 = percentile(flux, 0.99);
    kick.assign(size_t(n), 0.0f);
    qsizetype last = -1000;
    // Running sums over the window lo … hi − 1, in double so that adding and dropping frames over
    // a long song leaves no drift.
    double sum = 0;
    double sumSquares = 0;
    qsizetype lo = 0;
    qsizetype hi = 0;
    for (qsizetype j = 0; j < n; ++j) {
        if (j % kFrameCheck == 0 && cancelled.load(std::memory_order_relaxed))
            return false;
        const qsizetype wantLo = std::max<qsizetype>(0, j - kWindow);
        const qsizetype wantHi = std::min(n, j + kWindow + 1);
        for (; hi < wantHi; ++hi) {
            sum += flux[size_t(hi)];
            sumSquares += double(flux[size_t(hi)]) * flux[size_t(hi)];
        }
        for (; lo < wantLo; ++lo) {
            sum -= flux[size_t(lo)];
            sumSquares -= double(flux[size_t(lo)]) * flux[size_t(lo)];
        }
        const float count = float(hi - lo);
        const float mean = float(sum) / count;
        const float variance = std::max(0.0f, float(sumSquares) / count - mean * mean);
        const float threshold = mean + 1.5f * std::sqrt(variance);
        const float f = flux[size_t(j)];
        if (!(f > threshold) || j - last < kMinGap)
            continue;
        const auto from = flux.begin() + long(std::max<qsizetype>(0, j - kPeakReach));
        const auto to = flux.begin() + long(std::min(n - 1, j + kPeakReach)) + 1;
        if (f != *std::max_element(from, to))
            continue;
        kick[size_t(j)] = p99 > 0 ? std::min(f * 0.6f / p99 + 0.4f, 1.0f) : 1.0f;
        last = j;
    }
    return true;
}
} // namespace

qsizetype AudioAnalysis::reservedFrames(qint64 headerFrames, int hop)
{
    if (headerFrames <= 0 || hop <= 0)
        return 0;
    return qsizetype(std::min<qint64>(headerFrames / hop + 1, kMaxReserved));
}

std::optional<AudioFeatures> AudioAnalysis::analyse(const QString &path, const std::atomic<bool> &cancelled)
{
    const auto decoder = AudioDecoder::open(path);
    if (!decoder)
        return std::nullopt;
    const int rate = decoder->sampleRate();
    const int channels = decoder->channelCount();
    const qsizetype hop = std::max(1, rate / 100);
    const double seconds = decoder->duration();
    const qint64 headerFrames = std::isfinite(seconds) && seconds > 0 && seconds < 1e7 ? qint64(seconds * rate) : 0;
    const qsizetype reserve = reservedFrames(headerFrames, int(hop));

    std::vector<float> bass;
    std::vector<float> energy;
    std::vector<float> high;
    std::vector<float> low;
    for (auto *list : {&bass, &energy, &high, &low})
        list->reserve(size_t(reserve));

    const Poles poles(rate);
    Lanes state = {0, 0, 0, 0};
    // The mono mix of the frame being filled; it carries across decoded buffers.
    std::vector<float> frame(static_cast<size_t>(hop));
    qsizetype filled = 0;
    qint64 sinceCheck = 0;
    const float frameSize = float(hop);
    const auto measure = [&](const float *x) {
        const Poles p = poles;
        Lanes y = state;
        // Squares of the filters' outputs (bass, kick, energy lanes) and of x less them (high).
        Lanes outputs = {0, 0, 0, 0};
        Lanes rests = {0, 0, 0, 0};
        qsizetype i = 0;
        for (; i + 1 < hop; i += 2) {
            const Lanes x0 = {x[i], x[i], x[i], x[i]};
            const Lanes x1 = {x[i + 1], x[i + 1], x[i + 1], x[i + 1]};
            const Lanes y0 = p.a * y + p.b * x0;
            y = p.aa * y + (p.ab * x0 + p.b * x1);
            const Lanes d0 = x0 - y0;
            const Lanes d1 = x1 - y;
            outputs += y0 * y0 + y * y;
            rests += d0 * d0 + d1 * d1;
        }
        for (; i < hop; ++i) {
            const Lanes xi = {x[i], x[i], x[i], x[i]};
            y = p.a * y + p.b * xi;
            const Lanes d = xi - y;
            outputs += y * y;
            rests += d * d;
        }
        state = y;
        bass.push_back(std::sqrt(outputs[bassLane] / frameSize));
        energy.push_back(std::sqrt(outputs[energyLane] / frameSize));
        high.push_back(std::sqrt(rests[highLane] / frameSize));
        low.push_back(std::sqrt(outputs[kickLane] / frameSize));
    };

    std::vector<float> samples;
    samples.reserve(size_t(65536 * channels));
    std::vector<float> mono;
    // Dividing by a power of two is multiplying by its inverse, exactly.
    const bool exactInverse = (channels & (channels - 1)) == 0;
    const float inverse = 1.0f / float(channels);
    while (true) {
        if (cancelled.load(std::memory_order_relaxed))
            return std::nullopt;
        samples.clear();
        if (!decoder->decodeNext(samples) && samples.empty())
            break;
        const size_t frames = samples.size() / size_t(channels);
        const float *m = samples.data();
        if (channels > 1) {
            mono.resize(frames);
            const float *in = samples.data();
            if (channels == 2) {
                // Most songs: a loop the compiler turns into vector instructions.
                for (size_t f = 0; f < frames; ++f)
                    mono[f] = (in[2 * f] + in[2 * f + 1]) * 0.5f;
            } else {
                for (size_t f = 0; f < frames; ++f) {
                    const float *frameIn = in + f * size_t(channels);
                    float sum = frameIn[0];
                    for (int ch = 1; ch < channels; ++ch)
                        sum += frameIn[ch];
                    mono[f] = exactInverse ? sum * inverse : sum / float(channels);
                }
            }
            m = mono.data();
        }
        size_t at = 0;
        // The frame begun in the buffer before is completed first; whole frames are measured
        // where they lie; the rest waits for the next buffer.
        if (filled > 0) {
            const size_t take = std::min(size_t(hop - filled), frames);
            std::copy(m, m + take, frame.begin() + long(filled));
            filled += qsizetype(take);
            at = take;
            if (filled == hop) {
                measure(frame.data());
                filled = 0;
            }
        }
        for (; at + size_t(hop) <= frames; at += size_t(hop)) {
            measure(m + at);
            sinceCheck += hop;
            if (sinceCheck >= kSampleCheck) {
                sinceCheck = 0;
                if (cancelled.load(std::memory_order_relaxed))
                    return std::nullopt;
            }
        }
        std::copy(m + at, m + frames, frame.begin() + long(filled));
        filled += qsizetype(frames - at);
    }

    if (qsizetype(bass.size()) < kMinFrames)
        return std::nullopt;
    AudioFeatures features;
    if (!kicks(low, features.kick, cancelled))
        return std::nullopt;
    features.bass = scaled(std::move(bass));
    features.energy = scaled(std::move(energy));
    features.high = scaled(std::move(high));
    if (cancelled.load())
        return std::nullopt;
    return features;
}
