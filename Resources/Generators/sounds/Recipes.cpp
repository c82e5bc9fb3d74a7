/*
 * Composes short interface sounds from synthesiser voices. A recipe starts from a silent buffer of
 * fixed length and mixes notes, noise bursts or plucked strings into it at chosen start times;
 * makeSound looks the recipe up by file name and hands the result to finish, which levels it.
 * Gains inside a recipe therefore set only the balance between its voices, not the final loudness.
 * Voices do not lengthen the buffer, so start plus length has to fit the duration given to
 * silence. Noise seeds are fixed, which keeps the sounds repeatable.
 */
#include "Recipes.h"

#include <functional>
#include <map>

using namespace synth;

namespace {

// Every sound peaks here, leaving headroom when it plays over music.
constexpr double kPeakDb = -6.0;

// Overtone sets for the notes below. Higher partials are both weaker and quicker to die, so a tone
// mellows as it rings.
const std::vector<Partial> kSine = {{1, 1, 1}};
const std::vector<Partial> kRound = {{1, 1, 1}, {2, 0.18, 0.6}, {3, 0.05, 0.4}};
// Odd multiples alone give the hollow colour.
const std::vector<Partial> kHollow = {{1, 1, 1}, {3, 0.28, 0.7}, {5, 0.14, 0.5}, {7, 0.07, 0.4}};
const std::vector<Partial> kBrass = {{1, 1, 1}, {2, 0.5, 0.9}, {3, 0.33, 0.8}, {4, 0.22, 0.7},
                                     {5, 0.15, 0.6}, {6, 0.1, 0.5}};
// Partials that are not whole multiples of the fundamental sound like struck bars or glass, not
// like a string or pipe.
const std::vector<Partial> kBar = {{1, 1, 1}, {3.93, 0.3, 0.3}, {9.2, 0.1, 0.12}};
const std::vector<Partial> kGlass = {{1, 1, 1}, {2.76, 0.22, 0.45}, {5.4, 0.07, 0.25}};

Signal boop()
{
    // Falls four semitones, from about 659 Hz to 523 Hz, over the whole note.
    Signal s = silence(0.32);
    add(s, Note{.length = 0.32, .freq = midiHz(76), .glideTo = midiHz(72), .attack = 0.006,
                .decay = 0.08, .partials = kRound});
    return s;
}

Signal breeze()
{
    Signal s = silence(1.25);
    add(s, NoiseBurst{.length = 1.2, .centre = 1800, .centreTo = 4200, .q = 3, .attack = 0.3,
                      .decay = 0.35, .gain = 0.12, .seed = 7});
    const double notes[] = {64, 68, 71, 76};
    // The notes are raised an octave by the + 12, so 64 plays as 76, about 659 Hz. Each starts
    // 0.09 s after the one before and is shortened by the same amount, so they end together at
    // 1.25 s.
    for (int i = 0; i < 4; ++i)
        add(s, Note{.start = 0.09 * i, .length = 1.25 - 0.09 * i, .freq = midiHz(notes[i] + 12),
                    .attack = 0.012, .decay = 0.32, .gain = 0.6, .partials = kRound});
    return s;
}

Signal bubble()
{
    Signal s = silence(0.55);
    const double from[] = {330, 440, 390};
    // Each blip climbs to three times its starting pitch, such as 330 to 990 Hz, within 0.12 s.
    // Starts are 0.15 s apart, which leaves a gap of 0.03 s between blips.
    for (int i = 0; i < 3; ++i)
        add(s, Note{.start = 0.15 * i, .length = 0.12, .freq = from[i], .glideTo = from[i] * 3,
                    .attack = 0.003, .decay = 0.045, .gain = 1.0 - 0.15 * i, .partials = kSine});
    return s;
}

Signal crystal()
{
    Signal s = silence(1.3);
    // A modulator at 3.5 times the carrier puts the sidebands off the harmonic series, which gives
    // the bell colour. The index decays faster than the loudness (0.25 against 0.45), so a bright
    // strike settles into a purer tone.
    add(s, FmNote{.length = 1.3, .freq = midiHz(88), .ratio = 3.5, .index = 2.2, .indexDecay = 0.25,
                  .attack = 0.004, .decay = 0.45});
    add(s, FmNote{.start = 0.14, .length = 1.16, .freq = midiHz(95), .ratio = 3.5, .index = 1.8,
                  .indexDecay = 0.2, .attack = 0.004, .decay = 0.4, .gain = 0.8});
    return s;
}

Signal funky()
{
    Signal s = silence(0.7);
    add(s, Note{.length = 0.12, .freq = midiHz(62), .attack = 0.003, .decay = 0.06, .partials = kHollow});
    add(s, Note{.start = 0.13, .length = 0.12, .freq = midiHz(65), .attack = 0.003, .decay = 0.06,
                .partials = kHollow});
    // The last note waits slightly longer than the first gap and then slides up from 294 Hz to 440
    // Hz.
    add(s, Note{.start = 0.3, .length = 0.4, .freq = midiHz(62), .glideTo = midiHz(69), .attack = 0.003,
                .decay = 0.16, .partials = kHollow});
    return s;
}

Signal heroine()
{
    Signal s = silence(1.25);
    const double notes[] = {72, 76, 79};
    // Notes last 0.22 s but start 0.12 s apart, so neighbours overlap by 0.1 s and the run sounds
    // joined. The held top note enters at 0.36, the next step of the same beat.
    for (int i = 0; i < 3; ++i)
        add(s, Note{.start = 0.12 * i, .length = 0.22, .freq = midiHz(notes[i]), .attack = 0.018,
                    .decay = 0.12, .gain = 0.8, .partials = kBrass});
    add(s, Note{.start = 0.36, .length = 0.89, .freq = midiHz(84), .attack = 0.02, .decay = 0.35,
                .partials = kBrass});
    return s;
}

Signal jump()
{
    Signal s = silence(0.36);
    add(s, Note{.length = 0.22, .freq = midiHz(67), .glideTo = midiHz(86), .attack = 0.004,
                .decay = 0.12, .partials = {{1, 1, 1}, {3, 0.2, 0.6}}});
    // Enters 0.02 s before the slide ends, so no silence separates the two.
    add(s, Note{.start = 0.2, .length = 0.16, .freq = midiHz(91), .attack = 0.003, .decay = 0.05,
                .gain = 0.5, .partials = kSine});
    return s;
}

Signal mezzo()
{
    Signal s = silence(0.85);
    add(s, Note{.length = 0.85, .freq = midiHz(69), .attack = 0.002, .decay = 0.22, .partials = kBar});
    // A fifth above the first bar, which is still ringing: 440 Hz, then about 659 Hz.
    add(s, Note{.start = 0.16, .length = 0.69, .freq = midiHz(76), .attack = 0.002, .decay = 0.22,
                .gain = 0.9, .partials = kBar});
    return s;
}

Signal pebble()
{
    Signal s = silence(0.28);
    const double knocks[][2] = {{1800, 2600}, {2300, 3300}};
    // A knock is a very short sine with a noise click on the same start time; moving one means
    // moving the other. The seeds 11 and 12 give the two clicks different noise.
    for (int i = 0; i < 2; ++i) {
        add(s, Note{.start = 0.11 * i, .length = 0.1, .freq = knocks[i][0], .attack = 0.001,
                    .decay = 0.018, .partials = kSine});
        add(s, NoiseBurst{.start = 0.11 * i, .length = 0.06, .centre = knocks[i][1], .q = 6,
                          .attack = 0.001, .decay = 0.012, .gain = 0.8, .seed = 11u + i});
    }
    return s;
}

Signal pluck()
{
    Signal s = silence(0.95);
    // Damping applies once per trip round the string's delay line, so higher strings lose level
    // faster. Over one second 0.994 leaves about 0.09 after 392 trips, while 0.993 leaves about
    // 0.016 after 587, before the averaging loss.
    add(s, Pluck{.length = 0.95, .freq = midiHz(67), .damping = 0.994, .seed = 3});
    add(s, Pluck{.start = 0.18, .length = 0.77, .freq = midiHz(74), .gain = 0.9, .damping = 0.993, .seed = 5});
    return s;
}

Signal pong()
{
    Signal s = silence(0.5);
    const double notes[] = {81, 76, 81};
    // Gains step down 1.0, 0.8, 0.6, like a bounce losing force.
    for (int i = 0; i < 3; ++i)
        add(s, Note{.start = 0.14 * i, .length = 0.22, .freq = midiHz(notes[i]), .attack = 0.002,
                    .decay = 0.055, .gain = 1.0 - 0.2 * i, .partials = {{1, 1, 1}, {2, 0.1, 0.5}}});
    return s;
}

Signal sonar()
{
    Signal s = silence(1.5);
    const double echoes[][2] = {{0.0, 1.0}, {0.45, 0.35}, {0.9, 0.12}};
    // Echoes come 0.45 s apart, each at roughly 0.35 of the one before (0.35 * 0.35 is about
    // 0.12). The same 60 Hz drop is spread over a shorter time in the later ones.
    for (const auto &[start, gain] : echoes)
        add(s, Note{.start = start, .length = 1.5 - start, .freq = 1200, .glideTo = 1140,
                    .attack = 0.004, .decay = 0.22, .gain = gain, .partials = kSine});
    return s;
}

Signal sonumi()
{
    Signal s = silence(1.4);
    const double chord[] = {74, 78, 81, 86};
    // Starting the notes 35 ms apart strums the chord. A ratio of 1 keeps the sidebands on whole
    // multiples of the note, so the chord stays in tune.
    for (int i = 0; i < 4; ++i)
        add(s, FmNote{.start = 0.035 * i, .length = 1.4 - 0.035 * i, .freq = midiHz(chord[i]), .ratio = 1,
                      .index = 1.4, .indexDecay = 0.18, .attack = 0.004, .decay = 0.5, .gain = 0.7});
    return s;
}

Signal submerge()
{
    Signal s = silence(0.9);
    // Drops two octaves; the glide is exponential, so it passes 440 Hz halfway, at 0.4 s. The
    // noise band sinks along with it.
    add(s, Note{.length = 0.8, .freq = 880, .glideTo = 220, .attack = 0.01, .decay = 0.32,
                .partials = {{1, 1, 1}, {2, 0.2, 0.7}}});
    add(s, NoiseBurst{.start = 0.1, .length = 0.8, .centre = 700, .centreTo = 200, .q = 4, .attack = 0.1,
                      .decay = 0.25, .gain = 0.5, .seed = 13});
    return s;
}

Signal charging()
{
    Signal s = silence(0.75);
    const double notes[] = {79, 84, 91};
    // Gains rise 0.7, 0.85, 1.0, so the highest note is the strongest.
    for (int i = 0; i < 3; ++i)
        add(s, Note{.start = 0.08 * i, .length = 0.75 - 0.08 * i, .freq = midiHz(notes[i]), .attack = 0.003,
                    .decay = 0.18, .gain = 0.7 + 0.15 * i, .partials = kGlass});
    return s;
}

// Paper crumpling: a cluster of short, randomly tuned noise clicks thinning out over time.
void crumple(Signal &s, double start, double span, int clicks, double gain, std::uint32_t seed)
{
    // A small linear congruential generator that wraps at 32 bits. The low 8 bits are dropped
    // because they repeat soonest, and the remaining 24 give a value from 0 up to, but not
    // including, 1.
    std::uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < clicks; ++i) {
        // Each click has its own slot of span / clicks seconds and is shifted by at most 80% of
        // it, so clicks keep their order. With 14 clicks over 0.38 s a slot is about 27 ms, and
        // the gain falls from 1.0 to about 0.44 at the last click.
        const double at = start + span * (double(i) + next() * 0.8) / clicks;
        add(s, NoiseBurst{.start = at, .length = 0.05, .centre = 1500 + 3500 * next(), .q = 2.5,
                          .attack = 0.001, .decay = 0.01, .gain = gain * (1.0 - 0.6 * i / clicks),
                          .seed = seed + std::uint32_t(i)});
    }
}

