#pragma once

#include "Model/Music/Library/FormatProbe.h"

// FormatProbe::probe, with FFmpeg.
std::optional<FormatProbe::Result> probeFormat(const QString &path);
