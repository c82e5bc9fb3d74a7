#pragma once

#include "Model/FilePanel/FolderPickerRequest.h"
#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QString>

#include <functional>

class BackgroundMusicSource;
class FolderPickerCenter;
class LyricsStore;
class LyricsTranslator;
class MusicAdding;
class MusicHomeModel;
class MusicPlayer;
class PageRequests;
class PlayerLibrary;
class Playlists;
class SongInfoStore;
class UserDefaults;

// The Now Playing page's state beyond the player: which side column is wanted (kept in the
// defaults, so the View menu and a restart see it), the shown song's lyrics loads while the page
// is on screen, its lookup and audio quality, and the buttons that act on the shown song rather
// than the loaded one. The shown song is Home's featured one: the loaded song, else the first.
class NowPlayingModel : public QObject
{
    Q_OBJECT
    // The page's shared parts: the lyrics store, its translator and the loudness for the background.
    Q_PROPERTY(LyricsStore *lyrics READ lyrics CONSTANT)
    Q_PROPERTY(LyricsTranslator *translator READ translator CONSTANT)
    Q_PROPERTY(BackgroundMusicSource *backgroundMusic READ backgroundMusic CONSTANT)
    Q_PROPERTY(bool showLyrics READ showLyrics WRITE setShowLyrics NOTIFY showLyricsChanged)
    Q_PROPERTY(bool showTranslation READ showTranslation WRITE setShowTranslation NOTIFY showTranslationChanged)
    // True while the page is on screen: only then do song, length and library changes load lyrics.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool lookingUp READ lookingUp NOTIFY lookingUpChanged)
    Q_PROPERTY(QString qualityLabel READ qualityLabel NOTIFY shownChanged)
    Q_PROPERTY(QString qualityDetail READ qualityDetail NOTIFY shownChanged)
    Q_PROPERTY(bool favourite READ favourite WRITE setFavourite NOTIFY favouriteChanged)

public:
    static constexpr const char *kShowLyricsKey = "music.showLyrics";
    static constexpr const char *kTranslationKey = "lyrics.translation";
    static constexpr const char *kLyricsRememberKey = "music.lyrics";

    struct Parts
    {
        MusicPlayer &player;
        PlayerLibrary &library;
        MusicHomeModel &home;
        LyricsStore &lyrics;
        UserDefaults &defaults;
        MusicAdding &adding;
        SongInfoStore &songInfo;
        LyricsTranslator &translator;
        BackgroundMusicSource &backgroundMusic;
    };
    // Everything given outlives the model.
    explicit NowPlayingModel(const Parts &parts, QObject *parent = nullptr);

    // The playlists arrive once their file was read; the heart does nothing until then.
    void setPlaylists(Playlists *playlists);

    LyricsStore *lyrics() const { return &m_lyrics; }
    LyricsTranslator *translator() const { return &m_translator; }
    BackgroundMusicSource *backgroundMusic() const { return &m_backgroundMusic; }
    bool showLyrics() const;
    void setShowLyrics(bool show);
    bool showTranslation() const;
    void setShowTranslation(bool show);
    bool active() const { return m_active; }
    void setActive(bool active);
    bool lookingUp() const;
    QString qualityLabel() const;
    QString qualityDetail() const;
    bool favourite() const;
    void setFavourite(bool favourite);

    // The "…" menu of the shown song, built when it opens.
    Q_INVOKABLE MenuItems songMenu(PageRequests *pages, FolderPickerCenter *center);

    // With nothing loaded the shown song starts on its own; otherwise play and pause toggle.
    Q_INVOKABLE void playOrPause();
    // Off, all, one, off.
    Q_INVOKABLE void cycleRepeat();
    // The lyrics panel for the shown song; a chosen file is imported and lyrics are switched on.
    Q_INVOKABLE void importLyrics(FolderPickerCenter *center);
    // The panel's question, for the shown song's title; done gets the chosen file.
    FolderPickerRequest lyricsRequest(const UserDefaults &defaults, std::function<void(const QUrl &)> done) const;
    void importFile(const QString &path);

Q_SIGNALS:
    void showLyricsChanged();
    void showTranslationChanged();
    void activeChanged();
    void lookingUpChanged();
    void shownChanged();
    void favouriteChanged();
    // The menu's Song Info… loaded the details: the page opens its panel.
    void songInfoOpened();

private:
    void shownMayHaveChanged();
    void load();

    MusicPlayer &m_player;
    PlayerLibrary &m_library;
    MusicHomeModel &m_home;
    LyricsStore &m_lyrics;
    UserDefaults &m_defaults;
    MusicAdding &m_adding;
    SongInfoStore &m_songInfo;
    LyricsTranslator &m_translator;
    BackgroundMusicSource &m_backgroundMusic;
    Playlists *m_playlists = nullptr;
    bool m_active = false;
    QString m_shownID;
};
