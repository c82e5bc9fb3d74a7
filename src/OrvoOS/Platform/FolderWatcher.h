#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QSocketNotifier;

// Reports changes to one watched folder on the main thread, through inotify. A change is an
// entry added, removed or renamed inside the folder, or the folder itself renamed or deleted;
// a tree watch also covers every sub-folder (new ones included) and files written in them.
// With a latency, a burst of changes is reported once, latency after its first change;
// without one, every batch of events the kernel hands over is reported at once.
// The folder itself and a tree's sub-folders are watched on a thread of the watcher's own, one walk
// after another, so a large tree or a slow or hung disk never holds the main thread; each folder is
// watched once its walk reaches it.
class FolderWatcher : public QObject
{
    Q_OBJECT

public:
    enum class Scope { folder, tree };

    // Latencies run on the clock.
    explicit FolderWatcher(Clock &clock, QObject *parent = nullptr);
    // Never waits for a walk: one under way ends on its own and its results are dropped.
    ~FolderWatcher() override;

    // Replaces whatever was watched; a walk still going for it is dropped. Returns at once: the
    // folder is watched once its walk adds it, and isWatching() tells when; what changed in it
    // before then is not reported, as before any watch. When it can't be watched (missing,
    // not a folder, no permission), incomplete() follows and nothing is watched. For a tree, the
    // walk then watches the sub-folders, going on without those that can't be watched (no
    // permission, inotify's limit on watches, a path beyond the host's length limit). The same
    // watch asked for again while its folder is still being added is left to its walk: a disk that
    // hangs would keep a thread for every try.
    void watch(const QString &path, Scope scope = Scope::folder, qint64 latencyMs = 0);
    // Stops reporting at once, as the destructor does.
    void cancel();

    QString path() const { return m_root; }
    bool isWatching() const;
    // The topmost folders of the tree that are not watched, in the order met: changes in and
    // below them go unseen. Walks add to it as they meet such folders, and incomplete() follows.
    // A folder leaves the list when it goes from the tree. The folder itself once it could not be
    // watched, or nothing of it is watched any more; nothing while it is still being added.
    QStringList unwatched() const;
    // Tries again, each on the walking thread, what is left out: the folder itself when it could
    // not be watched or its watch was lost, else the unwatched sub-folders, which leave the list
    // while they are tried and walk what is below them once watched.
    void retryUnwatched();

Q_SIGNALS:
    // Also once a walk of folders that were not watched before (new in the tree, or watched again
    // by retryUnwatched) is done: what changed in them before their watches went unseen.
    void changed();
    // A walk left folders unwatched: they joined unwatched(), or the folder itself is not watched.
    void incomplete();

private:
    struct Watches;
    struct Walk;

    void start(QString root, Scope scope, qint64 latencyMs, bool reportsChange);
    // The folder itself is still being added by its walk.
    bool rootPending() const;
    void readEvents();
    void startWalk(const Walk &walk);
    void walked(const std::shared_ptr<Watches> &watches, const Walk &walk, bool missed);
    void forgetUnwatched(const QString &gone);
    void report();

    Clock &m_clock;
    // Shared with the walking thread, which may outlive this watcher.
    std::shared_ptr<Watches> m_watches;
    QSocketNotifier *m_notifier = nullptr;
    QString m_root;
    Scope m_scope = Scope::folder;
    qint64 m_latencyMs = 0;
    Scheduled m_pending;
};
