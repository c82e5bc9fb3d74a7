#include "Apps/Settings/Wallpaper/WallpaperPictures.h"

#include "Core/Assets/AssetImageProvider.h"
#include "Core/Assets/Assets.h"
#include "Core/Assets/WallpaperSchedule.h"

QUrl WallpaperPictures::still(int n)
{
    return Assets::url(QStringLiteral("Wallpapers"), WallpaperSchedule::fileName(n));
}

QUrl WallpaperPictures::photo(const QString &path)
{
    return AssetImageProvider::photoThumbUrl(path);
}

#include "moc_WallpaperPictures.cpp"
