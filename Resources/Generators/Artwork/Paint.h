#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

// Small colour and image helpers shared by the wallpaper and icon painters.
struct Rgb {
    float r = 0, g = 0, b = 0;
    Rgb operator+(const Rgb &o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb &o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(const Rgb &o) const { return {r * o.r, g * o.g, b * o.b}; }
    Rgb operator*(float k) const { return {r * k, g * k, b * k}; }
};

inline Rgb mix(const Rgb &a, const Rgb &b, float t) { return a + (b - a) * t; }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float smoothstep(float e0, float e1, float x)
{
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Authored colours are sRGB hex; lighting happens in linear light.
Rgb linearFromHex(const char *hex);
float srgbEncode(float linear);

// A gaussian-like blur (three box passes) of every channel, premultiplied alpha kept intact.
QImage blurred(const QImage &image, int radius);
// A superellipse with the continuous corners of a modern app icon.
QPainterPath squircle(const QRectF &rect, double exponent = 5.0);
