#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>
#include <QString>

class LibraryCollator;

// One album of the library as grouped from its songs; nothing of it is stored.
struct Album
{
    // The folded base title, U+001F, the folded album artist: unique within one grouping.
    QString id;
    // The spelling most of its songs carry (the shorter of equally common ones), or the stored
    // "Unknown Album".
    QString name;
    // As its first song in library order spells it: album artist, else artist.
    QString artist;
    // In album track order; never empty.
    QList<Track> tracks;

    // The first song with a picture of its own, else the first song.
    const Track &cover() const;
    // Groups songs given in library order into albums in album order.
    static QList<Album> group(const QList<Track> &tracks, const LibraryCollator &collator);
};

struct Artist
{
    // The first spelling met in library order; the artist's identity.
    QString name;
    // Every song whose album artist (else artist) folds to the same key, in library order.
    QList<Track> tracks;

    // The first song with a picture of its own, else the first song; none without songs.
    const Track *cover() const;
    // Groups songs given in library order into artists in artist order.
    static QList<Artist> group(const QList<Track> &tracks, const LibraryCollator &collator);
};

// The library as the browser shows it: its albums and artists, and its songs in title order.
struct LibraryGrouping
{
    QList<Album> albums;
    QList<Artist> artists;
    QList<Track> byTitle;

    static LibraryGrouping of(const QList<Track> &tracks, const LibraryCollator &collator);
};

// The stored name of songs without an album title.
inline constexpr char16_t kUnknownAlbum[] = u"Unknown Album";

// The album artist a song is grouped under: its album artist when it has one, else its artist.
QString groupingArtist(const Track &track);
