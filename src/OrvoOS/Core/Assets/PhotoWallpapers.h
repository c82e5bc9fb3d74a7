#pragma once

#include <QImage>
#include <QString>

// The user's own wallpaper photos, decoded at reduced size: thumbnails are kept per path, the full
// picture only for the path asked for last. Thread-safe.
namespace PhotoWallpapers {

// At most 480 pixels on the longer side; null when the file cannot be read (and then not kept).
QImage thumb(const QString &path);
// At most 3840 pixels on the longer side; null when the file cannot be read.
QImage image(const QString &path);

} // namespace PhotoWallpapers
