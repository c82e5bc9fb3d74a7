#pragma once

#include "Platform/Audio/AudioOutput.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class AudioPlayer;
class Clock;

// The system's short interface sounds (Trash, charging, alerts), played from the bundle's "Audio"
// folder over whatever else plays. One player per sound, made on first use and kept.
class SoundFX : public QObject
{
    Q_OBJECT

public:
    // Players take their outputs from the factory, or the default device without one; cut-offs
    // and fades run on the clock.
    explicit SoundFX(Clock &clock, AudioOutput::Factory outputs = {}, QObject *parent = nullptr);

    // Plays the sound from its start at volume (0…1), once its file is open (on a worker). With
    // maxDuration (seconds) a still-playing sound fades to silence over 0.8 s once that time has
    // passed, then stops. Nothing plays when ORVO_MUTE is set (any value) or the file is missing or
    // cannot be decoded; no error is raised.
    void play(const QString &fileName, double volume, std::optional<double> maxDuration = std::nullopt);
    // Stops the sound at once when it has a player.
    void stop(const QString &fileName);

    // The player kept for a sound, or null (also once its file turned out undecodable).
    AudioPlayer *player(const QString &fileName) const { return m_players.value(fileName); }

private:
    // Fades the sound out after afterMs when it still plays then, and stops it.
    void cutOff(AudioPlayer *player, qint64 afterMs);

    Clock &m_clock;
    AudioOutput::Factory m_outputs;
    QHash<QString, AudioPlayer *> m_players;
};
