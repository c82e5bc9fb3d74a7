/*
 * Ties the start, the window's display and the program's end to the player. The first two share
 * one path that publishes the player, restores its position from the library and then starts a
 * rescan.
 */
#include "Model/Music/Player/MusicSession.h"

#include "Model/Music/Playback/OutputSampleRate.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/MusicPlayerRef.h"
#include "Model/Music/Player/PlayerLibrary.h"

MusicSession::MusicSession(MusicPlayer &player, PlayerLibrary &library, MusicPlayerRef &ref,
                           OutputSampleRate &outputRate, QObject *parent)
    : QObject(parent), m_player(player), m_library(library), m_ref(ref), m_outputRate(outputRate)
{
}

void MusicSession::restoreAtStart()
{
    // Without a saved position the start neither sets the reference nor rescans; appShown() does
    // both later.
    if (m_player.savedPlayback())
        registerAndRescan();
}

void MusicSession::appShown()
{
    registerAndRescan();
}

void MusicSession::registerAndRescan()
{
    m_ref.shared = &m_player;
    m_player.restorePlayback(m_player.library());
    m_library.rescanLibrary();
}

void MusicSession::willTerminate()
{
    m_player.rememberPlayback();
    m_outputRate.restore();
}

#include "moc_MusicSession.cpp"
