/*
 * Renders notes, FM tones, filtered noise and plucked strings sample by sample and mixes them into
 * a shared buffer. The caller makes the buffer with silence, adds voices in any order, since they
 * are summed, and calls finish last to clean up and scale the whole mix. A voice is shaped by an
 * attack and decay envelope and a short closing fade, and whatever runs past the end of the buffer
 * is dropped. Oscillator phases and filter states live inside one add call, so voices do not
 * affect each other.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

std::size_t frameAt(double seconds)
{
    // Rounds to the nearest frame; negative times count as 0.
    return std::size_t(std::max(0.0, seconds) * kSampleRate + 0.5);
}

// Frequency at time t of a note gliding exponentially from `from` to `to` over `length`.
double glide(double from, double to, double t, double length)
{
    // A target of 0 or less means no glide. Otherwise equal times give equal pitch ratios: 330 to
    // 990 Hz passes about 572 Hz halfway, not 660.
    if (to <= 0 || length <= 0)
        return from;
    return from * std::pow(to / from, std::min(1.0, t / length));
}

// A raised-cosine edge: 0 at x = 0, 1 at x = 1.
double smoothEdge(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(x * kTwoPi / 2);
}

// Every voice closes with a short fade, so one cut off before it has died away does not click.
double release(double t, double length)
{
    constexpr double kRelease = 0.008;
    // 1 until 8 ms before the end, 0.5 at 4 ms before it and 0 at the end.
    return smoothEdge((length - t) / kRelease);
}

} // namespace

double midiHz(double note)
{
    // Note 69 is 440 Hz and 12 steps double it: 81 gives 880 Hz, and 72 about 523 Hz.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Signal silence(double seconds)
{
    return Signal(frameAt(seconds), 0.0);
}

// Rises to 1 at t = attack and falls to about 0.37 one decay time later. The two parts meet at 1,
// so there is no step between them. An attack of 0 skips the rise and its division.
double envelope(double t, double attack, double decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return smoothEdge(t / attack);
    return std::exp(-(t - attack) / decay);
}

void add(Signal &out, const Note &note)
{
    const std::size_t first = frameAt(note.start);
    const std::size_t count = frameAt(note.length);
    // Phases are accumulated step by step because the pitch can change at each sample; computing
    // sin(2 * pi * f * t) from the current pitch would distort a glide.
    std::vector<double> phases(note.partials.size(), 0.0);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        const double f = glide(note.freq, note.glideTo, t, note.length);
        double sample = 0;
        for (std::size_t p = 0; p < note.partials.size(); ++p) {
            const Partial &partial = note.partials[p];
            const double pf = f * partial.ratio;
            // A partial at or above half the sample rate would fold back as a false lower tone, so
            // it is left out.
            if (pf >= kSampleRate / 2.0)
                continue;
            sample += partial.gain * std::sin(phases[p])
                * envelope(t, note.attack, note.decay * partial.decayScale);
            phases[p] = std::fmod(phases[p] + kTwoPi * pf / kSampleRate, kTwoPi);
        }
        out[first + i] += note.gain * release(t, note.length) * sample;
    }
}

void add(Signal &out, const FmNote &note)
{
    const std::size_t first = frameAt(note.start);
    const std::size_t count = frameAt(note.length);
    double carrier = 0;
    double modulator = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // The index is how far, in radians, the modulator swings the carrier's phase. As it fades
        // the sidebands fade too, leaving a plain sine.
        const double index = note.index * std::exp(-t / note.indexDecay);
        out[first + i] += note.gain * envelope(t, note.attack, note.decay) * release(t, note.length)
            * std::sin(carrier + index * std::sin(modulator));
        carrier = std::fmod(carrier + kTwoPi * note.freq / kSampleRate, kTwoPi);
        modulator = std::fmod(modulator + kTwoPi * note.freq * note.ratio / kSampleRate, kTwoPi);
    }
}

void add(Signal &out, const NoiseBurst &burst)
{
    std::mt19937 random(burst.seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    // Zero-delay state-variable band-pass, retuned every sample so the band can glide.
    double ic1 = 0;
    double ic2 = 0;
    // A higher q makes k smaller and the band narrower. The band-pass output peaks at 1 / k, so
    // multiplying by k below brings the centre of the band back to unit gain.
    const double k = 1.0 / burst.q;
    const std::size_t first = frameAt(burst.start);
    const std::size_t count = frameAt(burst.length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = double(i) / kSampleRate;
        // The tangent below grows without bound towards half the sample rate, so the centre is
        // held under 0.45 of the rate.
        const double fc = std::min(glide(burst.centre, burst.centreTo, t, burst.length), kSampleRate * 0.45);
        const double g = std::tan(kTwoPi / 2 * fc / kSampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = white(random) - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        // The integrator states may change only after v1 and v2 have been worked out from the old
        // values.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        out[first + i] += burst.gain * envelope(t, burst.attack, burst.decay) * release(t, burst.length) * v1 * k;
    }
}

void add(Signal &out, const Pluck &pluck)
{
    std::mt19937 random(pluck.seed);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    // The delay line holds one period in whole samples, so pitch is slightly quantised. At 44100
    // Hz, 587.33 Hz needs 75.09 samples and gets 75. Two is the least that gives a sample a
    // separate neighbour.
    const auto period = std::max<std::size_t>(2, std::size_t(kSampleRate / pluck.freq + 0.5));
    // A softened noise burst as the excitation gives a rounder, less buzzy string.
    std::vector<double> line(period);
    double previous = 0;
    for (double &value : line) {
        previous = 0.5 * previous + 0.5 * white(random);
        value = previous;
    }
    const std::size_t first = frameAt(pluck.start);
    const std::size_t count = frameAt(pluck.length);
    std::size_t at = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const std::size_t next = (at + 1) % period;
        const double value = line[at];
        // The sample is read before it is replaced by a damped average with its neighbour.
        // Averaging wears down high harmonics faster than low ones, much as a real string does.
        line[at] = pluck.damping * 0.5 * (line[at] + line[next]);
        at = next;
        const double t = double(i) / kSampleRate;
        // The 10-second decay is nearly flat; the fading comes from the delay line.
        out[first + i] += pluck.gain * value * envelope(t, 0.002, 10.0) * release(t, pluck.length);
    }
}

// The order matters: filtering and fading change the levels, so the peak is measured after both.
void finish(Signal &signal, double peakDb)
{
    if (signal.empty())
        return;
    // One-pole high-pass at about 20 Hz takes out any offset the glides and noise left behind.
    const double r = 1.0 - kTwoPi * 20.0 / kSampleRate;
    double lastIn = 0;
    double lastOut = 0;
    for (double &value : signal) {
        const double out = value - lastIn + r * lastOut;
        lastIn = value;
        lastOut = out;
        value = out;
    }
    // Limited to the signal's length so that very short sounds stay within bounds.
    const std::size_t fadeIn = std::min(signal.size(), frameAt(0.002));
    const std::size_t fadeOut = std::min(signal.size(), frameAt(0.03));
    for (std::size_t i = 0; i < fadeIn; ++i)
        signal[i] *= smoothEdge(double(i) / fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i)
        signal[signal.size() - 1 - i] *= smoothEdge(double(i) / fadeOut);
    double peak = 0;
    for (double value : signal)
        peak = std::max(peak, std::abs(value));
    // A silent signal has no peak to scale by and would divide by zero.
    if (peak <= 0)
        return;
    // At -6 dB the target is about 0.501, so a mix peaking at 2.0 is multiplied by about 0.25.
    const double scale = std::pow(10.0, peakDb / 20.0) / peak;
    for (double &value : signal)
        value *= scale;
}

} // namespace synth
