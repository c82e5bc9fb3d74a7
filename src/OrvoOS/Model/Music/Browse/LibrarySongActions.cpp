/*
 * Passes play requests to the player and carries out the lookups and removals that touch the disk.
 * Disk work runs on the global thread pool, and the library is told to look or scan again only
 * once that work is done. A removal goes through the player and the playlists, then the Trash,
 * then the records on disk, and ends with a rescan.
 */
#include "Model/Music/Browse/LibrarySongActions.h"

#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/FileOperations.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/MusicLibraryDisk.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Music/Library/Sources/MusicSources.h"
#include "Model/Music/Player/MusicPlayer.h"
#include "Model/Music/Player/PlayerLibrary.h"

#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>

LibrarySongActions::LibrarySongActions(const Setup &setup, QObject *parent)
    : QObject(parent)
    , m_setup(setup)
{
}

void LibrarySongActions::play(const Track &track, const QList<Track> &list)
{
    m_setup.player.play(track, list);
}

void LibrarySongActions::playNext(const QList<Track> &tracks)
{
    m_setup.player.playNext(tracks);
}

void LibrarySongActions::playLater(const QList<Track> &tracks)
{
    m_setup.player.playLater(tracks);
}

void LibrarySongActions::findArtworkAndLyrics(const QSet<QString> &ids)
{
    // The worker gets the disk and a copy of the ids, not this object. Its reset ends before the
    // library is asked to look again.
    whenDone(m_work.track(QtConcurrent::run(QThreadPool::globalInstance(), [disk = &m_setup.disk, ids] {
        disk->info().reset(QStringList(ids.cbegin(), ids.cend()));
    })), this, [this, ids] {
        m_setup.library.lookUpAgain(ids);
        m_setup.library.lookUpMissingInfo(ids);
    });
}

void LibrarySongActions::remove(const SongRemovalPlan &plan)
{
    if (const auto &current = m_setup.player.current(); current && plan.ids.contains(current->id))
        m_setup.player.stop();
    m_setup.player.forget(plan.ids);
    m_setup.playlists.forget(plan.ids);
    // With nothing to trash there is no end of file operations to wait for.
    if (plan.trashed.isEmpty()) {
        forgetOnDisk(plan);
        return;
    }
    QList<QUrl> urls;
    for (const QString &path : plan.trashed)
        urls.append(QUrl::fromLocalFile(path));
    m_setup.files.trash(urls);
    // The operations run in the order asked: once they are all done, the files are in the Trash.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(&m_setup.files, &FileOperations::operationsFinished, this, [this, plan, once] {
        // Left connected, each later end of operations would forget this plan again. The shared
        // pointer lets the lambda reach the handle, which connect returns only after the lambda is
        // made.
        disconnect(*once);
        forgetOnDisk(plan);
    });
}

void LibrarySongActions::forgetOnDisk(const SongRemovalPlan &plan)
{
    whenDone(m_work.track(QtConcurrent::run(QThreadPool::globalInstance(), [disk = &m_setup.disk, plan] {
        disk->sources().remove(plan.excluded);
        MusicFiles::forget(plan.ids, disk->cache(), disk->info());
    })), this, [this] {
        // Asked for only now, so that the scan starts after the sources and records have changed.
        // The signal follows the request and doesn't wait here for the scan's outcome.
        m_setup.library.rescanLibrary();
        Q_EMIT removed();
    });
}
