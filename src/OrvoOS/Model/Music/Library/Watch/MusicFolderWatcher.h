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

    explicit MusicFolderWatcher(Clock &clock, QObject *parent = nullptr);
    ~MusicFolderWatcher() override;

    // Watches exactly these folders from now on; the same folders in another order change
    // nothing. When any folder, or any folder inside one, can't be watched, nothing is watched
    // and watching() stays empty, so the next call with the same folders tries again.
    void watch(const QStringList &folders);
    // Cancels a rescan not yet asked for and stops watching.
    void stop();

    // The watched folders' paths, sorted.
    QStringList watching() const { return m_watching; }

Q_SIGNALS:
    void rescanNeeded();

private:
    void changed();

    Clock &m_clock;
    QStringList m_watching;
    // One per folder, children of this watcher.
    std::vector<FolderWatcher *> m_watchers;
    Scheduled m_pending;
};
