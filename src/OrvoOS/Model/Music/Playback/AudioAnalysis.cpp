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

float pole(double hz, double rate)
{
    return float(std::exp(-2.0 * std::numbers::pi * hz / rate));
}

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

    const float aBass = pole(150, rate);
    const float aKick = pole(100, rate);
    const float aHigh = pole(3000, rate);
    float bassLP = 0;
    float kickLP = 0;
    float highLP = 0;
    float bassSum = 0;
    float energySum = 0;
    float highSum = 0;
    float lowSum = 0;
    qsizetype count = 0;
    qint64 sinceCheck = 0;

    std::vector<float> samples;
    samples.reserve(size_t(65536 * channels));
    while (true) {
        if (cancelled.load(std::memory_order_relaxed))
            return std::nullopt;
        samples.clear();
        if (!decoder->decodeNext(samples) && samples.empty())
            break;
        const size_t frames = samples.size() / size_t(channels);
        for (size_t f = 0; f < frames; ++f) {
            if (++sinceCheck >= kSampleCheck) {
                sinceCheck = 0;
                if (cancelled.load(std::memory_order_relaxed))
                    return std::nullopt;
            }
            const float *frame = samples.data() + f * size_t(channels);
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += frame[c];
            const float x = sum / float(channels);
            bassLP = aBass * bassLP + (1 - aBass) * x;
            kickLP = aKick * kickLP + (1 - aKick) * x;
            highLP = aHigh * highLP + (1 - aHigh) * x;
            bassSum += bassLP * bassLP;
            energySum += x * x;
            const float highPart = x - highLP;
            highSum += highPart * highPart;
            lowSum += kickLP * kickLP;
            if (++count < hop)
                continue;
            const float frameSize = float(hop);
            bass.push_back(std::sqrt(bassSum / frameSize));
            energy.push_back(std::sqrt(energySum / frameSize));
            high.push_back(std::sqrt(highSum / frameSize));
            low.push_back(std::sqrt(lowSum / frameSize));
            bassSum = energySum = highSum = lowSum = 0;
            count = 0;
        }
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
