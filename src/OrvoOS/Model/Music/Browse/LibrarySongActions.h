#pragma once

#include "Core/WorkScheduler/RunningWork.h"
#include "Model/Music/Browse/SongActions.h"

#include <QObject>

class FileOperations;
class MusicLibraryDisk;
class MusicPlayer;
class PlayerLibrary;
class Playlists;

// The song lists' actions on the real player, playlists, library on the disk and Trash.
class LibrarySongActions : public QObject, public SongActions
{
    Q_OBJECT

public:
    struct Setup
    {
        MusicPlayer &player;
        PlayerLibrary &library;
        Playlists &playlists;
        MusicLibraryDisk &disk;
        FileOperations &files;
    };

    explicit LibrarySongActions(const Setup &setup, QObject *parent = nullptr);

    void play(const Track &track, const QList<Track> &list) override;
    void playNext(const QList<Track> &tracks) override;
    void playLater(const QList<Track> &tracks) override;
    void findArtworkAndLyrics(const QSet<QString> &ids) override;
    // The exclusions and the cache cleaning block on the disk and run on a worker; the rescan
    // waits for them and for the move to the Trash, so it no longer finds the removed songs.
    void remove(const SongRemovalPlan &plan) override;

Q_SIGNALS:
    // The removal's disk work is done and the rescan asked for.
    void removed();

private:
    void forgetOnDisk(const SongRemovalPlan &plan);

    Setup m_setup;
    // Last, so that its workers end before what they read goes.
    RunningWork m_work;
};
