#pragma once

#include "Apps/Music/Library/LibraryRows.h"
#include "Core/Qml/EngineServices.h"
#include "Model/Menus/MenuItem.h"
#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Browse/LibraryBrowsing.h"
#include "Model/Music/Browse/SongLists.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class ConfirmCenter;
class FileOperations;
class LibrarySongActions;
class Localization;
class SystemState;

// One Library page on screen: its own browser (way back, selection) over the area's library, and
// the rows and headers its views draw. Made by the page, so the way back starts empty each time
// the Library page is shown. Main thread only.
class LibraryPageModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(LibraryBrowsing *browsing READ browsing WRITE setBrowsing NOTIFY browsingChanged)
    Q_PROPERTY(LibraryBrowser *browser READ browser NOTIFY readyChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    // The song list of the page shown; numbered on album and playlist pages.
    Q_PROPERTY(LibraryRows *songs READ songRows CONSTANT)
    Q_PROPERTY(bool numbered READ numbered NOTIFY pageDataChanged)
    Q_PROPERTY(LibraryRows *albums READ albumRows CONSTANT)
    Q_PROPERTY(LibraryRows *artistAlbums READ artistAlbumRows CONSTANT)
    Q_PROPERTY(LibraryRows *artists READ artistRows CONSTANT)
    Q_PROPERTY(LibraryRows *playlists READ playlistRows CONSTANT)
    // The headers of the album, artist and playlist pages; empty on other pages.
    Q_PROPERTY(QVariantMap album READ album NOTIFY pageDataChanged)
    Q_PROPERTY(QVariantMap artist READ artist NOTIFY pageDataChanged)
    Q_PROPERTY(QVariantMap playlist READ playlist NOTIFY pageDataChanged)
    // The artist page's banner picture: the wide image, else the square photo; empty while there
    // is none. Reading it may start their fetches.
    Q_PROPERTY(QString artistPhoto READ artistPhoto NOTIFY artistPhotoChanged)

public:
    explicit LibraryPageModel(QObject *parent = nullptr);
    ~LibraryPageModel() override;

    LibraryBrowsing *browsing() const { return m_browsing; }
    void setBrowsing(LibraryBrowsing *browsing);
    LibraryBrowser *browser() const { return m_browser.get(); }
    bool ready() const { return m_browser != nullptr; }
    LibraryRows *songRows() const { return m_songRows; }
    LibraryRows *albumRows() const { return m_albumRows; }
    LibraryRows *artistAlbumRows() const { return m_artistAlbumRows; }
    LibraryRows *artistRows() const { return m_artistRows; }
    LibraryRows *playlistRows() const { return m_playlistRows; }
    bool numbered() const;
    QVariantMap album() const;
    QVariantMap artist() const;
    QVariantMap playlist() const;
    QString artistPhoto() const;

    // The song list's clicks, menu and keys; rows count from 0 in the list shown.
    Q_INVOKABLE void click(int row, bool shift, bool command);
    Q_INVOKABLE void doubleClick(int row);
    Q_INVOKABLE MenuItems songMenu(int row);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void removeSelection();

    // The headers' buttons. Shuffle turns the player's shuffle on and starts a random song; Play
    // turns it off and starts the first.
    Q_INVOKABLE void playAlbum(bool shuffle);
    Q_INVOKABLE void playArtist(bool shuffle);
    // A song of the artist page, played within all the artist's songs.
    Q_INVOKABLE void playArtistSong(int index);
    Q_INVOKABLE void toggleFavouriteArtist();
    Q_INVOKABLE void playPlaylist(bool shuffle);
    // An empty name keeps the stored one.
    Q_INVOKABLE void renamePlaylist(const QString &name);
    // Asks first; the page goes back once the playlist is gone.
    Q_INVOKABLE void deletePlaylist();
    // A sliding navigation waits, after navigationHeld(), until the view has kept a picture of the
    // page that leaves and calls this.
    Q_INVOKABLE void proceedNavigation();

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void browsingChanged();
    void readyChanged();
    void pageDataChanged();
    void artistPhotoChanged();
    void navigationHeld();

private:
    void start();
    void refresh();
    void play(const QList<Track> &tracks, bool shuffle);

    QPointer<LibraryBrowsing> m_browsing;
    EngineService<SystemState> m_system;
    EngineService<ConfirmCenter> m_confirm;
    EngineService<FileOperations> m_files;
    mutable EngineService<Localization> m_localization;
    bool m_complete = false;
    LibrarySongActions *m_actions = nullptr;
    std::unique_ptr<LibraryBrowser> m_browser;
    SongList m_list;
    QList<std::function<void()>> m_heldNavigation;
    LibraryRows *m_songRows;
    LibraryRows *m_albumRows;
    LibraryRows *m_artistAlbumRows;
    LibraryRows *m_artistRows;
    LibraryRows *m_playlistRows;
};
