#pragma once

#include "Model/Music/Background/BackgroundMusicSource.h"
#include "Model/Music/Player/PlayerLevels.h"

// The album background's loudness from the player's levels: zeros while the song is paused.
class PlayerLevelsSource final : public BackgroundMusicSource
{
    Q_OBJECT

public:
    // The levels outlive the source.
    explicit PlayerLevelsSource(PlayerLevels &levels, QObject *parent = nullptr)
        : BackgroundMusicSource(parent), m_levels(levels)
    {
    }

    MusicNow musicNow() override { return m_levels.musicNow(); }

private:
    PlayerLevels &m_levels;
};