Signal trash()
{
    Signal s = silence(0.5);
    crumple(s, 0.0, 0.38, 14, 1.0, 21);
    // A low thud lands as the crumpling ends: the last click starts before 0.375 s.
    add(s, Note{.start = 0.36, .length = 0.14, .freq = 140, .glideTo = 90, .attack = 0.002, .decay = 0.04,
                .gain = 0.6, .partials = kSine});
    return s;
}

Signal emptyTrash()
{
    Signal s = silence(1.0);
    // The slow attack swells the rising noise for 0.25 s before it fades; the crumpling joins at
    // 0.4 s.
    add(s, NoiseBurst{.length = 0.8, .centre = 400, .centreTo = 3000, .q = 1.5, .attack = 0.25,
                      .decay = 0.25, .gain = 0.9, .seed = 31});
    crumple(s, 0.4, 0.45, 18, 0.8, 41);
    return s;
}

const std::map<std::string, std::function<Signal()>> &recipes()
{
    // Built on the first call and shared afterwards. Keys are full file names, extension included.
    static const std::map<std::string, std::function<Signal()>> table = {
        {"alert-boop.aiff", boop},         {"alert-breeze.aiff", breeze},
        {"alert-bubble.aiff", bubble},     {"alert-crystal.aiff", crystal},
        {"alert-funky.aiff", funky},       {"alert-heroine.aiff", heroine},
        {"alert-jump.aiff", jump},         {"alert-mezzo.aiff", mezzo},
        {"alert-pebble.aiff", pebble},     {"alert-pluck.aiff", pluck},
        {"alert-pong.aiff", pong},         {"alert-sonar.aiff", sonar},
        {"alert-sonumi.aiff", sonumi},     {"alert-submerge.aiff", submerge},
        {"charging.m4a", charging},        {"trash.m4a", trash},
        {"empty-trash.m4a", emptyTrash},
    };
    return table;
}

} // namespace

Signal makeSound(const std::string &fileName)
{
    const auto found = recipes().find(fileName);
    if (found == recipes().end())
        return {};
    // Levelling must follow the recipe, since it measures the peak of the finished mix. -6 dB puts
    // that peak at about 0.5 of full scale.
    Signal signal = found->second();
    finish(signal, kPeakDb);
    return signal;
}
