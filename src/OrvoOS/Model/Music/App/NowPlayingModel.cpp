/*
 * Follows the song Home puts forward and drives lyrics, lookup state, heart and menu from it.
 * Home's signal leads to shownMayHaveChanged, which renews the kept id, tells the views and loads
 * lyrics; a new duration and the page coming on screen reach the same load(), which does nothing
 * while the page is off screen or no song is shown. The two display switches have no member of
 * their own: their setters write the defaults, and the defaults' change signal notifies the views,
 * so a write from elsewhere is seen too.
 */
#include "Model/Music/App/NowPlayingModel.h"

#include "Core/Localization/Localization.h"
#include "Model/FilePanel/FilePanel.h"
#include "Model/FilePanel/FolderPickerCenter.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/Music/App/MusicAdding.h"
#include "Model/Music/App/MusicHomeModel.h"
#include "Model/Music/App/NowPlayingLayout.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Lookup/SongInfoStore.h"
#include "Model/Music/Background/BackgroundMusicSource.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Lyrics/LyricsTranslator.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Model/SystemState/PageRequests.h"
#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"

#include <QPointer>

NowPlayingModel::NowPlayingModel(const Parts &parts, QObject *parent)
    : QObject(parent)
    , m_player(parts.player)
    , m_library(parts.library)
    , m_home(parts.home)
    , m_lyrics(parts.lyrics)
    , m_defaults(parts.defaults)
    , m_adding(parts.adding)
    , m_songInfo(parts.songInfo)
    , m_translator(parts.translator)
    , m_backgroundMusic(parts.backgroundMusic)
{
    // Home has chosen its song in its own constructor, before this object could hear the signal,
    // so the id is taken directly. No lyrics load is needed yet, since the page starts inactive.
    if (m_home.featured())
        m_shownID = m_home.featured()->id;
    connect(&m_home, &MusicHomeModel::featuredChanged, this, &NowPlayingModel::shownMayHaveChanged);
    // The lyrics load takes the duration as well as the id, so it is repeated when the player
    // reports another length.
    connect(&m_player, &MusicPlayer::durationChanged, this, &NowPlayingModel::load);
    connect(&m_library, &PlayerLibrary::lookingUpChanged, this, &NowPlayingModel::lookingUpChanged);
    connect(&m_library, &PlayerLibrary::libraryRevisionChanged, this, [this] {
        // A library change can leave the shown id as it was, so shownMayHaveChanged would not load
        // again; the lyrics are refreshed here instead. Off screen this is skipped, because
        // becoming active loads anyway.
        if (m_active && !m_shownID.isEmpty())
            m_lyrics.refresh(m_shownID, m_player.duration());
    });
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString &key) {
        if (key == QLatin1String(kShowLyricsKey))
            Q_EMIT showLyricsChanged();
        else if (key == QLatin1String(kTranslationKey))
            Q_EMIT showTranslationChanged();
    });
}

bool NowPlayingModel::showLyrics() const
{
    return m_defaults.boolValue(QLatin1String(kShowLyricsKey)).value_or(true);
}

// Written on every change; the defaults tell the views.
void NowPlayingModel::setShowLyrics(bool show)
{
    // The second condition stores a choice that equals the fallback: with nothing stored
    // showLyrics() is already true, yet setting true still writes the key. No signal is sent here,
    // as the defaults' change handler does that.
    if (show != showLyrics() || !m_defaults.contains(QLatin1String(kShowLyricsKey)))
        m_defaults.set(QLatin1String(kShowLyricsKey), show);
}

bool NowPlayingModel::showTranslation() const
{
    return m_defaults.boolValue(QLatin1String(kTranslationKey)).value_or(false);
}

void NowPlayingModel::setShowTranslation(bool show)
{
    // Works like setShowLyrics, but the fallback is false, so switching off with nothing stored
    // still writes false.
    if (show != showTranslation() || !m_defaults.contains(QLatin1String(kTranslationKey)))
        m_defaults.set(QLatin1String(kTranslationKey), show);
}

