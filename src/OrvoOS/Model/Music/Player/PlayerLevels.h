#pragma once

#include "Model/Music/Library/Track.h"
#include "Model/Music/Playback/AudioFeatures.h"
#include "Model/Music/Player/BackgroundTasks.h"

#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class MusicPlayer;
class QThreadPool;

// The loudness the visuals follow while the player plays: each song's offline analysis, made
// once a song first starts and kept for the last few songs, and the level meter's pulse. The
// analysis runs on a pool of its own at the lowest thread priority, so it never competes with
// what the user waits for. Main thread only.
class PlayerLevels : public QObject
{
    Q_OBJECT

public:
    // How a song file is analysed, on the analysis thread: AudioAnalysis::analyse, or a stand-in
    // in tests. It gives up with nothing once the flag is set.
    using Analyser = std::function<std::optional<AudioFeatures>(const QString &path, const std::atomic<bool> &cancelled)>;

    PlayerLevels(MusicPlayer &player, Clock &clock, QObject *parent = nullptr);
    ~PlayerLevels() override;

    void setAnalyser(Analyser analyser) { m_analyser = std::move(analyser); }

    // The loudness at the playback time: zeros while paused, from the analysis when it is ready,
    // else from the meter.
    MusicNow musicNow();
    // The same for QML: {bass, energy, high, kick}.
    Q_INVOKABLE QVariantMap loudness();
    // The level meter's pulse, 0…1.
    double beat();

    // The analysis of the loaded song, once ready.
    const std::optional<AudioFeatures> &features() const { return m_features; }
    // Stores an analysis result made for the song with that id by that task.
    void finishAnalysis(const std::optional<AudioFeatures> &features, const QString &id,
                        const BackgroundTasks::Task &task);

private:
    void analyse(const Track &track);

    MusicPlayer &m_player;
    Clock &m_clock;
    Analyser m_analyser;
    std::unique_ptr<QThreadPool> m_pool;
    BackgroundTasks m_tasks;
    std::optional<AudioFeatures> m_features;
    QHash<QString, AudioFeatures> m_analysed;

    double m_fastLevel = 0;
    double m_slowLevel = 0;
    double m_pulse = 0;
    // Uptime of the last meter reading; the distant past before the first.
    std::optional<qint64> m_lastBeatRead;
};
