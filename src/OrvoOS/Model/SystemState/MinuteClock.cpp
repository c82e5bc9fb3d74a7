#include "Model/SystemState/Preferences.h"

#include <array>

namespace {
// The whole local minute: date, hour, minute and offset. Comparing the minute field alone would
// miss an hour or time-zone jump that lands on the same minute number.
bool sameMinute(const QDateTime &a, const QDateTime &b)
{
    const QTime ta = a.time();
    const QTime tb = b.time();
    return a.date() == b.date() && ta.hour() == tb.hour() && ta.minute() == tb.minute()
        && a.offsetFromUtc() == b.offsetFromUtc();
}

constexpr std::array<int, 24> kWallpaperByHour{
    15, 16, 16, 16, 16, 1, 2, 3, 4, 5, 5, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14, 14};
}

void Preferences::startMinuteClock()
{
    m_clockTask = m_clock.every(1000, this, [this] { tick(); });
}

void Preferences::tick()
{
    const QDateTime date = m_clock.now();
    if (sameMinute(date, m_now))
        return;
    m_now = date;
    Q_EMIT nowChanged();
    applyAutoAppearance(true);
    updateWallpaperIndex();
}

int Preferences::wallpaperIndex() const
{
    if (const std::optional<int> fixed = m_wallpaper->fixedWallpaper())
        return *fixed;
    if (m_autoAppearance)
        return kWallpaperByHour[size_t(m_now.time().hour())];
    return m_isDark ? 16 : 11;
}

void Preferences::updateWallpaperIndex()
{
    const int index = wallpaperIndex();
    if (index == m_wallpaperIndex)
        return;
    m_wallpaperIndex = index;
    Q_EMIT wallpaperIndexChanged();
}
