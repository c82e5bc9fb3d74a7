#pragma once

#include "Core/Motion/MotionKit.h"

#include <QString>

#include <optional>

// The pages that Settings, Music and the store can show; raw values equal the case names.
enum class SettingsPage : quint8 {
    account, wifi, network, battery, general, accessibility, appearance, desktopDock, displays,
    wallpaper, notifications, sound, orvoPlus,
    // Sub-pages, shown inside their parent's section.
    about, softwareUpdate, storage, legal, dateTime, languageRegion, wifiDetails, ringtone
};
enum class MusicPage : quint8 { home, library, nowPlaying };
enum class StorePage : quint8 { applications, games, developer, updates };
using Slide = MotionKit::Slide;

struct Pages
{
    static QString rawValue(SettingsPage page);
    static QString rawValue(MusicPage page);
    static QString rawValue(StorePage page);
    static std::optional<SettingsPage> settingsPage(const QString &raw);
    static std::optional<MusicPage> musicPage(const QString &raw);
    static std::optional<StorePage> storePage(const QString &raw);
    // The page a sub-page belongs to; absent for top-level pages.
    static std::optional<SettingsPage> parent(SettingsPage page);
};
