/*
 * Builds the rows of Music's menus from the current state of the player, the preferences and the
 * defaults. Titles and check marks are fixed when a list is built, while the actions run later, so
 * they capture pointers to objects that must outlive the items. titles() wraps the builders in
 * functions, and each call of one gives a fresh list.
 */
#include "Apps/Music/Menus/MusicMenus.h"

#include "Core/Localization/Localization.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include <algorithm>

namespace MusicMenus {

namespace {

const QString kShowLyrics = QStringLiteral("music.showLyrics");

} // namespace

QList<MenuItem> file(const std::function<void()> &addMusic)
{
    return {MenuItem::button(QStringLiteral("Add Music…"), addMusic, {.shortcut = QStringLiteral("⌘O")})};
}

QList<MenuItem> view(SystemState &system, UserDefaults &defaults)
{
    PageRequests *pages = &system.pages();
    UserDefaults *d = &defaults;
    // A missing value counts as shown, so the first row offered is "Hide Lyrics".
    const bool lyrics = defaults.boolValue(kShowLyrics).value_or(true);
    const auto page = [pages](const QString &title, MusicPage musicPage) {
        return MenuItem::button(title, [pages, musicPage] { pages->setMusicPage(musicPage); },
                                {.checked = pages->musicPage() == musicPage});
    };
    return {
        page(QStringLiteral("Home"), MusicPage::home),
        page(QStringLiteral("Library"), MusicPage::library),
        page(QStringLiteral("Now Playing"), MusicPage::nowPlaying),
        MenuItem::separator(),
        MenuItem::button(lyrics ? QStringLiteral("Hide Lyrics") : QStringLiteral("Show Lyrics"), [pages, d, lyrics] {
            // Writes the opposite of the value read at build time, so the row does what its title
            // says even if the setting has changed since.
            d->set(kShowLyrics, !lyrics);
            // Hiding and showing both turn to Now Playing.
            pages->setMusicPage(MusicPage::nowPlaying);
        }),
    };
}

QList<MenuItem> controls(SystemState &system, MusicPlayer &player)
{
    Preferences *preferences = &system.preferences();
    MusicPlayer *p = &player;
    // Choosing the mode already set writes nothing: the player's setter ignores it.
    const auto repeat = [p](const QString &title, MusicPlayer::RepeatMode mode) {
        // The check mark compares the mode at build time; the click sets the row's own mode.
        return MenuItem::button(title, [p, mode] { p->setRepeatMode(mode); }, {.checked = p->repeatMode() == mode});
    };
    // The Play or Pause title comes from the state at build time, but togglePlay(), Shuffle and
    // the volume rows act on the state at the click. Volume is clamped: 0.95 goes up to 1.0, and
    // 0.05 goes down to 0.0.
    return {
        MenuItem::button(player.isPlaying() ? QStringLiteral("Pause") : QStringLiteral("Play"), [p] { p->togglePlay(); },
                         {.shortcut = textKey(QStringLiteral("Space"))}),
        MenuItem::button(QStringLiteral("Next"), [p] { p->next(); }),
        MenuItem::button(QStringLiteral("Previous"), [p] { p->previous(); }),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Shuffle"), [p] { p->setShuffle(!p->shuffle()); }, {.checked = player.shuffle()}),
        repeat(QStringLiteral("Repeat Off"), MusicPlayer::RepeatMode::off),
        repeat(QStringLiteral("Repeat All"), MusicPlayer::RepeatMode::all),
        repeat(QStringLiteral("Repeat One"), MusicPlayer::RepeatMode::one),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Increase Volume"),
                         [preferences] { preferences->setVolume(std::min(1.0, preferences->volume() + 0.1)); }),
        MenuItem::button(QStringLiteral("Decrease Volume"),
                         [preferences] { preferences->setVolume(std::max(0.0, preferences->volume() - 0.1)); }),
    };
}

QList<AppMenuTitle> titles(SystemState &system, MusicPlayer &player, UserDefaults &defaults,
                           std::function<void()> addMusic)
{
    // The system, player and defaults are captured by reference and must outlive the returned
    // titles; addMusic is moved in and owned by the File entry. Edit gets an empty builder.
    return {{QStringLiteral("File"), [addMusic = std::move(addMusic)] { return file(addMusic); }},
            {QStringLiteral("Edit"), {}},
            {QStringLiteral("View"), [&system, &defaults] { return view(system, defaults); }},
            {QStringLiteral("Controls"), [&system, &player] { return controls(system, player); }}};
}

} // namespace MusicMenus
