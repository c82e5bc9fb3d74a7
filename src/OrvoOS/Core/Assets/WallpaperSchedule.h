#pragma once

#include <QDateTime>
#include <QString>

// Which of the sixteen desert pictures is in effect. Pictures 1 to 13 run through the day from dawn,
// 14 to 16 cover the night.
namespace WallpaperSchedule {

constexpr int pictureCount = 16;
constexpr int lightPicture = 11;
constexpr int darkPicture = 16;

// The picture for an hour of the day (0 to 23).
int pictureForHour(int hour);
// A fixed choice (1 to 16; anything else means none) wins; else the hour's picture with automatic
// appearance on; else the light or dark picture.
int pictureNumber(int fixedWallpaper, bool autoAppearance, bool isDark, int hour);
// The first moment after `now` at which the hour's picture differs from the one at `now`.
QDateTime nextChange(const QDateTime &now);
// "wallpaper-05.jpg" for picture 5.
QString fileName(int picture);
// What decides a cross-fade: the photo's path when a photo is shown, else "desert-" and the number.
QString identity(const QString &photoPath, int picture);

} // namespace WallpaperSchedule
