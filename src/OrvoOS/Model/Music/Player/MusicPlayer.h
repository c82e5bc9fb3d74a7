#pragma once

#include "Model/Music/Library/Info/MusicLookups.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Player/MusicPlaybackPosition.h"
#include "Model/Music/Player/PlayQueue.h"
#include "Platform/Audio/AudioDecoder.h"
#include "Platform/Audio/AudioOutput.h"
#include "Core/Clock/Clock.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <memory>
#include <optional>

class AudioPlayer;
class OutputSampleRate;
class UserDefaults;

// The system's one music player: the queue and its play order, Up Next, the loaded song and its
// playback, and the saved position. The library's upkeep and the lookups are PlayerLibrary's, the
// loudness the visuals follow PlayerLevels'; both follow the signals below. Main thread only;
// opening, decoding and output run on threads of their own.
//
// Its QML face is the one the kit's playback views read (duration, currentTime, isPlaying,
// seekRevision, hasTrack, currentTrackId, seek) plus the observed state of the queue.
class MusicPlayer : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY currentChanged)
    Q_PROPERTY(QString currentTrackId READ currentTrackId NOTIFY currentChanged)
    Q_PROPERTY(QVariantMap current READ currentMap NOTIFY currentChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool hasPlayedInSession READ hasPlayedInSession NOTIFY hasPlayedInSessionChanged)
    Q_PROPERTY(PlayQueue::RepeatMode repeatMode READ repeatMode WRITE setRepeatMode NOTIFY repeatModeChanged)
    Q_PROPERTY(bool shuffle READ shuffle WRITE setShuffle NOTIFY shuffleChanged)
    Q_PROPERTY(QVariantList queue READ queueMaps NOTIFY queueChanged)
    Q_PROPERTY(QVariantList upNext READ upNextMaps NOTIFY upNextChanged)
    Q_PROPERTY(QVariantList upcoming READ upcomingMaps NOTIFY upcomingChanged)
    Q_PROPERTY(int seekRevision READ seekRevision NOTIFY seekRevisionChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    // The live playback time: read when a view redraws, never observed.
    Q_PROPERTY(double currentTime READ playbackTime)

public:
    using RepeatMode = PlayQueue::RepeatMode;

    // Songs play through outputs from the factory (the default device without one) and their files
    // are opened with the opener (AudioDecoder::open without one); the output rate is prepared
    // around every start; the saved position lives in defaults.
    MusicPlayer(UserDefaults &defaults, Clock &clock, OutputSampleRate &outputRate,
                AudioOutput::Factory outputs = {}, AudioDecoder::Opener opener = {}, QObject *parent = nullptr);
    ~MusicPlayer() override;

    // The library in library order; the first song plays when nothing is loaded.
    const QList<Track> &library() const { return m_library; }
    void setLibrary(const QList<Track> &library) { m_library = library; }

    const std::optional<Track> &current() const { return m_current; }
    bool hasTrack() const { return m_current.has_value(); }
    QString currentTrackId() const { return m_current ? m_current->id : QString(); }
    bool isPlaying() const { return m_isPlaying; }
    // Playing, or a start still waiting for its file: what Play/Pause takes back.
    bool isPlayingOrStarting() const { return m_isPlaying || startPending(); }
    bool hasPlayedInSession() const { return m_hasPlayedInSession; }
    RepeatMode repeatMode() const { return m_queue.repeatMode(); }
    void setRepeatMode(RepeatMode mode);
    bool shuffle() const { return m_queue.shuffle(); }
    void setShuffle(bool shuffle);
    // The queue, its play order and position, and Up Next.
    const PlayQueue &playQueue() const { return m_queue; }
    double duration() const { return m_duration; }
    double volume() const { return m_volume; }
    void setVolume(double volume);
    // The audio player's time when one is open, else the last time copied from it.
    double playbackTime() const;
    // The time the ticker, pause, load and seek last copied from the audio player.
    double currentTime() const { return m_currentTime; }
    // The audio player of the loaded song, or null.
    AudioPlayer *audioPlayer() const { return m_player.get(); }
    // The loaded song's file is still being opened.
    bool isLoading() const { return m_loading; }

    void play(const Track &track, const std::optional<QList<Track>> &list = std::nullopt);
    Q_INVOKABLE void togglePlay();
    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void skipTo(int index);
    void playNext(const QList<Track> &tracks);
    void playLater(const QList<Track> &tracks);
    Q_INVOKABLE void removeFromUpNext(int index);
    // Empties Up Next; the play order stays.
    Q_INVOKABLE void clearUpNext();
    void forget(const QSet<QString> &ids);
    // Newer reads of songs: the loaded song and the queue's and Up Next's entries with their ids
    // take them, so new tags show at once; the audio, counts and orders stay.
    void replaceTracks(const QHash<QString, Track> &tracks);

    void rememberPlayback();
    std::optional<MusicPlaybackPosition> savedPlayback() const;
    void restorePlayback(const QList<Track> &tracks);

    // Restarts the track when it is the loaded song, else loads it at 0; then resumes. Moving on
    // from a playing song stays playing and current throughout, so no view shows a pause or an
    // empty player between the two songs.
    void start(const Track &track);
    // Loads the track paused at a time clamped to its length (0 when not finite). Its file opens
    // on a worker: until then the track is current and a resume waits; when the file cannot be
    // opened, nothing is left loaded and loadFailed() tells.
    void cue(const Track &track, double seconds);
    Q_INVOKABLE void resume();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void seek(double seconds);
    // The Music app's quit: saves the position, drops background work (quitting()), stops.
    void quit();

Q_SIGNALS:
    void currentChanged();
    void isPlayingChanged();
    void hasPlayedInSessionChanged();
    void repeatModeChanged();
    void shuffleChanged();
    void queueChanged();
    void upNextChanged();
    void upcomingChanged();
    void seekRevisionChanged();
    void durationChanged();
    void volumeChanged();
    // A loaded song starts for the first time.
    void songStarted(const Track &track);
    // A song's information should be looked up soon: the one starting, the next ones, Up Next's.
    void lookupWanted(const Track &track, LookupPriority priority);
    // quit() drops the background work: whatever runs on the player's behalf stops now.
    void quitting();
    // The track's file could not be opened, so it is not loaded.
    void loadFailed(const Track &track);

private:
    // Runs a change of the queue's state and tells views what changed.
    template<typename Change>
    auto changeQueue(Change change);
    void apply(const PlayQueue::Step &step);
    void songEnded();
    void songOpened(bool ok);
    void songFailed();
    void startRefused();
    void load(const Track &track, double seconds, bool stayPlaying);
    void dropPlayer();
    void runStart(int generation);
    void finishStart();
    // A resume not yet answered: its file is still opening or the output is being prepared.
    bool startPending() const;
    void startTicker();
    void stopTicker();
    void songPrepared();
    void wantLookups(const QList<Track> &tracks);
    void setCurrent(const std::optional<Track> &track);
    void setPlaying(bool playing);
    void setDuration(double duration);
    void setHasPlayedInSession(bool played);
    void bumpSeekRevision();
    int seekRevision() const { return m_seekRevision; }
    QVariantMap currentMap() const;
    QVariantList queueMaps() const;
    QVariantList upNextMaps() const;
    QVariantList upcomingMaps() const;

    UserDefaults &m_defaults;
    Clock &m_clock;
    OutputSampleRate &m_outputRate;
    AudioOutput::Factory m_outputs;
    AudioDecoder::Opener m_opener;

    QList<Track> m_library;
    PlayQueue m_queue;
    std::optional<Track> m_current;
    bool m_isPlaying = false;
    bool m_hasPlayedInSession = false;
    double m_currentTime = 0;
    int m_seekRevision = 0;
    double m_duration = 0;
    double m_volume = 0.8;
    std::unique_ptr<AudioPlayer> m_player;
    bool m_loading = false;
    // A restored queue waits for its song to open, so a song that cannot be played leaves none.
    std::optional<std::pair<QList<Track>, int>> m_queueWhenLoaded;
    Scheduled m_ticker;

    bool m_needsPlaybackPreparation = false;
    int m_playbackStartGeneration = 0;
    // One start runs at a time; a start asked for meanwhile waits here (only the latest matters).
    bool m_startRunning = false;
    int m_runningGeneration = 0;
    std::optional<int> m_startWaiting;
};
