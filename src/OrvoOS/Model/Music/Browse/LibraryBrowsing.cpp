#include "Model/Music/Browse/LibraryBrowsing.h"

#include "Model/Music/Browse/LibraryBrowser.h"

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
