#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class UserDefaults;

// The user's wallpaper choices: a fixed picture, the photos added and the photo shown, each kept
// under its own key of the defaults. Every assignment writes its key, also of an equal value;
// observers are told only about a change. Photos no longer on the disk read as gone.
class WallpaperPreferences : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    // 0 stands for none: the wallpaper follows the time of day.
    Q_PROPERTY(int fixedWallpaper READ fixedWallpaperOrZero WRITE setFixedWallpaperOrZero NOTIFY fixedWallpaperChanged)
    Q_PROPERTY(QStringList wallpaperPhotos READ wallpaperPhotos WRITE setWallpaperPhotos NOTIFY wallpaperPhotosChanged)
    // Empty stands for none.
    Q_PROPERTY(QString photoWallpaper READ photoWallpaperOrEmpty WRITE setPhotoWallpaperOrEmpty NOTIFY photoWallpaperChanged)

public:
    explicit WallpaperPreferences(UserDefaults &defaults, QObject *parent = nullptr);

    // 1 to 16 when chosen; anything else means the time-of-day wallpaper.
    std::optional<int> fixedWallpaper() const { return m_fixedWallpaper; }
    void setFixedWallpaper(std::optional<int> value);
    int fixedWallpaperOrZero() const { return m_fixedWallpaper.value_or(0); }
    void setFixedWallpaperOrZero(int value);
    QStringList wallpaperPhotos() const { return m_wallpaperPhotos; }
    void setWallpaperPhotos(const QStringList &value);
    std::optional<QString> photoWallpaper() const { return m_photoWallpaper; }
    void setPhotoWallpaper(const std::optional<QString> &value);
    QString photoWallpaperOrEmpty() const { return m_photoWallpaper.value_or(QString()); }
    void setPhotoWallpaperOrEmpty(const QString &value);

    // Re-reads the fixed picture after preference sync changed the defaults.
    void reload();

Q_SIGNALS:
    void fixedWallpaperChanged();
    void wallpaperPhotosChanged();
    void photoWallpaperChanged();

private:
    UserDefaults &m_defaults;
    std::optional<int> m_fixedWallpaper;
    QStringList m_wallpaperPhotos;
    std::optional<QString> m_photoWallpaper;
};
