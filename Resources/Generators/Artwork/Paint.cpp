/*
 * Converts authored sRGB colours to and from linear light, softens images and outlines rounded
 * icon shapes. The blur unpacks a picture into floats, runs a box filter over rows and then
 * columns three times, and rounds back to bytes once at the end, so rounding error does not build
 * up between passes. The functions keep no state between calls.
 */
#include "Paint.h"

#include <vector>

Rgb linearFromHex(const char *hex)
{
    // For example, "#808080" is 128/255 = 0.502 in sRGB and comes out as about 0.216.
    const QColor c(QString::fromLatin1(hex));
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return {lin(float(c.redF())), lin(float(c.greenF())), lin(float(c.blueF()))};
}

float srgbEncode(float v)
{
    v = clamp01(v);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

namespace {

// Averages along each row or column with a running sum, so the cost per pixel does not grow with
// the radius. The line is copied first because the results overwrite values the window still has
// to subtract.
void boxPass(std::vector<float> &data, int w, int h, int radius, bool horizontal)
{
    std::vector<float> line;
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    line.resize(size_t(n) * 4);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float * {
            const int x = horizontal ? i : l, y = horizontal ? l : i;
            return &data[(size_t(y) * w + x) * 4];
        };
        for (int i = 0; i < n; ++i)
            std::copy_n(at(i), 4, &line[size_t(i) * 4]);
        float sum[4] = {0, 0, 0, 0};
        // Past an edge the end pixel repeats: with radius 2 the first window reads pixels 0, 0, 0,
        // 1, 2.
        for (int i = -radius; i <= radius; ++i) {
            const int c = std::clamp(i, 0, n - 1);
            for (int k = 0; k < 4; ++k)
                sum[k] += line[size_t(c) * 4 + k];
        }
        const float norm = 1.0f / float(2 * radius + 1);
        for (int i = 0; i < n; ++i) {
            float *out = at(i);
            for (int k = 0; k < 4; ++k)
                out[k] = sum[k] * norm;
            const int add = std::min(i + radius + 1, n - 1), drop = std::max(i - radius, 0);
            for (int k = 0; k < 4; ++k)
                sum[k] += line[size_t(add) * 4 + k] - line[size_t(drop) * 4 + k];
        }
    }
}

} // namespace

QImage blurred(const QImage &image, int radius)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = src.width(), h = src.height();
    std::vector<float> data(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            float *p = &data[(size_t(y) * w + x) * 4];
            p[0] = qRed(row[x]);
            p[1] = qGreen(row[x]);
            p[2] = qBlue(row[x]);
            p[3] = qAlpha(row[x]);
        }
    }
    // Three boxes of half-width r reach 3r pixels: radius 8 gives r = 4, a 9-pixel window and a
    // reach of 12. A radius of 0 or 1 still blurs, with r = 1.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(data, w, h, r, true);
        boxPass(data, w, h, r, false);
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const float *p = &data[(size_t(y) * w + x) * 4];
            const int a = std::clamp(int(p[3] + 0.5f), 0, 255);
            // Rounding must not lift a colour above its alpha, which a premultiplied pixel does
            // not allow.
            row[x] = qRgba(std::min(a, int(p[0] + 0.5f)), std::min(a, int(p[1] + 0.5f)),
                           std::min(a, int(p[2] + 0.5f)), a);
        }
    }
    return out;
}

QPainterPath squircle(const QRectF &rect, double exponent)
{
    QPainterPath path;
    const QPointF c = rect.center();
    const double rx = rect.width() / 2, ry = rect.height() / 2;
    const int steps = 360;
    for (int i = 0; i < steps; ++i) {
        const double t = 2 * M_PI * i / steps;
        const double ct = std::cos(t), st = std::sin(t);
        // The power is taken of the magnitude and the sign put back, since a negative base with a
        // fractional exponent gives NaN. At 45 degrees exponent 5 gives 0.707^0.4 = 0.87 of the
        // half-width, where an ellipse (exponent 2) reaches 0.71.
        const double x = std::copysign(std::pow(std::abs(ct), 2.0 / exponent), ct);
        const double y = std::copysign(std::pow(std::abs(st), 2.0 / exponent), st);
        const QPointF p(c.x() + rx * x, c.y() + ry * y);
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}
