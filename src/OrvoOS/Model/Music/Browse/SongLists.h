#pragma once

#include "Model/Menus/MenuItem.h"
#include "Model/Music/Browse/SongSelection.h"
#include "Model/Music/Library/Track.h"

#include <QList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class ConfirmCenter;
class Playlists;
class SongActions;

// One song list on screen: its songs in display order, and for a playlist's page the playlist and
// the stored position each row shows (entries whose song left the library have no row).
struct SongList
{
    QList<Track> tracks;
    std::optional<QUuid> playlist;
    QList<qsizetype> storedPositions;

    // A playlist's rows: its stored songs that the library holds, in stored order.
    static SongList ofPlaylist(const QUuid &id, const QStringList &stored, const QList<Track> &library);
};

// The decisions of the library's song lists over one shared selection: clicks, the song menu, the
// removal with its confirmation, and the keyboard shortcuts. Main thread only.
class SongLists
{
public:
    using Library = std::function<const QList<Track> &()>;

    struct Setup
    {
        Playlists &playlists;
        SongActions &actions;
        ConfirmCenter &confirm;
        Library library;
        // The private disk's Music folder.
        QString ownMusic;
    };

    explicit SongLists(const Setup &setup);
    Q_DISABLE_COPY_MOVE(SongLists)

    const SongSelection &selection() const { return m_selection; }
    void setSelection(const SongSelection &selection);
    // Called after every change of the selection.
    std::function<void()> selectionChanged;

    void click(const Track &track, const QList<Track> &list, bool shift, bool command);
    void doubleClick(const Track &track, const SongList &list);
    // The song menu of a row: built from the selection of the moment, then the row is selected
    // when it wasn't.
    QList<MenuItem> menu(qsizetype row, const SongList &list);
    // Asks to remove the songs from the library; nothing when none of them has a file.
    void remove(const QList<Track> &songs);
    void removeSelection();
    // Control-A: every song of the list on screen.
    void selectAll(const QList<Track> &list);
    void prune(const QList<Track> &library);
    void clear();

private:
    void removeFromPlaylist(qsizetype row, const SongList &list, const QList<Track> &targets);
    void change(const std::function<void(SongSelection &)> &edit);

    Setup m_setup;
    SongSelection m_selection;
    // A confirmed removal may come after the lists went: it then leaves their selection alone.
    std::shared_ptr<SongLists *> m_self = std::make_shared<SongLists *>(this);
};
