#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What a confirmed removal does with the files: songs inside the private disk's Music folder go
// to that disk's Trash (where Put Back restores them); every other song file stays where it is and
// is only excluded from the library.
struct SongRemovalPlan
{
    QSet<QString> ids;
    QStringList trashed;
    QStringList excluded;

    // Songs without a file are forgotten by id only. ownMusic: the private Music folder's path.
    static SongRemovalPlan make(const QList<Track> &songs, const QString &ownMusic);
    // The dialog's message, saying what happens to this set.
    QString message() const;
};

// What the song lists ask of the player and the library; the music area gives the real one.
class SongActions
{
public:
    virtual ~SongActions() = default;

    // Plays the song with the list as the play order.
    virtual void play(const Track &track, const QList<Track> &list) = 0;
    virtual void playNext(const QList<Track> &tracks) = 0;
    virtual void playLater(const QList<Track> &tracks) = 0;
    // Starts the online lookup of these songs over, details included.
    virtual void findArtworkAndLyrics(const QSet<QString> &ids) = 0;
    // The confirmed removal: stops the song when it is one of them, forgets them in the player,
    // the playlists and the caches, trashes or excludes their files, then rescans.
    virtual void remove(const SongRemovalPlan &plan) = 0;
};
