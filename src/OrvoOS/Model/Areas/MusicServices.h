#pragma once

#include "Model/Music/Library/MusicLibraryDisk.h"
#include "Model/Music/Player/MusicPlayerRef.h"
#include "Platform/Audio/AudioOutput.h"

#include <memory>

class ArtistPhotos;
class ArtworkDetails;
class BackgroundMusicSource;
class Clock;
class FavouriteArtists;
class HostFileSystem;
class LibraryBrowsing;
class LibraryLookups;
class Localization;
class LyricSearches;
class LyricsStore;
class LyricsTranslator;
class MusicAdding;
class MusicFolderWatcher;
class MusicHomeModel;
class MusicLookups;
class MusicPlayer;
class MusicWeb;
class MusicSession;
class NowPlayingModel;
class OutputRateDevice;
class OutputSampleRate;
class PlayerLevels;
class PlayerLibrary;
class Preferences;
class SongDetailSources;
class SongInfoStore;
class TtmlSongCheck;
class Playlists;
class UserDefaults;
class WorkScheduler;

// Music underneath: the one player with its library, lookups and levels, the library on the disk
// and its folder watcher, the output's sample rate, the playlists, and the reference through which
// the watcher reaches the registered player. While the area lives, the covers the views load from
// its cache count as used.
class MusicServices
{
public:
    // An empty member stands for the host's own: the default audio device, the output-rate
    // device of a PipeWire server when its tool is installed and the sound goes to the host's
    // default device (else the null one), the host's disk, a desktop never busy, and a web of the
    // services the setting "music.lookupServices" names, which the online lookups, song details,
    // artist pictures and translations share. The clock, defaults and what is given outlive the
    // area.
    struct Setup
    {
        Clock &clock;
        UserDefaults &defaults;
        AudioOutput::Factory audio;
        MusicLibraryPaths paths = MusicLibraryPaths::standard();
        OutputRateDevice *outputDevice = nullptr;
        MusicLookups *lookups = nullptr;
        HostFileSystem *files = nullptr;
        SongDetailSources *songDetails = nullptr;
        MusicWeb *web = nullptr;
        // Batch lookups slow down while it reports the desktop busy.
        const WorkScheduler *scheduler = nullptr;
        // The interface language, which the lyrics judge translations by; English without one.
        const Localization *localization = nullptr;
        // The region chosen in Settings picks the storefronts searched; the host's without one.
        const Preferences *preferences = nullptr;
    };

    explicit MusicServices(const Setup &setup);
    ~MusicServices();
    MusicServices(const MusicServices &) = delete;
    MusicServices &operator=(const MusicServices &) = delete;

    MusicPlayer &player() const { return *m_player; }
    MusicWeb &web() const { return *m_web; }
    PlayerLibrary &library() const { return *m_library; }
    PlayerLevels &levels() const { return *m_levels; }
    MusicSession &session() const { return *m_session; }
    MusicLibraryDisk &disk() const { return *m_disk; }
    MusicFolderWatcher &watcher() const { return *m_watcher; }
    OutputSampleRate &outputRate() const { return *m_outputRate; }
    MusicPlayerRef &ref() { return m_ref; }
    // Null until the file was read on a worker.
    Playlists *playlists() const { return m_playlists.get(); }
    // The Music window's: the featured song, adding sources, covers asking for details, song details.
    MusicHomeModel &home() const { return *m_home; }
    MusicAdding &adding() const { return *m_adding; }
    ArtworkDetails &artworkDetails() const { return *m_artworkDetails; }
    SongInfoStore &songInfo() const { return *m_songInfo; }
    // What each Library page borrows; its playlists arrive with the area's.
    LibraryBrowsing &browsing() const { return *m_browsing; }
    // The artists marked as favourites.
    FavouriteArtists &favouriteArtists() const { return *m_favouriteArtists; }
    // Pictures of the artists, found online.
    ArtistPhotos &artistPhotos() const { return *m_artistPhotos; }
    // Now Playing's: the playing song's lyrics from the cache and their translator, the page's
    // state, and the loudness its background follows.
    LyricsStore &lyrics() const { return *m_lyrics; }
    LyricsTranslator &translator() const { return *m_translator; }
    NowPlayingModel &nowPlaying() const { return *m_nowPlaying; }
    BackgroundMusicSource &backgroundMusic() const { return *m_backgroundMusic; }

    // Failed writes of the library's sources and of the lyrics and their translations, each told
    // once for a run of failures.
    FailureNotice &sourcesNotSaved() { return m_sourcesNotSaved; }
    FailureNotice &lyricsNotSaved() { return m_lyricsNotSaved; }

private:
    // First, so that the work still writing as the rest goes has them to report to.
    FailureNotice m_sourcesNotSaved;
    FailureNotice m_lyricsNotSaved;
    std::unique_ptr<OutputRateDevice> m_ownDevice;
    std::unique_ptr<HostFileSystem> m_ownFiles;
    // After the files: its requests still read and write them until it is gone.
    std::unique_ptr<MusicWeb> m_ownWeb;
    MusicWeb *m_web = nullptr;
    std::unique_ptr<SongDetailSources> m_ownSongDetails;
    std::unique_ptr<LyricSearches> m_lyricSearches;
    std::unique_ptr<TtmlSongCheck> m_ttmlCheck;
    std::unique_ptr<OutputSampleRate> m_outputRate;
    std::unique_ptr<MusicLibraryDisk> m_disk;
    std::unique_ptr<MusicFolderWatcher> m_watcher;
    std::unique_ptr<MusicPlayer> m_player;
    // Its work reads the disk's information cache, so it ends before the disk and player go.
    std::unique_ptr<LibraryLookups> m_libraryLookups;
    MusicPlayerRef m_ref;
    std::unique_ptr<PlayerLibrary> m_library;
    std::unique_ptr<PlayerLevels> m_levels;
    std::unique_ptr<MusicSession> m_session;
    std::unique_ptr<Playlists> m_playlists;
    std::unique_ptr<MusicHomeModel> m_home;
    std::unique_ptr<MusicAdding> m_adding;
    std::unique_ptr<ArtworkDetails> m_artworkDetails;
    std::unique_ptr<SongInfoStore> m_songInfo;
    std::unique_ptr<LyricsStore> m_lyrics;
    std::unique_ptr<FavouriteArtists> m_favouriteArtists;
    std::unique_ptr<ArtistPhotos> m_artistPhotos;
    std::unique_ptr<LyricsTranslator> m_translator;
    std::unique_ptr<BackgroundMusicSource> m_backgroundMusic;
    std::unique_ptr<NowPlayingModel> m_nowPlaying;
    std::unique_ptr<LibraryBrowsing> m_browsing;
};
