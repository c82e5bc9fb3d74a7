#pragma once

#include "Synth.h"

#include <string>

// Writes a mono, 16-bit, big-endian PCM AIFF file at the synthesiser's sample rate.
bool writeAiff(const std::string &path, const synth::Signal &signal);
