#pragma once

#include "Core/Clock/Clock.h"

#include <QObject>
#include <QStringList>

#include <vector>

class FolderWatcher;

// Watches the library's folders, each as a whole tree, and asks for one rescan once they have
// been quiet for a second. Main thread only.
class MusicFolderWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kQuietMs = 1000;
    // How often what could not be watched is tried again.
    static constexpr qint64 kRetryMs = 30000;

    explicit MusicFolderWatcher(Clock &clock, QObject *parent = nullptr);
    ~MusicFolderWatcher() override;

    // Watches exactly these folders from now on; the same folders in another order keep the
    // watches running. What can't be watched (a missing folder, a folder inside one without
    // permission, the host's limit on watches) is left out and the rest watched; it is tried again
    // at the next call and every kRetryMs while anything is left out, and a retry that watches
    // more asks for a rescan, since what changed there meanwhile went unseen.
    void watch(const QStringList &folders);
    // Cancels a rescan not yet asked for and stops watching.
    void stop();

    // The folders asked for, standardised and sorted.
    QStringList watching() const { return m_watching; }
    // The folders, given or inside one, that could not be watched, sorted; none still being added.
    QStringList unwatched() const;

Q_SIGNALS:
    void rescanNeeded();

private:
    void changed();
    void scheduleRetry();

    Clock &m_clock;
    QStringList m_watching;
    // One per folder of m_watching, in its order, children of this watcher.
    std::vector<FolderWatcher *> m_watchers;
    Scheduled m_pending;
    Scheduled m_retry;
};