void NowPlayingModel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    // Called in both directions; after switching off, load() sees the inactive page and returns.
    load();
}

bool NowPlayingModel::lookingUp() const
{
    return !m_shownID.isEmpty() && m_library.lookingUp().contains(m_shownID);
}

QString NowPlayingModel::qualityLabel() const
{
    const QString label = NowPlayingLayout::qualityLabel(m_home.featured() ? m_home.featured()->audioQuality : std::nullopt);
    // The layout returns an unlocalised key, which is translated here; an empty label skips the
    // lookup.
    return label.isEmpty() ? label : L(label);
}

QString NowPlayingModel::qualityDetail() const
{
    const auto &featured = m_home.featured();
    return featured && featured->audioQuality ? featured->audioQuality->detail() : QString();
}

void NowPlayingModel::setPlaylists(Playlists *playlists)
{
    m_playlists = playlists;
    if (m_playlists)
        connect(m_playlists, &Playlists::favouriteIDsChanged, this, &NowPlayingModel::favouriteChanged);
    // Sent even when the playlists themselves report nothing, because favourite() was false
    // without them and may now be true for the shown song.
    Q_EMIT favouriteChanged();
}

bool NowPlayingModel::favourite() const
{
    return m_playlists && !m_shownID.isEmpty() && m_playlists->favouriteIDs().contains(m_shownID);
}

void NowPlayingModel::setFavourite(bool favourite)
{
    // A value equal to the present one is not passed on. The playlists take whole tracks, so
    // Home's song is given rather than the kept id.
    if (m_playlists && m_home.featured() && favourite != this->favourite())
        m_playlists->setFavourite(favourite, {*m_home.featured()});
}

MenuItems NowPlayingModel::songMenu(PageRequests *pages, FolderPickerCenter *center)
{
    // The menu's actions can run after any of these objects is gone, so each holds guarded
    // pointers and checks them when it is chosen.
    const QPointer<NowPlayingModel> self(this);
    const QPointer<PageRequests> requests(pages);
    const QPointer<FolderPickerCenter> picker(center);
    // Read once while the menu is built, so the wording and the action agree: an item reading
    // "Remove from Favourites" removes, even if the state changed while the menu was open.
    const bool liked = favourite();
    MenuItem::ButtonOptions inert;
    inert.enabled = false;
    return MenuItems{MenuBuilder()
                         .add(MenuItem::button(QStringLiteral("Go to Library"), [requests] {
                             if (requests)
                                 requests->setMusicPage(MusicPage::library);
                         }))
                         .add(MenuItem::button(liked ? QStringLiteral("Remove from Favourites")
                                                     : QStringLiteral("Add to Favourites"),
                                               [self, liked] {
                                                   if (self)
                                                       self->setFavourite(!liked);
                                               }))
                         .add(MenuItem::separator())
                         .add(MenuItem::button(QStringLiteral("Add Music…"), [self, picker] {
                             if (self)
                                 self->m_adding.addMusic(picker);
                         }))
                         .add(MenuItem::separator())
                         .add(MenuItem::button(QStringLiteral("Song Info…"), [self] {
                             // The song is looked up when the item is chosen, not when the menu
                             // was built, so Song Info shows the one featured at that moment.
                             if (!self || !self->m_home.featured())
                                 return;
                             // The load comes before the signal, so the store has already been
                             // asked for this song when the page opens its panel.
                             self->m_songInfo.load(*self->m_home.featured());
                             Q_EMIT self->songInfoOpened();
                         }))
                         .add(MenuItem::button(QStringLiteral("Import Lyrics…"), [self, picker] {
                             if (self)
                                 self->importLyrics(picker);
                         }))
                         .when(m_lyrics.estimated() && m_lyrics.lineCount() > 0, [&](MenuBuilder &b) {
                             // A disabled row without an action: it is a note, present when the
                             // store has lyrics lines and their timing is estimated.
                             b.add(MenuItem::button(QStringLiteral("Lyric timing is estimated"), {}, inert));
                         })
                         .items()};
}

