#pragma once

#include <QString>

#include <vector>

// Song files made by the tests themselves: a tone ladder, one pitch per second, encoded with the
// host's FFmpeg into each format the music library reads. A second of sound, captured anywhere
// after decoding, tells which second of the file it came from by its pitch.
namespace AudioFixtures {

enum class Format {
    wav, // PCM, little-endian
    aiff, // PCM, big-endian
    aifc, // PCM in an AIFC container (compression type "twos", or "in24" for 24 bits)
    flac,
    alac, // in M4A
    aac, // in M4A
    mp3,
    ogg, // Vorbis
};

struct Ladder
{
    int sampleRate = 44100;
    int channels = 2;
    // 16 or 24; lossless formats only, the lossy encoders choose their own.
    int bits = 16;
    int seconds = 5;
    // Samples per encoded frame where the encoder takes a choice (FLAC: up to 65535); 0 leaves
    // it to the encoder.
    int frameSize = 0;
};

// Writes the ladder to path, replacing what is there. False when the host's FFmpeg can't encode
// that format at that rate (MP3 above 48 kHz, for one) or the file can't be written.
bool writeLadder(const QString &path, Format format, const Ladder &ladder);

// The pitch of a second: semitones up from 220 Hz, so lossy codecs keep neighbours apart.
double ladderPitch(int second);
// The second whose pitch lies within a quarter tone of hz; -1 for none.
int secondOfPitch(double hz);

// The strongest pitch of a stretch of mono samples, searched around the ladder's steps; 0 for
// silence.
double measuredPitch(const std::vector<float> &mono, int sampleRate);

} // namespace AudioFixtures
