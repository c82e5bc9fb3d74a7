#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Motion/Spring.h"
#include "Core/Regional/FormatLocale.h"
#include "Core/Regional/RegionalSettings.h"
#include "Model/SystemState/DockPreferences.h"
#include "Model/SystemState/Ringtone.h"
#include "Model/SystemState/WallpaperPreferences.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConfirmCenter;
class Localization;
class UserDefaults;

// The user's preferences with the appearance they decide and the languages: each kept under its own
// key of the defaults, the minute clock that drives automatic appearance and the wallpaper, and the
// interface language and format locale applied to the localisation. The Dock's and the wallpaper's
// preferences are kept in parts of their own.
//
// Every preference is written to its key on every assignment, also of an equal value; observers
// are told only about a change. A missing key, a value of another type or a value out of range
// reads as the default, so one damaged value never costs the others.
class Preferences : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY isDarkChanged)
    Q_PROPERTY(bool autoAppearance READ autoAppearance WRITE setAutoAppearance NOTIFY autoAppearanceChanged)
    Q_PROPERTY(bool tileMargins READ tileMargins WRITE setTileMargins NOTIFY tileMarginsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency WRITE setReduceTransparency NOTIFY reduceTransparencyChanged)
    Q_PROPERTY(QString ringtone READ ringtoneRaw WRITE setRingtoneRaw NOTIFY ringtoneChanged)
    Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled WRITE setNotificationsEnabled NOTIFY notificationsEnabledChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString accountName READ accountName WRITE setAccountName NOTIFY accountNameChanged)
    Q_PROPERTY(bool use24Hour READ use24Hour WRITE setUse24Hour NOTIFY use24HourChanged)
    Q_PROPERTY(DockPreferences *dock READ dock CONSTANT)
    Q_PROPERTY(WallpaperPreferences *wallpaper READ wallpaper CONSTANT)

    // The minute clock and the wallpaper it picks.
    Q_PROPERTY(QDateTime now READ now NOTIFY nowChanged)
    Q_PROPERTY(int wallpaperIndex READ wallpaperIndex NOTIFY wallpaperIndexChanged)
    // The spring of the last appearance change (0.52 automatic, 0.39 chosen by the user).
    Q_PROPERTY(Spring appearanceSpring READ appearanceSpring NOTIFY isDarkChanged)

public:
    // Reads the preferences from the defaults, times the minute clock on the clock, applies the
    // interface language to the localisation and asks to restart through the confirm centre.
    Preferences(UserDefaults &defaults, Clock &clock, Localization &localization, ConfirmCenter &confirm,
                QObject *parent = nullptr);
    ~Preferences() override;

    bool isDark() const { return m_isDark; }
    void setIsDark(bool value);
    bool autoAppearance() const { return m_autoAppearance; }
    void setAutoAppearance(bool value);
    bool tileMargins() const { return m_tileMargins; }
    void setTileMargins(bool value);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool value);
    bool reduceTransparency() const { return m_reduceTransparency; }
    void setReduceTransparency(bool value);
    Ringtone ringtone() const { return m_ringtone; }
    void setRingtone(Ringtone value);
    QString ringtoneRaw() const { return Ringtones::rawValue(m_ringtone); }
    // A name of no ringtone is ignored.
    void setRingtoneRaw(const QString &raw);
    bool notificationsEnabled() const { return m_notificationsEnabled; }
    void setNotificationsEnabled(bool value);
    // 0 to 1; values outside are clamped, a value that is no number is ignored.
    double volume() const { return m_volume; }
    void setVolume(double value);
    QString accountName() const { return m_accountName; }
    void setAccountName(const QString &value);
    bool use24Hour() const { return m_use24Hour; }
    void setUse24Hour(bool value);
    DockPreferences *dock() const { return m_dock; }
    WallpaperPreferences *wallpaper() const { return m_wallpaper; }

    // Language and format choices, stored as JSON under "regional"; undecodable data reads as the
    // default record.
    RegionalSettings regionalChoices() const { return m_regionalChoices; }
    // The regional choices with the clock's 24-hour choice: what dates and times are shown in.
    RegionalSettings formats() const;
    void setRegionalChoices(const RegionalSettings &value);
    // The process's preferred languages when the store was created.
    QStringList launchLanguages() const { return m_launchLanguages; }
    // The locale dates and numbers are written in: the choices' locale with the 24-hour
    // preference. The localisation's format locale follows it.
    FormatLocale formatLocale() const;
    // Stores a new preferred-language list in the choices and in "AppleLanguages" (removed for an
    // empty list). The interface language changes at the next start.
    Q_INVOKABLE void setLanguages(const QStringList &languages);
    // Asks to restart when the languages in effect differ from those of the launch; a yes emits
    // restartRequested.
    Q_INVOKABLE void askToRestartForLanguages();

    // The user's explicit light or dark choice: automatic appearance goes off.
    Q_INVOKABLE void setDark(bool dark);
    // Makes isDark follow the hour of now while automatic appearance is on.
    void applyAutoAppearance(bool animated);
    // Re-reads the preferences after preference sync changed the defaults.
    Q_INVOKABLE void reloadPreferences();

    QDateTime now() const { return m_now; }
    int wallpaperIndex() const;
    Spring appearanceSpring() const { return m_appearanceSpring; }

Q_SIGNALS:
    void isDarkChanged();
    void autoAppearanceChanged();
    void tileMarginsChanged();
    void reduceMotionChanged();
    void reduceTransparencyChanged();
    void ringtoneChanged();
    void notificationsEnabledChanged();
    void volumeChanged();
    void accountNameChanged();
    void use24HourChanged();
    void regionalChoicesChanged();
    void nowChanged();
    void wallpaperIndexChanged();
    // The user agreed to restart for the new languages.
    void restartRequested();

private:
    void readPreferences();
    // Stores a value and notifies only when it changed.
    template <typename T, typename Signal>
    void assign(T &field, const T &value, Signal signal)
    {
        if (field == value)
            return;
        field = value;
        Q_EMIT(this->*signal)();
    }
    void setIsDarkWith(bool value, Spring spring);
    // The interface language of this launch and the format locale; creation only.
    void applyLanguages();
    void updateFormatLocale();
    // Languages in effect: the chosen list, else the platform's.
    QStringList effectiveLanguages() const;
    void startMinuteClock();
    void tick();
    void updateWallpaperIndex();

    UserDefaults &m_defaults;
    Clock &m_clock;
    Localization &m_localization;
    ConfirmCenter &m_confirm;

    bool m_isDark = false;
    bool m_autoAppearance = true;
    bool m_tileMargins = true;
    bool m_reduceMotion = false;
    bool m_reduceTransparency = false;
    Ringtone m_ringtone = Ringtone::boop;
    bool m_notificationsEnabled = true;
    double m_volume = 0.8;
    QString m_accountName;
    bool m_use24Hour = false;
    RegionalSettings m_regionalChoices;
    QStringList m_launchLanguages;
    DockPreferences *m_dock;
    WallpaperPreferences *m_wallpaper;

    QDateTime m_now;
    Scheduled m_clockTask;
    int m_wallpaperIndex = 0;
    Spring m_appearanceSpring{0.52, 1.0};
};