void NowPlayingModel::playOrPause()
{
    // The player is asked first, so a loaded song is toggled and not started again. With nothing
    // loaded and an empty library, neither branch does anything.
    if (m_player.hasTrack())
        m_player.togglePlay();
    else if (m_home.featured())
        m_player.play(*m_home.featured());
}

void NowPlayingModel::cycleRepeat()
{
    using Mode = MusicPlayer::RepeatMode;
    switch (m_player.repeatMode()) {
    case Mode::off: m_player.setRepeatMode(Mode::all); break;
    case Mode::all: m_player.setRepeatMode(Mode::one); break;
    case Mode::one: m_player.setRepeatMode(Mode::off); break;
    }
}

FolderPickerRequest NowPlayingModel::lyricsRequest(const UserDefaults &defaults,
                                                   std::function<void(const QUrl &)> done) const
{
    const QString key = QLatin1String(kLyricsRememberKey);
    const QString title = m_home.featured() ? m_home.featured()->title : QString();
    QUrl downloads = AppPaths::macHome();
    downloads.setPath(downloads.path() + QStringLiteral("/Downloads"));
    FolderPickerRequest request;
    // The host's MIME data knows no lyrics types, so the panel matches the extensions.
    request.mode = FolderPickerMode::file({QStringLiteral("*.lrc"), QStringLiteral("*.ttml"), QStringLiteral("*.txt")});
    request.title = LF(QStringLiteral("Choose lyrics for “%@” (.lrc, .ttml or .txt)"), {title});
    request.prompt = QStringLiteral("Import");
    // The panel opens in the folder remembered under this key, with Downloads as the fallback; the
    // same key is put into the request so the next import starts where this one ended.
    request.start = FilePanel::startFolder(defaults, key, downloads);
    request.fallback = downloads;
    request.includeMac = true;
    request.rememberKey = key;
    // The panel answers with a list, while done takes one file: the first is passed on, and an
    // empty answer does not reach it.
    request.done = [done = std::move(done)](const QList<QUrl> &chosen) {
        if (!chosen.isEmpty())
            done(chosen.first());
    };
    request.cancelled = [] {};
    return request;
}

void NowPlayingModel::importLyrics(FolderPickerCenter *center)
{
    // Lyrics are stored against a song's id, so without a shown song the panel is not opened at
    // all.
    if (!center || m_shownID.isEmpty())
        return;
    center->present(lyricsRequest(center->defaults(), [self = QPointer(this)](const QUrl &chosen) {
        if (self && chosen.isLocalFile())
            self->importFile(chosen.toLocalFile());
    }));
}

void NowPlayingModel::importFile(const QString &path)
{
    if (m_shownID.isEmpty())
        return;
    m_lyrics.importFile(path, m_shownID, m_player.duration());
    // Switched on after an import so that the new lyrics are seen even if the column was hidden;
    // this also stores the choice in the defaults.
    setShowLyrics(true);
}

void NowPlayingModel::shownMayHaveChanged()
{
    // Sent before the id is compared, because a re-read song can keep its id and still have
    // another audio quality, which the quality properties must show.
    Q_EMIT shownChanged();
    const QString id = m_home.featured() ? m_home.featured()->id : QString();
    if (id == m_shownID)
        return;
    // The id is renewed before the signals, since lookingUp() and favourite() read it when the
    // views ask again. The same id ends above, so new tags alone do not load the lyrics again.
    m_shownID = id;
    Q_EMIT lookingUpChanged();
    Q_EMIT favouriteChanged();
    load();
}

void NowPlayingModel::load()
{
    // The one gate for loading: callers need not check for an inactive page or a missing song
    // themselves.
    if (m_active && !m_shownID.isEmpty())
        m_lyrics.load(m_shownID, m_player.duration());
}

#include "moc_NowPlayingModel.cpp"
