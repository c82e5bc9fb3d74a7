#pragma once

#include "Model/Music/Playback/AudioFeatures.h"

#include <QString>

#include <atomic>
#include <optional>

// A song file's loudness envelopes, computed offline once per song on a worker.
namespace AudioAnalysis {

// Decodes the whole file and answers its envelopes; none when it cannot be decoded, holds less
// than 110 ms of sound, or cancelled becomes true (looked at every 16384 samples and every 1024
// frames of the later passes). Long-running: never on the main thread.
std::optional<AudioFeatures> analyse(const QString &path, const std::atomic<bool> &cancelled);

// The frames at the left end reserved for a stream said to last that many frames at the given hop:
// a header's length is trusted only as far as this bound.
qsizetype reservedFrames(qint64 headerFrames, int hop);

} // namespace AudioAnalysis
