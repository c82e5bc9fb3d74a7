/*
 * Builds the music area from the bottom up and wires its parts together. Parts that the caller
 * left out are created and owned here, and later objects take references to earlier ones, so the
 * order of construction follows the dependencies. Signals carry watch lists from the library to
 * the folder watcher and rescan requests back. The playlists come last, read on a worker and
 * handed to browsing and Now Playing on arrival.
 */
#include "Model/Areas/MusicServices.h"

#include "Core/Assets/Assets.h"
#include "Core/Localization/Localization.h"
#include "Core/Regional/HostLocale.h"
#include "Model/Music/App/ArtworkDetails.h"
#include "Model/Music/App/MusicAdding.h"
#include "Model/Music/App/MusicHomeModel.h"
#include "Model/Music/App/NowPlayingModel.h"
#include "Model/Music/Background/PlayerLevelsSource.h"
#include "Model/Music/Browse/LibraryBrowsing.h"
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/Info/MusicLookups.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Library/Watch/MusicFolderWatcher.h"
#include "Core/WorkScheduler/WorkScheduler.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Music/Lookup/Details/WebSongDetailSources.h"
#include "Model/Music/Lookup/FavouriteArtists.h"
#include "Model/Music/Lookup/LyricSearches.h"
#include "Model/Music/Lookup/Photos/ArtistPhotos.h"
#include "Model/Music/Lookup/Run/LibraryLookups.h"
#include "Model/Music/Lookup/Track/TtmlSongCheck.h"
#include "Model/Music/Lookup/SongInfoStore.h"
#include "Model/Music/Lookup/Web/MusicWeb.h"
#include "Model/Music/Lyrics/LyricsStore.h"
#include "Model/Music/Lyrics/LyricsTranslator.h"
#include "Model/Music/Lyrics/Search/TTMLTitles.h"
#include "Model/Music/Lyrics/Search/WebLyricSearches.h"
#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/SystemState/Preferences.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicSession.h"
#include "Model/Music/Player/PlayerLevels.h"
#include "Model/Music/Player/PlayerLibrary.h"
#include "Platform/Audio/OutputRateDevice.h"
#include "Platform/Audio/PipeWireRateDevice.h"
#include "Platform/HostDisk.h"

#include <QtConcurrent/QtConcurrentRun>

