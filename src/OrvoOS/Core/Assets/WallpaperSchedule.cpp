/*
 * Maps an hour to a picture through a fixed table and finds the next change by walking that same
 * table forward, so the two agree on every boundary.
 */
#include "Core/Assets/WallpaperSchedule.h"

#include <array>

namespace WallpaperSchedule {

int pictureForHour(int hour)
{
    static constexpr std::array<int, 24> pictures = {15, 16, 16, 16, 16, 1, 2, 3, 4, 5, 5, 6,
                                                     7, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14, 14};
    // The double modulo also brings negative hours into the table: -1 becomes 23, which gives
    // picture 14.
    return pictures[size_t(((hour % 24) + 24) % 24)];
}

int pictureNumber(int fixedWallpaper, bool autoAppearance, bool isDark, int hour)
{
    if (fixedWallpaper >= 1 && fixedWallpaper <= pictureCount)
        return fixedWallpaper;
    if (autoAppearance)
        return pictureForHour(hour);
    return isDark ? darkPicture : lightPicture;
}

QDateTime nextChange(const QDateTime &now)
{
    const int hour = now.time().hour();
    const int current = pictureForHour(hour);
    // Stepping by calendar hours (not by 3600 s) keeps boundaries on the hour across clock shifts.
    for (int step = 1; step < 24; ++step) {
        const int h = hour + step;
        if (pictureForHour(h % 24) == current)
            continue;
        QDateTime candidate = now;
        // From h = 24 on, h / 24 is 1 and moves the date on. At 22:15 the picture is 14, hour 23
        // keeps it and h = 24 gives 15, so the result is 00:00 the next day.
        candidate.setDate(now.date().addDays(h / 24));
        candidate.setTime(QTime(h % 24, 0));
        return candidate;
    }
    return now.addDays(1);
}

QString fileName(int picture)
{
    return QStringLiteral("wallpaper-%1.jpg").arg(picture, 2, 10, QLatin1Char('0'));
}

QString identity(const QString &photoPath, int picture)
{
    return photoPath.isEmpty() ? QStringLiteral("desert-%1").arg(picture) : photoPath;
}

} // namespace WallpaperSchedule
