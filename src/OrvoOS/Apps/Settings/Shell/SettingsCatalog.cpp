/*
 * Holds the fixed facts about the Settings pages as switches over the page enum, and builds the
 * sidebar from them. A search text is trimmed and lower-cased once, then each sidebar entry is
 * tested against its title and keywords, and the survivors become rows in sidebar order. Sub-pages
 * have symbols and tints but no sidebar entry; they are reached through their parent, which
 * sidebarSelection looks up. The only state is the entry list, built on first use and constant
 * after that.
 */
#include "Apps/Settings/Shell/SettingsCatalog.h"

#include "Apps/Settings/Menus/SettingsMenus.h"
#include "Core/Localization/Localization.h"

using namespace Qt::StringLiterals;

namespace SettingsCatalog {

QString symbol(SettingsPage page)
{
    // With no default case, a compiler that checks enum switches can warn when a new page has no
    // symbol. The return after the switch covers values outside the enum.
    switch (page) {
    case SettingsPage::account: return u"person.crop.circle.fill"_s;
    case SettingsPage::wifi: return u"wifi"_s;
    case SettingsPage::network: return u"network"_s;
    case SettingsPage::battery: return u"battery.100percent"_s;
    case SettingsPage::general: return u"gearshape"_s;
    case SettingsPage::accessibility: return u"accessibility"_s;
    case SettingsPage::appearance: return u"circle.lefthalf.filled"_s;
    case SettingsPage::desktopDock: return u"dock.rectangle"_s;
    case SettingsPage::displays: return u"sun.max"_s;
    case SettingsPage::wallpaper: return u"photo"_s;
    case SettingsPage::notifications: return u"bell.badge"_s;
    case SettingsPage::sound: return u"speaker.wave.2"_s;
    case SettingsPage::orvoPlus: return u"person.2.crop.square.stack"_s;
    case SettingsPage::about: return u"gearshape"_s;
    case SettingsPage::softwareUpdate: return u"gearshape"_s;
    case SettingsPage::storage: return u"internaldrive"_s;
    case SettingsPage::legal: return u"gearshape"_s;
    case SettingsPage::dateTime: return u"clock"_s;
    case SettingsPage::languageRegion: return u"globe"_s;
    case SettingsPage::wifiDetails: return u"wifi"_s;
    case SettingsPage::ringtone: return u"speaker.wave.2"_s;
    }
    return {};
}

// Gives a named tint instead of a colour, so the choice for a page stays the same in light and
// dark mode; color() turns it into the shade for the mode.
Tint tint(SettingsPage page)
{
    switch (page) {
    case SettingsPage::wifi:
    case SettingsPage::network:
    case SettingsPage::accessibility:
    case SettingsPage::displays:
    case SettingsPage::dateTime:
    case SettingsPage::languageRegion:
    case SettingsPage::wifiDetails:
        return Tint::blue;
    case SettingsPage::battery:
        return Tint::green;
    case SettingsPage::notifications:
    case SettingsPage::sound:
    case SettingsPage::ringtone:
        return Tint::red;
    case SettingsPage::wallpaper:
        return Tint::cyan;
    case SettingsPage::appearance:
    case SettingsPage::desktopDock:
        return Tint::darkGrey;
    case SettingsPage::account:
    case SettingsPage::general:
    case SettingsPage::orvoPlus:
    case SettingsPage::about:
    case SettingsPage::softwareUpdate:
    case SettingsPage::storage:
    case SettingsPage::legal:
        return Tint::grey;
    }
    // Reached only for a value outside the enum, which then looks like the grey pages.
    return Tint::grey;
}

QColor color(Tint tint, bool dark)
{
    // The platform's standard colours, a touch brighter in dark mode.
    switch (tint) {
    case Tint::blue: return dark ? QColor(10, 132, 255) : QColor(0, 122, 255);
    case Tint::green: return dark ? QColor(48, 209, 88) : QColor(52, 199, 89);
    case Tint::red: return dark ? QColor(255, 69, 58) : QColor(255, 59, 48);
    case Tint::cyan: return dark ? QColor(100, 210, 255) : QColor(50, 173, 230);
    case Tint::grey: return dark ? QColor(152, 152, 157) : QColor(142, 142, 147);
    // The same in both modes: 0.2 of full scale is 51 of 255 in each channel.
    case Tint::darkGrey: return QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    }
    return {};
}

QString blurb(SettingsPage page)
{
    switch (page) {
    case SettingsPage::wifi:
        return textKey(u"Set up Wi-Fi to wirelessly connect OrvoOS to the internet. Turn on Wi-Fi, then choose a network to join."_s);
    case SettingsPage::network:
        return textKey(u"See how OrvoOS is connected to the internet and its address on your network."_s);
    case SettingsPage::battery: return textKey(u"See your battery's charge and whether it's charging."_s);
    case SettingsPage::general:
        return textKey(u"Manage your overall set-up and preferences for OrvoOS, such as software updates, storage, language and more."_s);
    case SettingsPage::accessibility: return textKey(u"Personalize OrvoOS for less motion and transparency."_s);
    case SettingsPage::appearance: return textKey(u"Choose light or dark, or switch automatically through the day."_s);
    case SettingsPage::desktopDock: return textKey(u"Choose how windows, tiling and the Dock behave."_s);
    case SettingsPage::displays: return textKey(u"See the displays connected to this computer and what they can show."_s);
    case SettingsPage::wallpaper: return textKey(u"Choose a still or dynamic desktop picture."_s);
    case SettingsPage::notifications: return textKey(u"Choose whether banners appear, and which sound plays."_s);
    case SettingsPage::sound: return textKey(u"Change the output volume and the alert sound."_s);
    // Account, Orvo + and the sub-pages end here.
    default: return {};
    }
}

// The words must stay lower case, because matches() compares them as they are with a lower-cased
// query. A word with a capital letter could never be found by it.
QStringList keywords(SettingsPage page)
{
    switch (page) {
    case SettingsPage::account: return {u"calderwick"_s, u"id"_s, u"sign in"_s, u"account"_s};
    case SettingsPage::wifi: return {u"wireless"_s, u"network"_s, u"internet"_s};
    case SettingsPage::network: return {u"ip"_s, u"address"_s, u"ethernet"_s, u"internet"_s, u"online"_s};
    case SettingsPage::battery: return {u"power"_s, u"charge"_s, u"charging"_s, u"energy"_s};
    case SettingsPage::general:
        return {u"about"_s, u"software update"_s, u"storage"_s, u"date"_s, u"time"_s, u"language"_s,
                u"region"_s, u"24-hour"_s, u"version"_s};
    case SettingsPage::accessibility: return {u"reduce motion"_s, u"reduce transparency"_s, u"animation"_s};
    case SettingsPage::appearance: return {u"dark"_s, u"light"_s, u"mode"_s, u"automatic"_s, u"theme"_s};
    case SettingsPage::desktopDock:
        return {u"dock"_s, u"size"_s, u"tile"_s, u"tiling"_s, u"margins"_s, u"windows"_s};
    case SettingsPage::displays:
        return {u"screen"_s, u"resolution"_s, u"hdr"_s, u"refresh"_s, u"monitor"_s, u"brightness"_s};
    case SettingsPage::wallpaper: return {u"background"_s, u"desktop picture"_s, u"dynamic"_s};
    case SettingsPage::notifications: return {u"banner"_s, u"alert"_s};
    case SettingsPage::sound: return {u"volume"_s, u"alert"_s, u"ringtone"_s, u"boop"_s, u"mute"_s};
    case SettingsPage::orvoPlus: return {u"subscription"_s, u"plus"_s, u"cloud"_s};
    default: return {};
    }
}

const QList<SidebarEntry> &sidebar()
{
    // Order matters twice: rows appear in this order, and an entry without a header belongs to the
    // group of the nearest header above it. Moving wifi below network, for example, would leave
    // network in the group above. The list is built once, and callers share it by reference.
    static const QList<SidebarEntry> entries{
        {SettingsPage::account, {}},
        {SettingsPage::wifi, textKey(u"Network"_s)},
        {SettingsPage::network, {}},
        {SettingsPage::battery, {}},
        {SettingsPage::general, textKey(u"System"_s)},
        {SettingsPage::accessibility, {}},
        {SettingsPage::appearance, {}},
        {SettingsPage::desktopDock, {}},
        {SettingsPage::displays, {}},
        {SettingsPage::wallpaper, {}},
        {SettingsPage::notifications, {}},
        {SettingsPage::sound, {}},
        {SettingsPage::orvoPlus, textKey(u"Services"_s)},
    };
    return entries;
}

namespace {

// Blanks as the platform trims them: spaces and tabs, but not line breaks.
bool isBlank(QChar c)
{
    // isSpace() also accepts line and paragraph breaks, so these are taken out again one by one.
    // What stays blank includes the tab and the no-break space. A query of a single newline is
    // therefore not blank and is searched for as text.
    return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar::LineSeparator && c != QChar::ParagraphSeparator
        && c != u'\v' && c != u'\f' && c != QChar(0x85);
}

QString trimmedBlanks(const QString &text)
{
    // Two indices close in on the text from both ends, and blanks between words stay. The second
    // loop stops at start, so a text of three blanks ends with both at 3 and gives an empty
    // string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Expects q trimmed, lower-cased and not empty; an empty one would match every page, since every
// string contains it.
bool matches(SettingsPage page, const QString &q)
{
    if (SettingsMenus::title(page).toLower().contains(q))
        return true;
    const QStringList words = keywords(page);
    // The keyword must contain the query, not the other way round, and each keyword is tested
    // alone. So "ip" finds Network by its own keyword and Orvo + through "subscription", while
    // "dark mode" fits neither "dark" nor "mode".
    return std::any_of(words.cbegin(), words.cend(), [&q](const QString &word) { return word.contains(q); });
}

} // namespace

QList<SidebarItem> items(const QString &query)
{
    // Trimmed before the emptiness tests below, so a query of spaces counts as no search and gives
    // the full list with headers. "  Dock " becomes "dock".
    const QString q = trimmedBlanks(query).toLower();
    QList<SidebarItem> rows;
    for (const SidebarEntry &entry : sidebar()) {
        if (!q.isEmpty() && !matches(entry.page, q))
            continue;
        SidebarItem item;
        // The raw value is the name by which SettingsPages takes a page back from QML.
        item.id = Pages::rawValue(entry.page);
        item.title = SettingsMenus::title(entry.page);
        item.symbol = symbol(entry.page);
        // A search can drop the entry that carries a group's header while keeping others of that
        // group, so results go without headers altogether.
        item.header = q.isEmpty() ? entry.header : QString();
        rows.append(item);
    }
    return rows;
}

SettingsPage sidebarSelection(SettingsPage shown)
{
    // A top-level page has no parent and stands for itself.
    return Pages::parent(shown).value_or(shown);
}

} // namespace SettingsCatalog
