/*
 * Decides which wallpaper is shown, from the chosen photo, the fixed number, the automatic mode,
 * the dark setting and the hour. Setters store a changed value, announce it and call refresh(),
 * which does nothing until componentComplete() has run and there is a clock. refresh() works out
 * the picture, plans the next hourly look and signals only when the outcome differs.
 */
#include "Core/Assets/WallpaperChoice.h"

#include "Core/Assets/Assets.h"
#include "Core/Assets/PhotoImageProvider.h"
#include "Core/Assets/PhotoWallpapers.h"
#include "Core/Assets/WallpaperSchedule.h"
#include "Core/Properties/AssignChanged.h"
#include "Core/Qml/EngineServices.h"

#include <QQmlEngine>

namespace {

QUrl systemSourceOf(int index)
{
    return Assets::url(QStringLiteral("Wallpapers"), WallpaperSchedule::fileName(index));
}

} // namespace

WallpaperChoice::WallpaperChoice(QObject *parent) : QObject(parent)
{
    connect(&PhotoWallpapers::Failures::instance(), &PhotoWallpapers::Failures::failed, this, [this](const QString &path) {
        // Skips failures of photos that are not the current choice, and repeats of one already
        // handled.
        if (path != m_photo || m_photoFailed)
            return;
        m_photoFailed = true;
        refresh();
    });
}

void WallpaperChoice::componentComplete()
{
    // The photo's address is the engine's "photos" provider's.
    Assets::installImageProvider(qmlEngine(this));
    m_clock = engineService<Clock>(this);
    m_complete = true;
    refresh();
}

void WallpaperChoice::setFixedWallpaper(int value)
{
    if (!assignChanged(m_fixed, value))
        return;
    Q_EMIT fixedWallpaperChanged();
    refresh();
}

void WallpaperChoice::setAutoAppearance(bool value)
{
    if (!assignChanged(m_auto, value))
        return;
    Q_EMIT autoAppearanceChanged();
    refresh();
}

void WallpaperChoice::setIsDark(bool value)
{
    if (!assignChanged(m_dark, value))
        return;
    Q_EMIT isDarkChanged();
    refresh();
}

void WallpaperChoice::setPhotoWallpaper(const QString &path)
{
    if (!assignChanged(m_photo, path))
        return;
    // A newly chosen photo gets its own try, so the mark is cleared before refresh() reads it.
    m_photoFailed = false;
    Q_EMIT photoWallpaperChanged();
    refresh();
}

void WallpaperChoice::refresh()
{
    if (!m_complete || !m_clock)
        return;
    const int index = WallpaperSchedule::pictureNumber(m_fixed, m_auto, m_dark, m_clock->now().time().hour());
    // The photo is shown until its decode, off this thread, fails; then the system picture is,
    // without touching the choice.
    const bool photoShown = !m_photo.isEmpty() && !m_photoFailed;
    const QString identity = WallpaperSchedule::identity(photoShown ? m_photo : QString(), index);
    const QUrl source = photoShown ? PhotoImageProvider::photoUrl(m_photo) : systemSourceOf(index);
    // Comes before the early return: an hour that leaves the picture unchanged must still plan the
    // next one.
    scheduleNextHour();
    // The index is compared as well, because systemIdentity() and systemSource() follow it even
    // while a photo is shown.
    if (identity == m_identity && index == m_index)
        return;
    m_index = index;
    m_identity = identity;
    m_source = source;
    Q_EMIT pictureChanged();
}

QString WallpaperChoice::systemIdentity() const
{
    return WallpaperSchedule::identity(QString(), m_index);
}

QUrl WallpaperChoice::systemSource() const
{
    return systemSourceOf(m_index);
}

void WallpaperChoice::scheduleNextHour()
{
    // Cancelling first leaves at most one call pending, and none once a fixed picture is chosen or
    // the automatic mode is off.
    m_next.cancel();
    if (m_fixed >= 1 && m_fixed <= WallpaperSchedule::pictureCount)
        return;
    if (!m_auto)
        return;
    const QDateTime now = m_clock->now();
    // At least a second, so a clock that stands on the boundary cannot spin.
    const qint64 delay = std::max<qint64>(1000, now.msecsTo(WallpaperSchedule::nextChange(now)));
    m_next = m_clock->after(delay, this, [this] { refresh(); });
}

#include "moc_WallpaperChoice.cpp"
