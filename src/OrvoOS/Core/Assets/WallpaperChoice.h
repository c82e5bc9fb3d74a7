#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The desktop picture in effect: the chosen photo unless it failed to decode, else the system picture for
// the fixed choice, the hour or the appearance. The system picture stays at hand while a photo is
// chosen, to show until the photo is drawn. The hour is re-read only when the picture would
// change, through one call scheduled on the engine's clock, so an idle desktop wakes nothing. The
// first picture is chosen once the component is complete.
class WallpaperChoice : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int fixedWallpaper READ fixedWallpaper WRITE setFixedWallpaper NOTIFY fixedWallpaperChanged)
    Q_PROPERTY(bool autoAppearance READ autoAppearance WRITE setAutoAppearance NOTIFY autoAppearanceChanged)
    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY isDarkChanged)
    Q_PROPERTY(QString photoWallpaper READ photoWallpaper WRITE setPhotoWallpaper NOTIFY photoWallpaperChanged)
    Q_PROPERTY(int wallpaperIndex READ wallpaperIndex NOTIFY pictureChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY pictureChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
    Q_PROPERTY(QString systemIdentity READ systemIdentity NOTIFY pictureChanged)
    Q_PROPERTY(QUrl systemSource READ systemSource NOTIFY pictureChanged)

public:
    explicit WallpaperChoice(QObject *parent = nullptr);

    // 0 (or anything outside 1...16) means no fixed choice.
    int fixedWallpaper() const { return m_fixed; }
    void setFixedWallpaper(int value);
    bool autoAppearance() const { return m_auto; }
    void setAutoAppearance(bool value);
    bool isDark() const { return m_dark; }
    void setIsDark(bool value);
    QString photoWallpaper() const { return m_photo; }
    void setPhotoWallpaper(const QString &path);

    int wallpaperIndex() const { return m_index; }
    QString identity() const { return m_identity; }
    QUrl source() const { return m_source; }
    QString systemIdentity() const;
    QUrl systemSource() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void fixedWallpaperChanged();
    void autoAppearanceChanged();
    void isDarkChanged();
    void photoWallpaperChanged();
    void pictureChanged();

private:
    // Re-reads the photo and the clock and publishes the picture when its identity changed.
    void refresh();
    void scheduleNextHour();

    QPointer<Clock> m_clock;
    bool m_complete = false;
    int m_fixed = 0;
    bool m_auto = true;
    bool m_dark = false;
    QString m_photo;
    bool m_photoFailed = false;
    int m_index = 0;
    QString m_identity;
    QUrl m_source;
    Scheduled m_next;
};
