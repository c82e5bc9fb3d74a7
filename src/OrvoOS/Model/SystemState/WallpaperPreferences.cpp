/*
 * Loads the wallpaper choices from the defaults once and keeps them in memory for reading. The
 * setters that take optionals bring the value into its valid form, write it to the defaults and
 * only then signal, so an observer reading the defaults finds the new value. The forms for QML map
 * 0 and the empty string to no choice and go through the same setters.
 */
#include "Model/SystemState/WallpaperPreferences.h"

#include "Core/Properties/AssignChanged.h"
#include "Platform/UserDefaults.h"

#include <QFileInfo>

namespace {
const QString kFixedWallpaper = QStringLiteral("fixedWallpaper");
const QString kWallpaperPhotos = QStringLiteral("wallpaperPhotos");
const QString kPhotoWallpaper = QStringLiteral("photoWallpaper");

// The range is checked in 64 bits before narrowing; 4294967297 cast to int first would pass as 1.
std::optional<int> wallpaperNumber(const std::optional<qint64> &value)
{
    if (value && *value >= 1 && *value <= 16)
        return int(*value);
    return std::nullopt;
}

bool exists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}
}

WallpaperPreferences::WallpaperPreferences(UserDefaults &defaults, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_fixedWallpaper(wallpaperNumber(defaults.intValue(kFixedWallpaper)))
{
    // Entries that are not strings or have no file are dropped from memory only; the stored list
    // keeps them until the next assignment.
    for (const QVariant &item : defaults.arrayValue(kWallpaperPhotos).value_or(QVariantList())) {
        if (item.typeId() == QMetaType::QString && exists(item.toString()))
            m_wallpaperPhotos.append(item.toString());
    }
    const QString photo = defaults.stringValue(kPhotoWallpaper).value_or(QString());
    m_photoWallpaper = exists(photo) ? std::optional<QString>(photo) : std::nullopt;
}

void WallpaperPreferences::setFixedWallpaper(std::optional<int> value)
{
    const std::optional<int> number = wallpaperNumber(value ? std::optional<qint64>(*value) : std::nullopt);
    // None is stored as 0, which wallpaperNumber reads back as none because it lies below 1.
    m_defaults.set(kFixedWallpaper, qint64(number.value_or(0)));
    if (assignChanged(m_fixedWallpaper, number))
        Q_EMIT fixedWallpaperChanged();
}

void WallpaperPreferences::setFixedWallpaperOrZero(int value)
{
    setFixedWallpaper(value == 0 ? std::nullopt : std::optional<int>(value));
}

void WallpaperPreferences::setWallpaperPhotos(const QStringList &value)
{
    m_defaults.set(kWallpaperPhotos, value);
    if (assignChanged(m_wallpaperPhotos, value))
        Q_EMIT wallpaperPhotosChanged();
}

// Whether the file exists is checked only on loading, not here.
void WallpaperPreferences::setPhotoWallpaper(const std::optional<QString> &value)
{
    const std::optional<QString> photo = value && !value->isEmpty() ? value : std::nullopt;
    m_defaults.set(kPhotoWallpaper, photo.value_or(QString()));
    if (assignChanged(m_photoWallpaper, photo))
        Q_EMIT photoWallpaperChanged();
}

void WallpaperPreferences::setPhotoWallpaperOrEmpty(const QString &value)
{
    setPhotoWallpaper(value);
}

// Going through the setter signals a change and also writes the value back, so a stored 20 becomes
// 0. The photo keys are not read again.
void WallpaperPreferences::reload()
{
    setFixedWallpaper(wallpaperNumber(m_defaults.intValue(kFixedWallpaper)));
}

#include "moc_WallpaperPreferences.cpp"
