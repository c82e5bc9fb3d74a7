#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ArtistPhotos;
class Clock;
class FavouriteArtists;
class FileOperations;
class LibraryBrowser;
class LibrarySongActions;
class MusicLibraryDisk;
class MusicPlayer;
class Playlists;
class PlayerLibrary;
class UserDefaults;

// What the music area lends each Library page it shows: the player and its library, the disk,
// the defaults, the clock, the favourite artists, the artists' pictures and, once read from disk,
// the playlists.
class LibraryBrowsing : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The music area makes it")

    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    struct Setup
    {
        MusicPlayer &player;
        PlayerLibrary &library;
        MusicLibraryDisk &disk;
        UserDefaults &defaults;
        Clock &clock;
        FavouriteArtists &favourites;
        ArtistPhotos &photos;
        // The private disk's Music folder, whose songs a removal moves to that disk's Trash.
        QString ownMusic;
    };

    explicit LibraryBrowsing(const Setup &setup, QObject *parent = nullptr);

    const Setup &setup() const { return m_setup; }
    // Null until the playlists' file was read.
    Playlists *playlists() const { return m_playlists; }
    void setPlaylists(Playlists *playlists);
    bool ready() const { return m_playlists != nullptr; }
    // The browser of the Library page last shown, while it lives: the Edit commands' Select All
    // and Move to Trash act on its song list.
    LibraryBrowser *shown() const;
    void setShown(LibraryBrowser *browser);
    // The song lists' actions, shared by every Library page so that a removal confirmed after its
    // page went still runs to its end. Made on first use; needs the playlists.
    LibrarySongActions &songActions(FileOperations &files);

Q_SIGNALS:
    void readyChanged();

private:
    Setup m_setup;
    Playlists *m_playlists = nullptr;
    QPointer<LibraryBrowser> m_shown;
    LibrarySongActions *m_songActions = nullptr;
};
