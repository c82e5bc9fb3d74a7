#pragma once

#include <cmath>
#include <cstdint>

// Deterministic value noise: the same picture comes out of every build.
namespace Noise {

inline uint32_t hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

inline float hash01(int32_t x, int32_t y, uint32_t seed)
{
    return float(hash(x, y, seed) & 0xffffff) / float(0xffffff);
}

// Smooth noise in [-1, 1].
inline float value(float x, float y, uint32_t seed = 0)
{
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    const float sy = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const float a = hash01(ix, iy, seed), b = hash01(ix + 1, iy, seed);
    const float c = hash01(ix, iy + 1, seed), d = hash01(ix + 1, iy + 1, seed);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    return (top + (bottom - top) * sy) * 2.0f - 1.0f;
}

// Fractal sum of octaves, roughly in [-1, 1].
inline float fbm(float x, float y, int octaves, uint32_t seed = 0)
{
    float sum = 0, amplitude = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Rotating each octave hides the grid's axis alignment.
        sum += amplitude * value(x, y, seed + uint32_t(i) * 101u);
        norm += amplitude;
        const float rx = 1.6f * x - 1.2f * y, ry = 1.2f * x + 1.6f * y;
        x = rx + 17.3f;
        y = ry - 9.1f;
        amplitude *= 0.5f;
    }
    return sum / norm;
}

} // namespace Noise
