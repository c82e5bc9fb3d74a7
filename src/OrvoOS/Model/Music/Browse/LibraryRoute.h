#pragma once

#include <QString>
#include <QUuid>

class PageRequests;

// A page of the library browser. The open one lives in the system's page requests, so it outlives
// the Library page; the way back is the browser's own.
struct LibraryRoute
{
    enum class Kind { root, album, artist, artistSongs, playlist };

    Kind kind = Kind::root;
    // The album's id, or the artist's name.
    QString name;
    QUuid playlist;

    bool operator==(const LibraryRoute &) const = default;

    static LibraryRoute album(const QString &id) { return {Kind::album, id, {}}; }
    static LibraryRoute artist(const QString &name) { return {Kind::artist, name, {}}; }
    static LibraryRoute artistSongs(const QString &name) { return {Kind::artistSongs, name, {}}; }
    static LibraryRoute playlistPage(const QUuid &id) { return {Kind::playlist, {}, id}; }

    // The route the four open-page fields describe: playlist, else album, else artist.
    static LibraryRoute current(const PageRequests &pages);
    // Clears the four fields, then sets those of this route.
    void show(PageRequests &pages) const;
};
