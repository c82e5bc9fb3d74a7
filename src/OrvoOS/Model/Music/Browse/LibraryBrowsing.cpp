/*
 * Keeps what the Library pages share: the playlists, announced when they arrive, a weak pointer to
 * the browser last shown, and the song actions, built late because they need the playlists.
 */
#include "Model/Music/Browse/LibraryBrowsing.h"

#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Browse/LibrarySongActions.h"

LibraryBrowsing::LibraryBrowsing(const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_setup(setup)
{
}

void LibraryBrowsing::setPlaylists(Playlists *playlists)
{
    if (playlists == m_playlists)
        return;
    m_playlists = playlists;
    Q_EMIT readyChanged();
}

LibraryBrowser *LibraryBrowsing::shown() const
{
    return m_shown;
}

void LibraryBrowsing::setShown(LibraryBrowser *browser)
{
    m_shown = browser;
}

// Call it only once ready, as the playlists are dereferenced here. The first call binds its files
// and playlists; later calls return that same object whatever they pass.
LibrarySongActions &LibraryBrowsing::songActions(FileOperations &files)
{
    if (!m_songActions) {
        m_songActions = new LibrarySongActions(
            LibrarySongActions::Setup{m_setup.player, m_setup.library, *m_playlists, m_setup.disk, files}, this);
    }
    return *m_songActions;
}
