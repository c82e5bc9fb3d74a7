#pragma once

#include "Model/Music/Library/AudioQuality.h"

#include <QString>

#include <optional>

// What a song file is, read through FFmpeg: the stream's facts, then one pure table turns them
// into an AudioQuality. Only the local file itself is ever opened (protocol "file") and only by
// the audio demuxers, so a playlist or a concat script named ".mp3" opens nothing else.
namespace FormatProbe {

// The audio stream's facts as FFmpeg tells them.
struct Facts
{
    QString codec; // FFmpeg's codec name: "pcm_s24le", "flac", "alac", "mp3", "aac", "vorbis", ...
    QString extension; // the file's, lower-cased
    int bits = 0; // bits per sample the stream declares; 0 when it doesn't
    qint64 size = 0; // bytes of the whole file
    double frames = 0; // length in sample frames
    double sampleRate = 0;
};

AudioQuality quality(const Facts &facts);

struct Result
{
    AudioQuality quality;
    double seconds = 0; // 0 when unknown or not finite
};

// None for anything but a regular file (a link followed), and for what holds no audio. Read in the
// media module, opened on first use.
std::optional<Result> probe(const QString &path);

// The demuxers a song file may be read with (FFmpeg's names), for every reader of song files.
const char *audioDemuxers();

} // namespace FormatProbe
