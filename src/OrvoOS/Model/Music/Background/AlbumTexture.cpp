/*
 * Makes the small, soft picture that covers the background mesh. prepareAlbum reduces the cover,
 * shifts the colours pixel by pixel and ends with blurImage, all in one buffer. Its length does
 * not depend on the cover, and AMLLMeshRenderer::setAlbum accepts no other length.
 */
#include "Model/Music/Background/AlbumTexture.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace AlbumTexture {

QByteArray prepareAlbum(const QImage &image)
{
    // With no cover the zeros run through the same steps: 0 becomes 76.8, then 30.72, so each
    // colour ends at 31.
    QByteArray pixels(byteCount, '\0');
    if (!image.isNull() && image.width() > 0 && image.height() > 0) {
        const QImage small = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                 .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < side; ++y)
            std::copy_n(reinterpret_cast<const char *>(small.constScanLine(y)), side * 4,
                        pixels.data() + y * side * 4);
    }
    auto *bytes = reinterpret_cast<uchar *>(pixels.data());
    for (int i = 0; i < byteCount; i += 4) {
        double c1[3];
        // Shrinks the contrast to 40% around 128: 0 becomes 76.8 and 255 becomes 178.8.
        for (int k = 0; k < 3; ++k)
            c1[k] = (bytes[i + k] - 128.0) * 0.4 + 128;
        const double luma = 0.3 * c1[0] + 0.59 * c1[1] + 0.11 * c1[2];
        for (int k = 0; k < 3; ++k) {
            // Triples the distance from luma, widens the contrast by 1.7 around 128, then darkens
            // to 75%. White ends at 161, while pure red comes to about 343 and needs the clamp
            // before the cast. Alpha is left alone.
            const double c2 = std::round(((3 * c1[k] - 2 * luma - 128) * 1.7 + 128) * 0.75);
            bytes[i + k] = uchar(std::clamp(c2, 0.0, 255.0));
        }
    }
    blurImage(pixels, side, side, 2, 4);
    return pixels;
}

void blurImage(QByteArray &pixels, int w, int h, int r, int passes)
{
    if (w <= 0 || h <= 0 || r < 0 || pixels.size() < qsizetype(w) * h * 4)
        return;
    auto *bytes = reinterpret_cast<uchar *>(pixels.data());
    const int window = 2 * r + 1;
    // Row sums stay whole integers, so each pass rounds only once, after the vertical step.
    std::vector<int> sums(size_t(w) * h * 4);
    const auto px = [w](int x, int y, int c) { return (size_t(y) * w + x) * 4 + c; };
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int c = 0; c < 4; ++c) {
                // The window at x = 0 reaches past the edge, where the first pixel is repeated:
                // for r = 2, three times pixel 0 plus pixels 1 and 2.
                int sum = (r + 1) * bytes[px(0, y, c)];
                for (int k = 1; k <= r; ++k)
                    sum += bytes[px(std::min(k, w - 1), y, c)];
                for (int x = 0; x < w; ++x) {
                    sums[px(x, y, c)] = sum;
                    // Slides the window by adding the pixel that enters and taking off the one
                    // that leaves, so the cost per pixel does not grow with r.
                    sum += bytes[px(std::min(x + r + 1, w - 1), y, c)] - bytes[px(std::max(x - r, 0), y, c)];
                }
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = (r + 1) * sums[px(x, 0, c)];
                for (int k = 1; k <= r; ++k)
                    sum += sums[px(x, std::min(k, h - 1), c)];
                for (int y = 0; y < h; ++y) {
                    // Each sum covers window × window pixels, 25 for r = 2; adding 0.5 before
                    // floor rounds to nearest.
                    const double value = std::floor(double(sum) / (window * window) + 0.5);
                    bytes[px(x, y, c)] = uchar(std::clamp(value, 0.0, 255.0));
                    sum += sums[px(x, std::min(y + r + 1, h - 1), c)] - sums[px(x, std::max(y - r, 0), c)];
                }
            }
        }
    }
}

} // namespace AlbumTexture
