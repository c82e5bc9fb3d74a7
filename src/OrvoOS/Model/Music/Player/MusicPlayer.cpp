/*
 * Plays one song at a time from a play queue: user actions and a song's end become queue steps,
 * which `apply` turns into loading, seeking or resuming. `load` opens a file, and `resume` asks
 * for a start, which waits for the file to open and for `m_outputRate` to answer before sound
 * begins. `m_playbackStartGeneration` ties these together: loading, resuming, pausing, stopping
 * and failing each raise it, and a start carrying an older number gives up. Queue edits other than
 * `replaceTracks` go through `changeQueue`, which tells the views what changed.
 */
#include "Model/Music/Player/MusicPlayer.h"

#include "Model/Music/Playback/OutputSampleRate.h"
#include "Platform/Audio/AudioPlayer.h"
#include "Platform/UserDefaults.h"
#include "Core/Properties/AssignChanged.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// How often `m_currentTime` is refreshed while a song plays; `playbackTime` asks the audio player
// directly and does not depend on it.
constexpr qint64 kTickMs = 250;
// Songs after the one starting, and of those put in Up Next, looked up ahead.
constexpr qsizetype kLookAhead = 3;

QVariantMap trackMap(const Track &track)
{
    return {{QStringLiteral("id"), track.id},
            {QStringLiteral("title"), track.title},
            {QStringLiteral("artist"), track.artist},
            {QStringLiteral("album"), track.album},
            {QStringLiteral("artwork"), track.artwork},
            {QStringLiteral("length"), track.length}};
}

// Uses only `size()` and `at()`, so it serves `UpcomingTracks` as well as a `QList`.
template <typename Tracks>
QVariantList trackMaps(const Tracks &tracks)
{
    QVariantList maps;
    maps.reserve(tracks.size());
    for (qsizetype k = 0; k < tracks.size(); ++k)
        maps.append(trackMap(tracks.at(k)));
    return maps;
}
} // namespace

