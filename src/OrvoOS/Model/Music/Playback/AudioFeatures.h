#pragma once

#include <vector>

// The loudness of the music at one moment, each value from 0 upwards: the visuals that follow the
// music read it.
struct MusicNow
{
    double bass = 0;
    double energy = 0;
    double high = 0;
    double kick = 0;

    bool operator==(const MusicNow &) const = default;
};

// One song's offline loudness envelopes, one value per 10 ms frame: bass, whole signal and highs
// normalised to 1 at the song's 95th percentile (at most 1.5); kick 0 except where a kick starts.
struct AudioFeatures
{
    std::vector<float> bass;
    std::vector<float> energy;
    std::vector<float> high;
    std::vector<float> kick;

    // The envelopes at a time in seconds, between frames by straight lines; a negative or
    // undefined time reads as 0, a time at the last frame or later as all zeros.
    MusicNow at(double seconds) const;
};
