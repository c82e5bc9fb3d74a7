#pragma once

#include "Synth.h"

#include <string>

// Encodes the signal as mono AAC in an MPEG-4 audio file with FFmpeg's own encoder.
bool writeM4a(const std::string &path, const synth::Signal &signal);