MusicPlayer::MusicPlayer(UserDefaults &defaults, Clock &clock, OutputSampleRate &outputRate,
                         AudioOutput::Factory outputs, AudioDecoder::Opener opener, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_outputRate(outputRate)
    , m_outputs(std::move(outputs))
    , m_opener(std::move(opener))
{
}

MusicPlayer::~MusicPlayer() = default;

// Takes the lists before the change, compares them afterwards and signals those that differ. The
// signals go out before the result is returned, so views know the new queue before `apply` acts on
// the step.
template<typename Change>
auto MusicPlayer::changeQueue(Change change)
{
    const QList<Track> queue = m_queue.queue();
    const QList<Track> upNext = m_queue.upNext();
    const UpcomingTracks upcoming = m_queue.upcoming();
    const auto notify = [&] {
        if (queue != m_queue.queue() || queue.size() != m_queue.queue().size())
            Q_EMIT queueChanged();
        if (upNext != m_queue.upNext())
            Q_EMIT upNextChanged();
        if (upcoming != m_queue.upcoming())
            Q_EMIT upcomingChanged();
    };
    // A change without a result cannot be stored in a variable while the signals go out, hence the
    // two branches.
    if constexpr (std::is_void_v<decltype(change())>) {
        change();
        notify();
    } else {
        auto result = change();
        notify();
        return result;
    }
}

void MusicPlayer::setRepeatMode(RepeatMode mode)
{
    if (mode == m_queue.repeatMode())
        return;
    changeQueue([&] { m_queue.setRepeatMode(mode); });
    Q_EMIT repeatModeChanged();
}

void MusicPlayer::setShuffle(bool shuffle)
{
    if (shuffle == m_queue.shuffle())
        return;
    changeQueue([&] { m_queue.setShuffle(shuffle, m_current); });
    Q_EMIT shuffleChanged();
}

void MusicPlayer::setVolume(double volume)
{
    if (m_player)
        m_player->setVolume(float(volume));
    if (assignChanged(m_volume, volume))
        Q_EMIT volumeChanged();
}

double MusicPlayer::playbackTime() const
{
    return m_player ? m_player->currentTime() : m_currentTime;
}

void MusicPlayer::play(const Track &track, const std::optional<QList<Track>> &list)
{
    // The queue changes first, so that listeners told of the new song, and the look-ahead once it
    // plays, find the new order.
    changeQueue([&] { m_queue.playFrom(track, list, m_library); });
    start(track);
}

void MusicPlayer::togglePlay()
{
    // A start waiting for its file to open counts as playing, so a second press takes it back.
    if (isPlayingOrStarting())
        pause();
    else if (m_player)
        resume();
    else if (!m_library.isEmpty())
        play(m_library.first(), m_library);
}

void MusicPlayer::next()
{
    apply(changeQueue([&] { return m_queue.next(); }));
}

void MusicPlayer::previous()
{
    apply(changeQueue([&] { return m_queue.previous(m_player != nullptr, playbackTime()); }));
}

void MusicPlayer::skipTo(int index)
{
    apply(changeQueue([&] { return m_queue.skipTo(index); }));
}

void MusicPlayer::playNext(const QList<Track> &tracks)
{
    // The new songs go in front in their own order: C, D put before A, B gives C, D, A, B.
    changeQueue([&] { m_queue.upNext() = tracks + m_queue.upNext(); });
    wantLookups(tracks);
}

void MusicPlayer::playLater(const QList<Track> &tracks)
{
    changeQueue([&] { m_queue.upNext().append(tracks); });
    wantLookups(tracks);
}

void MusicPlayer::wantLookups(const QList<Track> &tracks)
{
    // `first` requires a count no larger than the list, hence the minimum.
    for (const Track &track : tracks.first(std::min(tracks.size(), kLookAhead)))
        Q_EMIT lookupWanted(track, LookupPriority::utility);
}

void MusicPlayer::removeFromUpNext(int index)
{
    if (index < 0 || index >= m_queue.upNext().size())
        return;
    changeQueue([&] { m_queue.upNext().removeAt(index); });
}

void MusicPlayer::clearUpNext()
{
    changeQueue([&] { m_queue.upNext().clear(); });
}

void MusicPlayer::forget(const QSet<QString> &ids)
{
    if (const auto saved = savedPlayback(); saved && ids.contains(saved->trackID))
        m_defaults.remove(QLatin1String(MusicPlaybackPosition::kKey));
    changeQueue([&] { m_queue.forget(ids, m_current); });
}

void MusicPlayer::replaceTracks(const QHash<QString, Track> &tracks)
{
    if (m_current) {
        if (const auto found = tracks.constFind(m_current->id); found != tracks.constEnd()) {
            // Assigned directly because `setCurrent` compares ids and would stay silent when only
            // the details changed.
            m_current = *found;
            Q_EMIT currentChanged();
        }
    }
    // Entries keep their ids, so the lists compare equal: tell the views outright.
    if (m_queue.replaceTracks(tracks)) {
        Q_EMIT queueChanged();
        Q_EMIT upNextChanged();
        Q_EMIT upcomingChanged();
    }
}

void MusicPlayer::apply(const PlayQueue::Step &step)
{
    switch (step.kind) {
    case PlayQueue::Step::nothing:
        return;
    case PlayQueue::Step::start:
        start(step.track);
        return;
    case PlayQueue::Step::rewind:
        seek(0);
        return;
    case PlayQueue::Step::replay:
        seek(0);
        resume();
        return;
    case PlayQueue::Step::togglePlay:
        togglePlay();
        return;
    // The song stays loaded and rewound, so a later `togglePlay` finds `m_player` and resumes it.
    case PlayQueue::Step::stopAtEnd:
        setPlaying(false);
        seek(0);
        stopTicker();
        m_outputRate.restore();
        return;
    }
}

void MusicPlayer::songEnded()
{
    // `sender()` is the player that emitted, so a late signal from one already replaced does not
    // move the queue on.
    if (sender() != m_player.get())
        return;
    apply(changeQueue([&] { return m_queue.songEnded(); }));
}

void MusicPlayer::songOpened(bool ok)
{
    if (sender() != m_player.get())
        return;
    m_loading = false;
    if (!ok) {
        songFailed();
        return;
    }
    setDuration(m_player->duration());
    // Read again because the saved time may have been clamped now that the length is known.
    m_currentTime = m_player->currentTime();
    // A restored queue is installed only once its song has opened; `songFailed` discards it
    // instead.
    if (auto queue = std::exchange(m_queueWhenLoaded, std::nullopt))
        changeQueue([&] { m_queue.setQueue(queue->first, queue->second); });
    // A start requested while the file was opening was parked in `m_startWaiting`. If an earlier
    // start is still running, `finishStart` picks the parked one up.
    if (!m_startRunning && m_startWaiting) {
        const int waiting = *m_startWaiting;
        m_startWaiting.reset();
        runStart(waiting);
    }
}

// Nothing is left half-loaded: the song is dropped and the device goes back.
void MusicPlayer::songFailed()
{
    if (!m_current)
        return;
    // Copied because `setCurrent` clears `m_current` before the signal needs the track.
    const Track failed = *m_current;
    // A start still waiting or running now carries an old number and gives up when its turn comes.
    ++m_playbackStartGeneration;
    stopTicker();
    dropPlayer();
    m_queueWhenLoaded.reset();
    m_needsPlaybackPreparation = false;
    m_currentTime = 0;
    setDuration(0);
    setPlaying(false);
    setCurrent(std::nullopt);
    m_outputRate.restore();
    // Emitted last, so that listeners find the failed song fully cleared away.
    Q_EMIT loadFailed(failed);
}

// A start the audio player could not make (the file became unreadable since it opened, say)
// leaves the song loaded and paused where it was, and the device with its rate back.
void MusicPlayer::startRefused()
{
    if (sender() != m_player.get())
        return;
    pause();
}

void MusicPlayer::rememberPlayback()
{
    if (!m_current || !m_player)
        return;
    const QByteArray data = MusicPlaybackPosition{m_current->id, playbackTime()}.encoded();
    // A time that cannot be encoded leaves the previously saved position in place.
    if (!data.isEmpty())
        m_defaults.set(QLatin1String(MusicPlaybackPosition::kKey), data);
}

std::optional<MusicPlaybackPosition> MusicPlayer::savedPlayback() const
{
    const std::optional<QByteArray> data = m_defaults.dataValue(QLatin1String(MusicPlaybackPosition::kKey));
    return data ? MusicPlaybackPosition::decoded(*data) : std::nullopt;
}

void MusicPlayer::restorePlayback(const QList<Track> &tracks)
{
    // A song already loaded takes precedence over the saved one.
    if (m_current)
        return;
    const auto saved = savedPlayback();
    if (!saved)
        return;
    const auto found = std::find_if(tracks.begin(), tracks.end(), [&](const Track &t) { return t.id == saved->trackID; });
    if (found == tracks.end())
        return;
    cue(*found, saved->seconds);
    // Must follow `cue`, because `load` clears `m_queueWhenLoaded`. Without a file to open nothing
    // is loading, and the queue stays as it was.
    if (m_loading)
        m_queueWhenLoaded.emplace(tracks, int(found - tracks.begin()));
}

void MusicPlayer::start(const Track &track)
{
    // The loaded song restarts from 0 without opening its file again.
    if (m_current && m_current->id == track.id && m_player) {
        seek(0);
        resume();
        return;
    }
    // Passing `m_isPlaying` on keeps the playing state steady while one song replaces another,
    // instead of dropping it until the next file opens.
    load(track, 0, m_isPlaying);
    if (m_player)
        resume();
}

void MusicPlayer::cue(const Track &track, double seconds)
{
    load(track, seconds, false);
}

void MusicPlayer::load(const Track &track, double seconds, bool stayPlaying)
{
    ++m_playbackStartGeneration;
    stopTicker();
    dropPlayer();
    m_queueWhenLoaded.reset();
    m_currentTime = 0;
    setDuration(0);
    // A track without a file ends as a failed load does, but no player is ever made, which is why
    // `start` tests `m_player` before resuming.
    if (track.path.isEmpty()) {
        setPlaying(false);
        setCurrent(std::nullopt);
        m_outputRate.restore();
        Q_EMIT loadFailed(track);
        return;
    }
    setPlaying(stayPlaying);

    m_player = std::make_unique<AudioPlayer>(m_clock, m_outputs);
    if (m_opener)
        m_player->setOpener(m_opener);
    // Connected before `open`, so that no signal from opening is missed.
    connect(m_player.get(), &AudioPlayer::opened, this, &MusicPlayer::songOpened);
    connect(m_player.get(), &AudioPlayer::playFailed, this, &MusicPlayer::startRefused);
    connect(m_player.get(), &AudioPlayer::finished, this, &MusicPlayer::songEnded);
    m_player->setVolume(float(m_volume));
    m_player->open(track.path);
    m_loading = true;
    // The audio player clamps the time to the length once the file is open, so a restored song
    // starts where it was saved.
    m_player->seek(std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
    setCurrent(track);
    m_currentTime = m_player->currentTime();
    // Makes the first successful start of this load announce the song; resuming after a pause does
    // not announce it again.
    m_needsPlaybackPreparation = true;
}

void MusicPlayer::resume()
{
    if (!m_player)
        return;
    // Each request gets its own number, so a later one outdates it even while it waits for the
    // device.
    const int generation = ++m_playbackStartGeneration;
    // Starts never overlap, so each output-rate switch completes before the next begins.
    if (m_startRunning) {
        // Only the newest request is kept: if start 5 is running when 6 and 7 arrive, 7 replaces 6
        // and runs after 5 finishes.
        m_startWaiting = generation;
        return;
    }
    runStart(generation);
}

void MusicPlayer::runStart(int generation)
{
    // The output rate is prepared only for a song whose file opened.
    if (m_loading) {
        // Parked without marking a start as running; `songOpened` takes it from here.
        m_startWaiting = generation;
        return;
    }
    m_startRunning = true;
    m_runningGeneration = generation;
    // Outdated by a pause, stop or newer request while it waited, so the device is left untouched.
    if (generation != m_playbackStartGeneration || !m_player) {
        finishStart();
        return;
    }
    // The answer may come after the player or this object is gone; guarded pointers turn null
    // then, where plain ones would dangle.
    QPointer<AudioPlayer> captured = m_player.get();
    QPointer<MusicPlayer> self = this;
    const std::optional<AudioQuality> quality = m_current ? m_current->audioQuality : std::nullopt;
    m_outputRate.prepare(quality, [self, captured, generation](bool ready) {
        if (!self)
            return;
        MusicPlayer &p = *self;
        if (generation != p.m_playbackStartGeneration || !captured || captured != p.m_player.get()) {
            // A newer request owns the device now.
            p.m_outputRate.restore();
            p.finishStart();
            return;
        }
        // No `restore` is needed here: a false answer means a restoration was already requested
        // and has not been confirmed in time.
        if (!ready) {
            p.setPlaying(false);
            p.stopTicker();
            p.finishStart();
            return;
        }
        if (!p.m_player->play()) {
            // No sound came, so the rate switched for this song is given back.
            p.m_outputRate.restore();
            p.setPlaying(false);
            p.stopTicker();
            p.finishStart();
            return;
        }
        p.setHasPlayedInSession(true);
        if (p.m_needsPlaybackPreparation) {
            p.m_needsPlaybackPreparation = false;
            p.songPrepared();
        }
        p.setPlaying(true);
        p.startTicker();
        // Comes last because it may run the waiting start at once, and that one must not have its
        // state overwritten by this one.
        p.finishStart();
    });
}

// A start counts only while its number is the newest: if `resume` makes 8 and `pause` then makes
// 9, start 8 may still be running but is no longer pending.
bool MusicPlayer::startPending() const
{
    return (m_startWaiting && *m_startWaiting == m_playbackStartGeneration)
        || (m_startRunning && m_runningGeneration == m_playbackStartGeneration);
}

void MusicPlayer::songPrepared()
{
    // Copied so that a listener changing the current song cannot alter the track being announced.
    const Track loaded = *m_current;
    Q_EMIT lookupWanted(loaded, LookupPriority::userInitiated);
    Q_EMIT songStarted(loaded);
    const UpcomingTracks upcoming = m_queue.upcoming();
    // The loaded song, if it is listed again, uses up one of the three places but is not looked up
    // twice.
    for (qsizetype k = 0; k < upcoming.size() && k < kLookAhead; ++k) {
        if (upcoming.at(k).id != loaded.id)
            Q_EMIT lookupWanted(upcoming.at(k), LookupPriority::utility);
    }
}

void MusicPlayer::finishStart()
{
    m_startRunning = false;
    if (!m_startWaiting)
        return;
    const int waiting = *m_startWaiting;
    // Emptied before `runStart`, which may park the same request again if the file is still
    // opening.
    m_startWaiting.reset();
    runStart(waiting);
}

void MusicPlayer::pause()
{
    // Outdates a start that is still waiting for the output rate, so its late answer cannot begin
    // playing after the pause.
    ++m_playbackStartGeneration;
    m_startWaiting.reset();
    if (m_player) {
        m_player->pause();
        // Stored now because the ticker stops below and would not bring it up to date.
        m_currentTime = m_player->currentTime();
    }
    m_outputRate.restore();
    setPlaying(false);
    stopTicker();
}

void MusicPlayer::stop()
{
    ++m_playbackStartGeneration;
    dropPlayer();
    m_queueWhenLoaded.reset();
    stopTicker();
    m_currentTime = 0;
    setDuration(0);
    setHasPlayedInSession(false);
    m_needsPlaybackPreparation = false;
    setPlaying(false);
    setCurrent(std::nullopt);
    m_outputRate.restore();
}

void MusicPlayer::seek(double seconds)
{
    // The audio player clamps to the length, which a song still opening does not know yet.
    if (m_player)
        m_player->seek(std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
    // Read back from the player rather than taken from `seconds`, which may have been clamped;
    // without a player the time is 0.
    m_currentTime = m_player ? m_player->currentTime() : 0;
    bumpSeekRevision();
}

void MusicPlayer::quit()
{
    // Must come before `stop`, which clears the song and player that the saved position is read
    // from. Listeners to `quitting` also still find them.
    rememberPlayback();
    Q_EMIT quitting();
    stop();
}

void MusicPlayer::dropPlayer()
{
    m_loading = false;
    if (!m_player)
        return;
    // Silent at once; its open and decoding under way are dropped, nothing waits for them. It may
    // be the sender of the signal being handled, so it goes once that is over.
    m_player->disconnect(this);
    // Disconnected first, so that nothing emitted while stopping reaches this object.
    m_player->stop();
    // `m_player` is null from here on, so callbacks still holding the old player no longer match
    // it.
    m_player.release()->deleteLater();
}

void MusicPlayer::startTicker()
{
    // Starting again while already playing must not leave two timers running.
    m_ticker.cancel();
    m_ticker = m_clock.every(kTickMs, this, [this] {
        if (m_player)
            m_currentTime = m_player->currentTime();
    });
}

void MusicPlayer::stopTicker()
{
    m_ticker.cancel();
}

void MusicPlayer::setCurrent(const std::optional<Track> &track)
{
    const bool same = track.has_value() == m_current.has_value() && (!track || track->id == m_current->id);
    // Stored even when the id is the same, so fresh details are kept although no change is
    // signalled.
    m_current = track;
    if (!same)
        Q_EMIT currentChanged();
}

void MusicPlayer::setPlaying(bool playing)
{
    if (assignChanged(m_isPlaying, playing))
        Q_EMIT isPlayingChanged();
}

void MusicPlayer::setDuration(double duration)
{
    if (assignChanged(m_duration, duration))
        Q_EMIT durationChanged();
}

void MusicPlayer::setHasPlayedInSession(bool played)
{
    if (assignChanged(m_hasPlayedInSession, played))
        Q_EMIT hasPlayedInSessionChanged();
}

void MusicPlayer::bumpSeekRevision()
{
    // Raised by each seek, even one that lands on the same time, so a listener can tell a jump
    // from ordinary progress.
    ++m_seekRevision;
    Q_EMIT seekRevisionChanged();
}

QVariantMap MusicPlayer::currentMap() const
{
    if (!m_current)
        return {};
    // Only the current song carries its writers: the lyrics name them, the lists never do.
    QVariantMap map = trackMap(*m_current);
    map.insert(QStringLiteral("writers"), m_current->writers);
    return map;
}

QVariantList MusicPlayer::queueMaps() const
{
    return trackMaps(m_queue.queue());
}

QVariantList MusicPlayer::upNextMaps() const
{
    return trackMaps(m_queue.upNext());
}

QVariantList MusicPlayer::upcomingMaps() const
{
    return trackMaps(m_queue.upcoming());
}

#include "moc_MusicPlayer.cpp"
