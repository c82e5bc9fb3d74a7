#include "Apps/Music/Menus/MusicMenus.h"

#include "Model/SystemState/SystemState.h"
#include "Platform/UserDefaults.h"

#include <algorithm>

namespace MusicMenus {

namespace {

const QString kShowLyrics = QStringLiteral("music.showLyrics");

// Rows whose player is not built yet.
MenuItem unavailable(const QString &title, std::optional<QString> shortcut = std::nullopt)
{
    return MenuItem::button(title, {}, {.shortcut = std::move(shortcut), .enabled = false});
}

} // namespace

QList<MenuItem> file()
{
    return {unavailable(QStringLiteral("Add Music…"), QStringLiteral("⌘O"))};
}

QList<MenuItem> view(SystemState &system, UserDefaults &defaults)
{
    PageRequests *pages = &system.pages();
    UserDefaults *d = &defaults;
    const bool lyrics = defaults.boolValue(kShowLyrics).value_or(true);
    const auto page = [pages](const QString &title, MusicPage musicPage) {
        return MenuItem::button(title, [pages, musicPage] { pages->setMusicPage(musicPage); },
                                {.checked = pages->musicPage() == musicPage, .enabled = false});
    };
    return {
        page(QStringLiteral("Home"), MusicPage::home),
        page(QStringLiteral("Library"), MusicPage::library),
        page(QStringLiteral("Now Playing"), MusicPage::nowPlaying),
        MenuItem::separator(),
        MenuItem::button(lyrics ? QStringLiteral("Hide Lyrics") : QStringLiteral("Show Lyrics"), [pages, d, lyrics] {
            d->set(kShowLyrics, !lyrics);
            pages->setMusicPage(MusicPage::nowPlaying);
        }, {.enabled = false}),
    };
}

QList<MenuItem> controls(SystemState &system)
{
    Preferences *preferences = &system.preferences();
    return {
        unavailable(QStringLiteral("Play"), QStringLiteral("Space")),
        unavailable(QStringLiteral("Next")),
        unavailable(QStringLiteral("Previous")),
        MenuItem::separator(),
        unavailable(QStringLiteral("Shuffle")),
        unavailable(QStringLiteral("Repeat Off")),
        unavailable(QStringLiteral("Repeat All")),
        unavailable(QStringLiteral("Repeat One")),
        MenuItem::separator(),
        MenuItem::button(QStringLiteral("Increase Volume"),
                         [preferences] { preferences->setVolume(std::min(1.0, preferences->volume() + 0.1)); },
                         {.enabled = false}),
        MenuItem::button(QStringLiteral("Decrease Volume"),
                         [preferences] { preferences->setVolume(std::max(0.0, preferences->volume() - 0.1)); },
                         {.enabled = false}),
    };
}

QList<AppMenuTitle> titles(SystemState &system, UserDefaults &defaults)
{
    return {{QStringLiteral("File"), [] { return file(); }},
            {QStringLiteral("Edit"), {}},
            {QStringLiteral("View"), [&system, &defaults] { return view(system, defaults); }},
            {QStringLiteral("Controls"), [&system] { return controls(system); }}};
}

} // namespace MusicMenus
