/*
 * Converts page enums to and from their names and knows which settings pages sit below another.
 * Each table is indexed by the enum's numeric value, so its order must match the declaration order
 * of the cases.
 */
#include "Model/SystemState/Pages.h"

#include <array>

namespace {
// SettingsPage::general has the value 4 and "general" stands at index 4. Inserting a case in the
// middle of the enum without moving the names here would shift every later page to a wrong name.
constexpr std::array<const char16_t *, 21> kSettings{
    u"account", u"wifi", u"network", u"battery", u"general", u"accessibility", u"appearance",
    u"desktopDock", u"displays", u"wallpaper", u"notifications", u"sound", u"orvoPlus", u"about",
    u"softwareUpdate", u"storage", u"legal", u"dateTime", u"languageRegion", u"wifiDetails",
    u"ringtone"};
constexpr std::array<const char16_t *, 3> kMusic{u"home", u"library", u"nowPlaying"};
constexpr std::array<const char16_t *, 4> kStore{u"applications", u"games", u"developer", u"updates"};

// The match is exact and case-sensitive, so "Wifi" finds nothing. The index of the match becomes
// the enum value.
template <typename Enum, size_t N>
std::optional<Enum> find(const std::array<const char16_t *, N> &names, const QString &raw)
{
    for (size_t i = 0; i < N; ++i) {
        if (raw == QStringView(names[i]))
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}
}

QString Pages::rawValue(SettingsPage page) { return QString::fromUtf16(kSettings[size_t(page)]); }
QString Pages::rawValue(MusicPage page) { return QString::fromUtf16(kMusic[size_t(page)]); }
QString Pages::rawValue(StorePage page) { return QString::fromUtf16(kStore[size_t(page)]); }

std::optional<SettingsPage> Pages::settingsPage(const QString &raw) { return find<SettingsPage>(kSettings, raw); }
std::optional<MusicPage> Pages::musicPage(const QString &raw) { return find<MusicPage>(kMusic, raw); }
std::optional<StorePage> Pages::storePage(const QString &raw) { return find<StorePage>(kStore, raw); }

std::optional<SettingsPage> Pages::parent(SettingsPage page)
{
    switch (page) {
    case SettingsPage::about:
    case SettingsPage::softwareUpdate:
    case SettingsPage::storage:
    case SettingsPage::legal:
    case SettingsPage::dateTime:
    case SettingsPage::languageRegion:
        return SettingsPage::general;
    case SettingsPage::wifiDetails:
        return SettingsPage::wifi;
    case SettingsPage::ringtone:
        return SettingsPage::sound;
    // A new sub-page needs a case above, or it counts as top-level and opens without a slide.
    default:
        return std::nullopt;
    }
}
