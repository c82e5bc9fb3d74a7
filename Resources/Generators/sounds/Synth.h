#pragma once

#include <cstdint>
#include <vector>

// Small synthesis kit for the interface sounds: additive and FM notes with a fast attack and an
// exponential decay, band-limited noise bursts and plucked strings, mixed into one mono signal.
namespace synth {

constexpr int kSampleRate = 48000;
using Signal = std::vector<double>;

double midiHz(double note);

struct Partial {
    double ratio = 1;
    double gain = 1;
    // Upper partials usually die sooner; this scales the note's decay time for the partial.
    double decayScale = 1;
};

struct Note {
    double start = 0;
    double length = 0.5;
    double freq = 440;
    // Exponential glide to this frequency over the note; 0 keeps the pitch.
    double glideTo = 0;
    double attack = 0.004;
    double decay = 0.2;
    double gain = 1;
    std::vector<Partial> partials = {{1, 1, 1}};
};

struct FmNote {
    double start = 0;
    double length = 0.8;
    double freq = 440;
    double ratio = 1;
    double index = 1;
    // The modulation index falls faster than the level, so the tone mellows as it rings.
    double indexDecay = 0.2;
    double attack = 0.004;
    double decay = 0.4;
    double gain = 1;
};

struct NoiseBurst {
    double start = 0;
    double length = 0.1;
    double centre = 2000;
    double centreTo = 0;
    double q = 2;
    double attack = 0.002;
    double decay = 0.03;
    double gain = 1;
    std::uint32_t seed = 1;
};

struct Pluck {
    double start = 0;
    double length = 0.8;
    double freq = 440;
    double gain = 1;
    // Loop gain per period: closer to 1 rings longer.
    double damping = 0.996;
    std::uint32_t seed = 1;
};

Signal silence(double seconds);
// 0 → 1 over attack with a smooth start, then falling by 1/e every decay seconds.
double envelope(double t, double attack, double decay);

void add(Signal &out, const Note &note);
void add(Signal &out, const FmNote &note);
void add(Signal &out, const NoiseBurst &burst);
void add(Signal &out, const Pluck &pluck);

// Removes DC, fades both edges so nothing clicks and scales the peak to peakDb (dBFS).
void finish(Signal &signal, double peakDb);

} // namespace synth
