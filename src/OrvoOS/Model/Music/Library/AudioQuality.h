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

    // The one-line quality text: "24-bit / 96 kHz FLAC", "44.1 kHz WAV", "MP3 320 kbps · 44.1 kHz".
    // Never localised; the decimal separator is a point.
    QString detail() const;
    // The file's format through FFmpeg (FormatProbe); none when it is not audio FFmpeg can open.
    static std::optional<AudioQuality> probe(const QString &path);
};
