/*
 * Turns a still's number into the URL of its file among the Wallpapers assets.
 */
#include "Apps/Settings/Wallpaper/WallpaperPictures.h"

#include "Core/Assets/Assets.h"
#include "Core/Assets/WallpaperSchedule.h"

QUrl WallpaperPictures::still(int n)
{
    return Assets::url(QStringLiteral("Wallpapers"), WallpaperSchedule::fileName(n));
}

#include "moc_WallpaperPictures.cpp"
