#pragma once

#include <QString>

// Plays the alert sounds for the Ringtone pane's previews. Contract: play starts the bundle's sound
// file from its start at volume (0…1) and lets it run at most maxSeconds; stop ends it at once. A
// missing file or no audio device plays nothing and reports nothing. Main thread only.
class AlertPlayer
{
public:
    virtual ~AlertPlayer() = default;
    virtual void play(const QString &file, double volume, double maxSeconds) = 0;
    virtual void stop(const QString &file) = 0;
};
