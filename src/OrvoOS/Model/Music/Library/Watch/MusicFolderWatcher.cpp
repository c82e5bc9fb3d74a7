#include "Model/Music/Library/Watch/MusicFolderWatcher.h"

#include "Platform/FolderWatcher.h"
#include "Platform/HostFs.h"

MusicFolderWatcher::MusicFolderWatcher(Clock &clock, QObject *parent)
    : QObject(parent), m_clock(clock)
{
}

MusicFolderWatcher::~MusicFolderWatcher() = default;

void MusicFolderWatcher::watch(const QStringList &folders)
{
    QStringList sorted;
    for (const QString &folder : folders)
        sorted.append(HostFs::standardized(folder));
    sorted.sort();
    if (sorted == m_watching && !m_watchers.empty())
        return;
    stop();
    if (sorted.isEmpty())
        return;
    for (const QString &folder : std::as_const(sorted)) {
        auto *watcher = new FolderWatcher(m_clock, this);
        m_watchers.push_back(watcher);
        if (!watcher->watch(folder, FolderWatcher::Scope::tree)) {
            stop();
            return;
        }
        connect(watcher, &FolderWatcher::changed, this, &MusicFolderWatcher::changed);
        // A folder that appears later and can't be watched leaves the list to be tried again.
        connect(watcher, &FolderWatcher::incomplete, this, [this] { m_watching.clear(); });
    }
    m_watching = sorted;
}

void MusicFolderWatcher::stop()
{
    m_pending.cancel();
    m_watching.clear();
    for (FolderWatcher *watcher : m_watchers)
        delete watcher;
    m_watchers.clear();
}

void MusicFolderWatcher::changed()
{
    m_pending.cancel();
    m_pending = m_clock.after(kQuietMs, this, [this] { Q_EMIT rescanNeeded(); });
}

#include "moc_MusicFolderWatcher.cpp"
