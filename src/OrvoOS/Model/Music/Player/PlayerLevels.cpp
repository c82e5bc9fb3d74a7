/*
 * Supplies the visuals with loudness values for the playing song. Each started song is analysed on
 * a single low-priority thread, and the result is cached by track id. Until features are there, or
 * when a song yields none, musicNow() falls back on a pulse that beat() derives from the live
 * output power. That fallback keeps state between reads, so calling it advances it.
 */
#include "Model/Music/Player/PlayerLevels.h"

#include "Core/Clock/Clock.h"
#include "Core/WorkScheduler/IdleThreads.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Music/Playback/AudioAnalysis.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Platform/Audio/AudioPlayer.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace {
// The analysis cache is emptied when a song is to be added while it holds more than this.
constexpr qsizetype kAnalysedLimit = 12;
} // namespace

PlayerLevels::PlayerLevels(MusicPlayer &player, Clock &clock, QObject *parent)
    : QObject(parent), m_player(player), m_clock(clock), m_analyser(&AudioAnalysis::analyse),
      m_pool(std::make_unique<QThreadPool>())
{
    m_pool->setMaxThreadCount(1);
    endIdleThreadsSoon(*m_pool);
    m_pool->setThreadPriority(QThread::LowestPriority);
    connect(&player, &MusicPlayer::songStarted, this, &PlayerLevels::analyse);
    connect(&player, &MusicPlayer::quitting, this, [this] { m_tasks.cancelAll(); });
}

PlayerLevels::~PlayerLevels()
{
    // Cancelling first lets a running analysis give up early, so the wait need not last for a
    // whole song.
    m_tasks.cancelAll();
    m_pool->waitForDone();
}

void PlayerLevels::analyse(const Track &track)
{
    // The songs skipped past are not heard: their analyses give up, and those still queued never
    // start, so the one thread goes to this song.
    m_tasks.cancelAll();
    if (const auto cached = m_analysed.constFind(track.id); cached != m_analysed.constEnd()) {
        m_features = *cached;
        return;
    }
    // Clears the previous song's features, so the live pulse stands in until this analysis ends.
    m_features.reset();
    if (track.path.isEmpty())
        return;
    const BackgroundTasks::Task task = m_tasks.start();
    // The job works on its own copies of the analyser, path and cancel flag, so it reads no
    // members from the worker thread.
    whenDone(QtConcurrent::run(m_pool.get(), [analyser = m_analyser, path = track.path, cancelled = task.cancelled] {
        return cancelled->load() ? std::nullopt : analyser(path, *cancelled);
    }), this, [this, task, id = track.id](const std::optional<AudioFeatures> &features) {
        finishAnalysis(features, id, task);
    });
}

void PlayerLevels::finishAnalysis(const std::optional<AudioFeatures> &features, const QString &id,
                                  const BackgroundTasks::Task &task)
{
    // finish() stands first so that it also runs for a result without features.
    if (!m_tasks.finish(task) || !features)
        return;
    // Checked before the insert, so the cache can reach 13 songs; the next new one empties it and
    // is then its only entry.
    if (m_analysed.size() > kAnalysedLimit)
        m_analysed.clear();
    m_analysed.insert(id, *features);
    // The result is cached either way, but shown only while its song is still the current one.
    if (m_player.currentTrackId() == id)
        m_features = features;
}

MusicNow PlayerLevels::musicNow()
{
    if (!m_player.isPlaying())
        return {};
    if (m_features)
        return m_features->at(m_player.playbackTime());
    const double b = beat();
    return {0.6 * b, 0.5, 0.3, b};
}

QVariantMap PlayerLevels::loudness()
{
    // Read once, so the four values belong to the same moment and the fallback pulse advances a
    // single step.
    const MusicNow now = musicNow();
    return {{QStringLiteral("bass"), now.bass},
            {QStringLiteral("energy"), now.energy},
            {QStringLiteral("high"), now.high},
            {QStringLiteral("kick"), now.kick}};
}

double PlayerLevels::beat()
{
    const AudioPlayer *audio = m_player.audioPlayer();
    if (!audio || !audio->isPlaying()) {
        // Without running audio the pulse fades by a tenth per read, whatever time has passed.
        m_pulse *= 0.9;
        return m_pulse;
    }
    const qint64 now = m_clock.uptimeMs();
    // The first read has no predecessor; its huge interval is cut to 0.1 s below, as is one after
    // a long pause.
    const double dt = m_lastBeatRead ? double(now - *m_lastBeatRead) / 1000.0 : 1e9;
    m_lastBeatRead = now;
    const int last = std::max(0, audio->channelCount() - 1);
    const double power = std::max(audio->averagePower(0), audio->averagePower(last));
    // Turns decibels into amplitude: 0 gives 1, -20 gives 0.1.
    const double level = std::pow(10.0, power / 20.0);
    const double d = std::min(dt, 0.1);
    // The fast level closes in on the signal 15 times as quickly as the slow one. At 0.1 s it
    // takes the new level outright, while the slow one covers a fifth of the gap.
    m_fastLevel += std::min(30 * d, 1.0) * (level - m_fastLevel);
    m_slowLevel += std::min(2 * d, 1.0) * (level - m_slowLevel);
    // A beat is the fast level rising more than 8 % above the slow one. Fast 0.3 and slow 0.25
    // give 0.03 / 0.25 * 2.2, about 0.26. The floor of 0.05 avoids dividing by nearly zero in
    // silence.
    const double onset = std::min(2.2 * std::max((m_fastLevel - 1.08 * m_slowLevel) / std::max(m_slowLevel, 0.05), 0.0), 1.0);
    m_pulse = std::max(std::exp(-7 * d) * m_pulse, onset);
    return m_pulse;
}

#include "moc_PlayerLevels.cpp"
