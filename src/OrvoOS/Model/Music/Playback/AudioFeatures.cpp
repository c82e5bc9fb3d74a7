#include "Model/Music/Playback/AudioFeatures.h"

#include <cmath>

MusicNow AudioFeatures::at(double seconds) const
{
    const double x = seconds * 100 >= 0 ? seconds * 100 : 0;
    // Compared before the conversion, so a huge time never overflows the index.
    if (!(x + 1 < double(bass.size())))
        return {};
    const auto i = size_t(x);
    const float f = float(x - double(i));
    const auto value = [i, f](const std::vector<float> &e) { return double(e[i] + (e[i + 1] - e[i]) * f); };
    return {value(bass), value(energy), value(high), value(kick)};
}
