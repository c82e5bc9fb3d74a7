#pragma once

#include "Core/Clock/Clock.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QSocketNotifier;

// Reports changes to one watched folder on the main thread, through inotify. A change is an
// entry added, removed or renamed inside the folder, or the folder itself renamed or deleted;
// a tree watch also covers every sub-folder (new ones included) and files written in them.
// With a latency, a burst of changes is reported once, latency after its first change;
// without one, every batch of events the kernel hands over is reported at once.
class FolderWatcher : public QObject
{
    Q_OBJECT

public:
    enum class Scope { folder, tree };

    // Latencies run on the clock.
    explicit FolderWatcher(Clock &clock, QObject *parent = nullptr);
    ~FolderWatcher() override;

    // Replaces whatever was watched. False, with nothing watched, when the folder can't be opened.
    // A tree goes on without the folders in it that can't be watched (no permission, inotify's
    // limit on watches, a path beyond the host's length limit): unwatched() names them.
    bool watch(const QString &path, Scope scope = Scope::folder, qint64 latencyMs = 0);
    void cancel();

    QString path() const { return m_root; }
    bool isWatching() const { return !m_watches.isEmpty(); }
    // The topmost folders of the tree that are not watched, in the order met: changes in and
    // below them go unseen. A folder leaves the list when it goes from the tree.
    QStringList unwatched() const { return m_unwatched; }
    // Tries the unwatched folders again, each with what is below it; true when one is watched now.
    bool retryUnwatched();

Q_SIGNALS:
    void changed();
    // A folder that appeared in a watched tree could not be watched: it joins unwatched().
    void incomplete();

private:
    void readEvents();
    // Watches every folder below path; those that can't be watched join m_unwatched, and nothing
    // below them is tried. False when one could not be watched.
    bool addTree(const QString &path);
    // 0 once the folder is watched, else the error.
    int addWatch(const QString &path, bool isRoot);
    void forgetUnwatched(const QString &gone);
    void report();

    Clock &m_clock;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_root;
    Scope m_scope = Scope::folder;
    qint64 m_latencyMs = 0;
    QHash<int, QString> m_watches; // watch descriptor -> folder path
    QStringList m_unwatched;
    Scheduled m_pending;
};
