/*
 * Loads the user's settings, writes changes back to the store and keeps the dark appearance in
 * step with the hour. Construction fills the fields straight from the store, then settles
 * appearance, languages and wallpaper before the minute clock starts. Setters write the store
 * first and signal only a real change. Reloading sends stored values back through those setters,
 * so observers hear of a sync as they hear of a user's choice.
 */
#include "Model/SystemState/Preferences.h"

#include "Core/Regional/HostLocale.h"
#include "Platform/UserDefaults.h"

#include <cmath>

// Every preference lives under its own key. A missing key, a value of another type or a value
// out of range reads as the default, so one damaged value never costs the others.

namespace {
// These strings are the stored names. Changing one makes values already saved under the old name
// read as missing.
const QString kIsDark = QStringLiteral("isDark");
const QString kAutoAppearance = QStringLiteral("autoAppearance");
const QString kTileMargins = QStringLiteral("tileMargins");
const QString kReduceMotion = QStringLiteral("reduceMotion");
const QString kReduceTransparency = QStringLiteral("reduceTransparency");
const QString kRingtone = QStringLiteral("ringtone");
const QString kNotificationsEnabled = QStringLiteral("notificationsEnabled");
const QString kVolume = QStringLiteral("volume");
const QString kAccountName = QStringLiteral("accountName");
const QString kUse24Hour = QStringLiteral("use24Hour");
const QString kRegional = QStringLiteral("regional");

constexpr double kDefaultVolume = 0.8;

// Missing and undecodable data both give an empty result, which leaves the caller to choose: the
// first read takes a default record, a reload keeps the current one.
std::optional<RegionalSettings> storedRegional(const UserDefaults &defaults)
{
    const auto data = defaults.dataValue(kRegional);
    return data ? RegionalSettings::decoded(*data) : std::nullopt;
}

// Filters out NaN before clamping, because std::clamp would let it pass through unchanged.
std::optional<double> finiteNumber(const std::optional<double> &value)
{
    if (value && std::isfinite(*value))
        return value;
    return std::nullopt;
}

double clampedVolume(double value) { return std::clamp(value, 0.0, 1.0); }

// qFuzzyCompare is relative and so breaks down near zero. Adding 1 fixes that: 0 and 1e-13 count
// as equal here but would differ without the shift.
bool sameReal(double a, double b)
{
    return qFuzzyCompare(1.0 + a, 1.0 + b);
}
}

