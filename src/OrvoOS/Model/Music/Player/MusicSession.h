#pragma once

#include <QObject>

class MusicPlayer;
class OutputSampleRate;
class PlayerLibrary;
struct MusicPlayerRef;

// The moments the system's views bring the player to life and let it go: the root view's first
// appearance, Music's window being shown, and the program's end. Main thread only.
class MusicSession : public QObject
{
    Q_OBJECT

public:
    // All outlive the session.
    MusicSession(MusicPlayer &player, PlayerLibrary &library, MusicPlayerRef &ref, OutputSampleRate &outputRate,
                 QObject *parent = nullptr);

    // The root view's first appearance: when a position was saved, registers the player, restores
    // from the library (empty so far, so the rescan's end does it) and rescans.
    Q_INVOKABLE void restoreAtStart();
    // Music's window is on screen: registers the player, restores and rescans.
    Q_INVOKABLE void appShown();
    // The last moment before the program ends: the position is saved and the output's rate set
    // back, before the defaults are written for the last time.
    void willTerminate();

private:
    void registerAndRescan();

    MusicPlayer &m_player;
    PlayerLibrary &m_library;
    MusicPlayerRef &m_ref;
    OutputSampleRate &m_outputRate;
};
