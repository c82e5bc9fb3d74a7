#pragma once

#include <QByteArray>

class QImage;

// The cover as the background draws it: 32 × 32 pixels of 4 bytes (red, green, blue, alpha,
// alpha premultiplied), rows from the top.
namespace AlbumTexture {

inline constexpr int side = 32;
inline constexpr int byteCount = side * side * 4;

// The cover stretched to 32 × 32, flattened, then strongly saturated and darkened, then blurred.
// A cover without pixels gives a dark grey of alpha 0. Cheap for any size of cover: it is reduced
// before anything else.
QByteArray prepareAlbum(const QImage &image);

// A box blur of all four channels of a w × h RGBA buffer, `passes` times horizontally then
// vertically with a window of 2r + 1, edges clamped.
void blurImage(QByteArray &pixels, int w, int h, int r, int passes);

} // namespace AlbumTexture
