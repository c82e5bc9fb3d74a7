#include "Model/Music/Browse/LibraryBrowsing.h"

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