MusicServices::MusicServices(const Setup &setup)
{
    // The optional parts follow one pattern: the local pointer names the caller's object or,
    // failing that, a default that a member owns. Later code uses the pointer and need not know
    // which it is.
    OutputRateDevice *device = setup.outputDevice;
    if (!device) {
        // The host's rate is switched only for sound that goes to the host.
        if (!setup.audio && PipeWireRateDevice::toolFound())
            m_ownDevice = std::make_unique<PipeWireRateDevice>();
        else
            m_ownDevice = std::make_unique<NullOutputRateDevice>();
        device = m_ownDevice.get();
    }
    HostFileSystem *files = setup.files;
    if (!files) {
        m_ownFiles = std::make_unique<HostDisk>();
        files = m_ownFiles.get();
    }
    // Kept as a member, unlike the other choices, because the accessor and the destructor need it
    // after construction.
    m_web = setup.web;
    if (!m_web) {
        m_ownWeb = std::make_unique<MusicWeb>(setup.clock, MusicWebEndpoints::fromSettings(setup.defaults));
        m_web = m_ownWeb.get();
    }
    SongDetailSources *songDetails = setup.songDetails;
    // Resolved after the web, since the default sources are built on it.
    if (!songDetails) {
        m_ownSongDetails = std::make_unique<WebSongDetailSources>(*m_web);
        songDetails = m_ownSongDetails.get();
    }
    m_outputRate = std::make_unique<OutputSampleRate>(*device, setup.clock);
    m_disk = std::make_unique<MusicLibraryDisk>(setup.paths, setup.clock, m_sourcesNotSaved.reporter());
    m_watcher = std::make_unique<MusicFolderWatcher>(setup.clock);
    m_player = std::make_unique<MusicPlayer>(setup.defaults, setup.clock, *m_outputRate, setup.audio);
    // The searches, the check and the batch lookups are built just for this default; with lookups
    // from the caller those members stay null.
    MusicLookups *lookups = setup.lookups;
    if (!lookups) {
        m_lyricSearches = std::make_unique<WebLyricSearches>();
        m_ttmlCheck = std::make_unique<TtmlTitleCheck>();
        std::function<bool()> busy;
        // Without a scheduler the function stays empty; it does not become one that answers false.
        if (const WorkScheduler *scheduler = setup.scheduler)
            busy = [scheduler] { return scheduler->busy(); };
        // The callbacks below outlive this constructor, so they capture these references to the
        // heap objects. Both objects are declared before the lookups and so are destroyed after
        // them.
        MusicLibraryDisk &disk = *m_disk;
        MusicPlayer &player = *m_player;
        m_libraryLookups = std::make_unique<LibraryLookups>(LibraryLookups::Parts{
            *m_web, setup.clock, [&disk]() -> MusicInfo & { return disk.info(); }, *files, disk.cache().lyrics(),
            disk.cache().artwork(), *m_lyricSearches, *m_ttmlCheck, std::move(busy),
            [&player] { return player.library(); }, m_lyricsNotSaved.reporter()});
        lookups = m_libraryLookups.get();
    }
    m_library = std::make_unique<PlayerLibrary>(*m_player, m_ref, *m_disk, *lookups);
    m_levels = std::make_unique<PlayerLevels>(*m_player, setup.clock);
    m_session = std::make_unique<MusicSession>(*m_player, *m_library, m_ref, *m_outputRate);

    // A completed scan says what to watch; a change there rescans, which only the registered
    // player does; a player that quit watches nothing.
    MusicFolderWatcher &watcher = *m_watcher;
    PlayerLibrary &library = *m_library;
    QObject::connect(&library, &PlayerLibrary::watchListFound, &watcher, &MusicFolderWatcher::watch);
    QObject::connect(&library, &PlayerLibrary::unregistered, &watcher, &MusicFolderWatcher::stop);
    QObject::connect(&watcher, &MusicFolderWatcher::rescanNeeded, &library, &PlayerLibrary::rescanLibrary);

    m_home = std::make_unique<MusicHomeModel>(*m_player, *m_library);
    m_adding = std::make_unique<MusicAdding>(m_disk->sources(), m_ref, *m_library);
    m_artworkDetails = std::make_unique<ArtworkDetails>(m_ref, *m_library);
    m_songInfo = std::make_unique<SongInfoStore>(*songDetails);
    m_lyrics = std::make_unique<LyricsStore>(*files, m_disk->cache());
    // The code is set once by hand because the signal tells of later changes alone. The store is
    // the connection's context, so the connection ends with it.
    if (const Localization *localization = setup.localization) {
        LyricsStore &lyrics = *m_lyrics;
        lyrics.setInterfaceCode(localization->code());
        QObject::connect(localization, &Localization::codeChanged, &lyrics,
                         [&lyrics, localization] { lyrics.setInterfaceCode(localization->code()); });
    }
    if (const Preferences *preferences = setup.preferences) {
        // Captures the web pointer by value, as the connection keeps a copy of this function after
        // the constructor returns. With a region chosen in the preferences that one is set; with
        // none, the host's.
        const auto followRegion = [web = m_web, preferences] {
            const std::optional<QString> chosen = preferences->regionalChoices().region;
            web->setRegion(chosen ? chosen : HostLocale::region());
        };
        // Applies the present choice, which no signal announces. The connection below has the
        // player as its context, and the player is destroyed before an owned web, so the function
        // cannot run on a web that is gone.
        followRegion();
        QObject::connect(preferences, &Preferences::regionalChoicesChanged, m_player.get(), followRegion);
    }
    m_favouriteArtists = std::make_unique<FavouriteArtists>(setup.defaults);
    m_artistPhotos = std::make_unique<ArtistPhotos>(*m_web, setup.clock, m_disk->cache().artwork());
    m_translator = std::make_unique<LyricsTranslator>(
        LyricsTranslator::Setup{m_web, files, m_disk->cache(), m_lyricsNotSaved.reporter()});
    m_backgroundMusic = std::make_unique<PlayerLevelsSource>(*m_levels);
    m_nowPlaying = std::make_unique<NowPlayingModel>(NowPlayingModel::Parts{
        *m_player, *m_library, *m_home, *m_lyrics, setup.defaults, *m_adding, *m_songInfo, *m_translator,
        *m_backgroundMusic});
    m_browsing = std::make_unique<LibraryBrowsing>(LibraryBrowsing::Setup{
        *m_player, *m_library, *m_disk, setup.defaults, setup.clock, *m_favouriteArtists, *m_artistPhotos,
        setup.paths.ownMusic});

    // The hook is shared by all of Assets and holds a bare pointer to this area's cache, so it
    // must not outlast the disk that owns the cache; the destructor clears it.
    Assets::setFileReadHook([cache = &m_disk->cache()](const QString &path) { cache->touch(path); });

    UserDefaults &defaults = setup.defaults;
    MusicPlayer &player = *m_player;
    const QString playlistsFile = setup.paths.playlistsFile;
    // The worker gets its own copy of the path and touches no member of the area. Until the result
    // arrives m_playlists is null, and browsing and Now Playing work without playlists.
    whenDone(QtConcurrent::run([playlistsFile] { return Playlists::readFile(playlistsFile); }), m_disk.get(),
             [this, playlistsFile, &defaults, &player](const QList<Playlist> &stored) {
                 // The library is asked for at each call, so the playlists see the player's
                 // current tracks. The explicit return type matters: without it the lambda would
                 // return a copy of the whole list.
                 m_playlists = std::make_unique<Playlists>(playlistsFile, stored, defaults,
                                                           [&player]() -> const QList<Track> & { return player.library(); });
                 // Both take a bare pointer to the playlists. They are declared after m_playlists
                 // and therefore destroyed before it, an order to keep when members are moved.
                 m_browsing->setPlaylists(m_playlists.get());
                 m_nowPlaying->setPlaylists(m_playlists.get());
             });
}

// The body runs before any member is destroyed, so the web and the cache still exist for both
// steps. The shutdown also reaches a web that the caller passed in, since m_web names whichever is
// in use.
MusicServices::~MusicServices()
{
    // Every request and wait of the lookups and song details ends now, before their owners wait
    // for their threads.
    m_web->shutDown();
    Assets::setFileReadHook({});
}
