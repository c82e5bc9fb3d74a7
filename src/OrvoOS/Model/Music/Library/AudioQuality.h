#pragma once

#include <QString>

#include <optional>

// A song file's codec and format, as the format probe reads it.
struct AudioQuality
{
    // "MP3", "AAC", "ALAC", "FLAC", "WAV", "AIFF", "CAF", "PCM" or the upper-case extension.
    QString codec;
    bool lossless = false;
    double sampleRate = 0;
    // Bits per sample, lossless files only.
    std::optional<int> bitDepth;
    // kbit/s, lossy files only.
    std::optional<int> bitRate;

    bool operator==(const AudioQuality &) const = default;
};
