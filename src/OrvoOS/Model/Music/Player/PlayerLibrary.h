#pragma once

#include "Model/Music/Library/Info/MusicLookups.h"
#include "Model/Music/Library/LibraryIndex.h"
#include "Model/Music/Library/Track.h"
#include "Model/Music/Player/BackgroundTasks.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <optional>

class MusicLibraryReader;
class MusicPlayer;
struct LibraryScan;
struct MusicPlayerRef;

// The player's library and the work that keeps it current: rescans, re-reading one song after a
// lookup changed what is stored about it, and the three kinds of lookup (a batch over chosen
// songs, an urgent one per song being started, and songwriter details one at a time). Results
// come back on the main thread and are dropped when a newer scan, a cancel or the player's quit
// came first. Main thread only.
class PlayerLibrary : public QObject
{
    Q_OBJECT
    // Grows by one per completed scan that changed the library (the first scan always counts) and
    // per re-read song (a lookup may have written lyrics the song's record does not hold); views
    // of the library follow it, so a rescan that finds the songs as they are shown makes no view
    // build its rows again.
    Q_PROPERTY(int libraryRevision READ libraryRevision NOTIFY libraryRevisionChanged)
    // The ids whose lookup is in progress.
    Q_PROPERTY(QStringList lookingUp READ lookingUpList NOTIFY lookingUpChanged)

public:
    // Everything given outlives this object.
    PlayerLibrary(MusicPlayer &player, MusicPlayerRef &ref, MusicLibraryReader &reader, MusicLookups &lookups,
                  QObject *parent = nullptr);
    ~PlayerLibrary() override;

    // The list the details lookup reads: the library as of the last scan or re-read.
    const QList<Track> &libraryForLookup() const { return m_libraryForLookup; }
    // The library's songs as Search matches them, in library order, as of the last scan or re-read.
    const QList<SearchTrack> &searchIndex() const { return m_index.search; }
    int libraryRevision() const { return m_libraryRevision; }
    const QSet<QString> &lookingUp() const { return m_lookingUp; }

    // Rescans in the background, cancelling a running scan; nothing unless the registered player
    // is this library's.
    Q_INVOKABLE void rescanLibrary();
    // Reads the song with that id again and puts the new track everywhere; a song that can't be
    // read keeps its old track.
    void refresh(const QString &id);
    // The batch lookup of those songs that still need it; asked while one runs, the ids join one
    // follow-up batch.
    void lookUpMissingInfo(const QSet<QString> &ids);
    // The urgent lookup of one song, at most one per song at a time.
    void lookUpFirst(const Track &track, LookupPriority priority);
    // Queues the songwriter lookup of a song, once per song until lookUpAgain() forgets it.
    void wantDetails(const Track &track);
    // The look-up-again action: these songs may be asked for details again.
    void lookUpAgain(const QSet<QString> &ids);

Q_SIGNALS:
    void libraryRevisionChanged();
    // A song's cover was read again from its file: what was drawn from it is stale.
    void artworkChanged(const QString &artwork);
    void lookingUpChanged();
    // A completed scan's folders to watch.
    void watchListFound(const QStringList &folders);
    // The player quit while registered: nothing is to be watched any more.
    void unregistered();

private:
    void finishScan(const LibraryScan &scan);
    void finishRefresh(const Track &read);
    void recordLookupResult(const QString &id, bool found);
    void finishMissingInfo(bool needsRescan);
    void finishFirstLookup(const QString &id, bool found);
    void runDetails();
    void playerQuitting();
    void setLookingUp(const QSet<QString> &ids);
    void bumpRevision();
    QStringList lookingUpList() const;

    MusicPlayer &m_player;
    MusicPlayerRef &m_ref;
    MusicLibraryReader &m_reader;
    MusicLookups &m_lookups;
    BackgroundTasks m_tasks;

    QList<Track> m_libraryForLookup;
    LibraryIndex m_index;
    int m_libraryRevision = 0;
    bool m_scanned = false;
    CancelFlag m_scan;
    bool m_pruned = false;

    std::optional<BackgroundTasks::Task> m_lookup;
    QSet<QString> m_lookingUp;
    QSet<QString> m_lookingUpNow;
    bool m_lookupAgainAfter = false;
    QSet<QString> m_pendingIDs;

    QList<Track> m_detailQueue;
    QSet<QString> m_detailAsked;
    bool m_detailRunning = false;
};
