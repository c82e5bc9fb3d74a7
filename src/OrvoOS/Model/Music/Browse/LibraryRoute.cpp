/*
 * Converts between a route and the separate fields of the page requests, where the reading order
 * decides which page wins if several are set.
 */
#include "Model/Music/Browse/LibraryRoute.h"

#include "Model/SystemState/PageRequests.h"

LibraryRoute LibraryRoute::current(const PageRequests &pages)
{
    if (const auto playlist = pages.musicOpenPlaylist())
        return playlistPage(*playlist);
    if (const auto album = pages.musicOpenAlbum())
        return LibraryRoute::album(*album);
    // The all-songs flag is read only while an artist is open.
    if (const auto artist = pages.musicOpenArtist())
        return pages.musicArtistAllSongs() ? artistSongs(*artist) : LibraryRoute::artist(*artist);
    return {};
}

void LibraryRoute::show(PageRequests &pages) const
{
    // Clearing comes first because current() prefers a playlist, then an album: one left set would
    // hide the page asked for. The root needs nothing more.
    pages.setMusicOpenPlaylist(std::nullopt);
    pages.setMusicOpenAlbum(std::nullopt);
    pages.setMusicOpenArtist(std::nullopt);
    pages.setMusicArtistAllSongs(false);
    switch (kind) {
    case Kind::root:
        break;
    case Kind::album:
        pages.setMusicOpenAlbum(name);
        break;
    case Kind::artist:
        pages.setMusicOpenArtist(name);
        break;
    case Kind::artistSongs:
        pages.setMusicOpenArtist(name);
        pages.setMusicArtistAllSongs(true);
        break;
    case Kind::playlist:
        pages.setMusicOpenPlaylist(playlist);
        break;
    }
}