Preferences::Preferences(UserDefaults &defaults, Clock &clock, Localization &localization, ConfirmCenter &confirm,
                         QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_localization(localization)
    , m_confirm(confirm)
    , m_launchLanguages(HostLocale::preferredLanguages(defaults.stringArrayValue(QStringLiteral("AppleLanguages"))))
    , m_dock(new DockPreferences(defaults, this))
    , m_wallpaper(new WallpaperPreferences(defaults, this))
    , m_now(clock.now())
{
    connect(m_wallpaper, &WallpaperPreferences::fixedWallpaperChanged, this, &Preferences::updateWallpaperIndex);
    readPreferences();
    // Has to follow readPreferences, since it tests the stored automatic setting and compares with
    // the stored dark value.
    applyAutoAppearance(false);
    applyLanguages();
    m_wallpaperIndex = wallpaperIndex();
    startMinuteClock();
}

Preferences::~Preferences()
{
    // Stops the pending minute task, which must not outlive this object.
    m_clockTask.cancel();
}

// Writes the fields directly, with no signals and no writes to the store, so a missing key stays
// missing.
void Preferences::readPreferences()
{
    const UserDefaults &d = m_defaults;
    m_isDark = d.boolValue(kIsDark).value_or(false);
    m_autoAppearance = d.boolValue(kAutoAppearance).value_or(true);
    m_tileMargins = d.boolValue(kTileMargins).value_or(true);
    m_reduceMotion = d.boolValue(kReduceMotion).value_or(false);
    m_reduceTransparency = d.boolValue(kReduceTransparency).value_or(false);
    m_ringtone = Ringtones::fromRawValue(d.stringValue(kRingtone).value_or(QString())).value_or(Ringtone::boop);
    m_notificationsEnabled = d.boolValue(kNotificationsEnabled).value_or(true);
    // A stored value that is not finite becomes 0.8, while a finite one out of range is clamped:
    // 1.7 reads as 1.0.
    m_volume = clampedVolume(finiteNumber(d.doubleValue(kVolume)).value_or(kDefaultVolume));
    m_accountName = d.stringValue(kAccountName).value_or(QString());
    // Without a stored choice this follows the host's clock setting at each start.
    m_use24Hour = d.boolValue(kUse24Hour).value_or(RegionalSettings::macUses24Hour());
    m_regionalChoices = storedRegional(d).value_or(RegionalSettings());
}

void Preferences::setIsDark(bool value)
{
    setIsDarkWith(value, Spring{0, 1.0});
}

void Preferences::setIsDarkWith(bool value, Spring spring)
{
    m_defaults.set(kIsDark, value);
    if (m_isDark == value)
        return;
    // Set before the signal because appearanceSpring shares isDarkChanged: a handler that animates
    // the change must already see the new spring.
    m_appearanceSpring = spring;
    m_isDark = value;
    Q_EMIT isDarkChanged();
    updateWallpaperIndex();
}

void Preferences::setAutoAppearance(bool value)
{
    m_defaults.set(kAutoAppearance, value);
    assign(m_autoAppearance, value, &Preferences::autoAppearanceChanged);
    // Turning automatic appearance on adopts the hour's appearance at once. Turning it off makes
    // this call return early, so the current appearance stays.
    applyAutoAppearance(true);
    updateWallpaperIndex();
}

void Preferences::setTileMargins(bool value)
{
    m_defaults.set(kTileMargins, value);
    assign(m_tileMargins, value, &Preferences::tileMarginsChanged);
}

void Preferences::setReduceMotion(bool value)
{
    m_defaults.set(kReduceMotion, value);
    assign(m_reduceMotion, value, &Preferences::reduceMotionChanged);
}

void Preferences::setReduceTransparency(bool value)
{
    m_defaults.set(kReduceTransparency, value);
    assign(m_reduceTransparency, value, &Preferences::reduceTransparencyChanged);
}

void Preferences::setRingtone(Ringtone value)
{
    m_defaults.set(kRingtone, Ringtones::rawValue(value));
    assign(m_ringtone, value, &Preferences::ringtoneChanged);
}

void Preferences::setRingtoneRaw(const QString &raw)
{
    if (const auto tone = Ringtones::fromRawValue(raw))
        setRingtone(*tone);
}

void Preferences::setNotificationsEnabled(bool value)
{
    m_defaults.set(kNotificationsEnabled, value);
    assign(m_notificationsEnabled, value, &Preferences::notificationsEnabledChanged);
}

void Preferences::setVolume(double value)
{
    if (!std::isfinite(value))
        return;
    const double volume = clampedVolume(value);
    m_defaults.set(kVolume, volume);
    // The store has the exact new value by now; a difference of mere rounding is neither kept in
    // the field nor signalled.
    if (sameReal(m_volume, volume))
        return;
    m_volume = volume;
    Q_EMIT volumeChanged();
}

void Preferences::setAccountName(const QString &value)
{
    m_defaults.set(kAccountName, value);
    assign(m_accountName, value, &Preferences::accountNameChanged);
}

void Preferences::setUse24Hour(bool value)
{
    m_defaults.set(kUse24Hour, value);
    assign(m_use24Hour, value, &Preferences::use24HourChanged);
    updateFormatLocale();
}

void Preferences::setRegionalChoices(const RegionalSettings &value)
{
    m_defaults.set(kRegional, value.encoded());
    assign(m_regionalChoices, value, &Preferences::regionalChoicesChanged);
    updateFormatLocale();
}

RegionalSettings Preferences::formats() const
{
    // Works on a copy, so the separate 24-hour preference replaces the one inside the record
    // without altering the stored choices.
    RegionalSettings choices = m_regionalChoices;
    choices.use24Hour = m_use24Hour;
    return choices;
}

void Preferences::setDark(bool dark)
{
    // Goes first, because applyAutoAppearance would otherwise be free to put the hour's appearance
    // back over the user's choice.
    if (m_autoAppearance)
        setAutoAppearance(false);
    setIsDarkWith(dark, Spring{0.39, 1.0});
}

void Preferences::applyAutoAppearance(bool animated)
{
    if (!m_autoAppearance)
        return;
    const int hour = m_now.time().hour();
    // Light runs from 7:00 to 18:59. At 18:30 the hour is 18, which is still light; at 19:00 it
    // turns dark, and 6:59 is dark as well.
    const bool dark = hour < 7 || hour > 18;
    if (dark == m_isDark)
        return;
    setIsDarkWith(dark, animated ? Spring{0.52, 1.0} : Spring{0, 1.0});
}

void Preferences::reloadPreferences()
{
    const UserDefaults &d = m_defaults;
    // Automatic appearance is settled before isDark, because a stored isDark counts only while it
    // is off.
    if (const auto value = d.boolValue(kAutoAppearance); value && *value != m_autoAppearance)
        setAutoAppearance(*value);
    if (!m_autoAppearance) {
        if (const auto value = d.boolValue(kIsDark); value && *value != m_isDark)
            setDark(*value);
    }
    // A missing key leaves the current value alone here, whereas the two reduce settings below
    // fall back to false when their key is gone.
    if (const auto value = d.boolValue(kTileMargins))
        setTileMargins(*value);
    setReduceMotion(d.boolValue(kReduceMotion).value_or(false));
    setReduceTransparency(d.boolValue(kReduceTransparency).value_or(false));
    if (const auto tone = Ringtones::fromRawValue(d.stringValue(kRingtone).value_or(QString())))
        setRingtone(*tone);
    if (const auto value = d.boolValue(kNotificationsEnabled))
        setNotificationsEnabled(*value);
    if (const auto value = finiteNumber(d.doubleValue(kVolume)))
        setVolume(*value);
    m_wallpaper->reload();
    if (const auto value = d.boolValue(kUse24Hour))
        setUse24Hour(*value);
    m_dock->reload();
    if (const auto regional = storedRegional(d); regional && !(*regional == m_regionalChoices)) {
        // Compared before setRegionalChoices, which overwrites the old languages.
        const bool sameLanguages = regional->languages == m_regionalChoices.languages;
        setRegionalChoices(*regional);
        if (!sameLanguages) {
            // The record alone does not update "AppleLanguages"; setLanguages does that, and it
            // comes before the question about restarting, which looks at the languages in effect.
            setLanguages(regional->languages);
            askToRestartForLanguages();
        }
    }
}

#include "moc_Preferences.cpp"
