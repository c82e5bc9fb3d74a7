#include "Platform/FolderWatcher.h"

#include "Platform/FolderTree.h"
#include "Platform/HostFs.h"

#include <QDir>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <utility>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

FolderWatcher::FolderWatcher(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

FolderWatcher::~FolderWatcher()
{
    cancel();
}

bool FolderWatcher::watch(const QString &path, Scope scope, qint64 latencyMs)
{
    cancel();
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0)
        return false;
    m_root = QDir::cleanPath(path);
    m_scope = scope;
    m_latencyMs = latencyMs;
    if (addWatch(m_root, true) != 0) {
        cancel();
        return false;
    }
    if (scope == Scope::tree)
        addTree(m_root);
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    return true;
}

void FolderWatcher::cancel()
{
    m_pending.cancel();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd); // drops every watch of this instance
    m_fd = -1;
    m_watches.clear();
    m_unwatched.clear();
    m_root.clear();
}

int FolderWatcher::addWatch(const QString &path, bool isRoot)
{
    uint32_t mask = kEntryEvents | kSelfEvents | IN_ONLYDIR;
    if (m_scope == Scope::tree)
        mask |= IN_CLOSE_WRITE;
    // Sub-folders are entered only as real folders, so a link loop can't make the tree endless.
    if (!isRoot)
        mask |= IN_DONT_FOLLOW;
    const int wd = ::inotify_add_watch(m_fd, HostFs::encodePath(path).constData(), mask);
    if (wd < 0)
        return errno;
    m_watches.insert(wd, path);
    return 0;
}

bool FolderWatcher::addTree(const QString &path)
{
    // FolderTree reads names as the host's bytes and never enters a link. It visits a folder's
    // contents right after the folder, so the last failure is the only one to look below.
    QString failed;
    FolderTree::walk(path, QString(), [&](const FolderTree::Visit &visit) {
        if (!visit.isDirectory || (!failed.isEmpty() && HostFs::contains(failed, visit.path)))
            return true;
        if (addWatch(visit.path, false) != 0) {
            failed = visit.path;
            m_unwatched.append(failed);
        }
        return true;
    });
    return failed.isEmpty();
}

bool FolderWatcher::retryUnwatched()
{
    const QStringList folders = std::exchange(m_unwatched, {});
    bool gained = false;
    for (const QString &folder : folders) {
        const int error = addWatch(folder, false);
        if (error == 0) {
            gained = true;
            addTree(folder);
            continue;
        }
        // One that is gone, or no longer a folder, leaves the list: the watch around it sees it
        // come back.
        if (error != ENOENT && error != ENOTDIR)
            m_unwatched.append(folder);
    }
    return gained;
}

void FolderWatcher::forgetUnwatched(const QString &gone)
{
    m_unwatched.removeIf([&gone](const QString &folder) { return HostFs::contains(gone, folder); });
}

void FolderWatcher::readEvents()
{
    alignas(inotify_event) char buffer[16384];
    bool relevant = false;
    bool missed = false;
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            p += sizeof(inotify_event) + event->len;
            if (event->mask & IN_IGNORED) {
                m_watches.remove(event->wd);
                continue;
            }
            relevant = true;
            if (m_scope != Scope::tree || !(event->mask & IN_ISDIR) || event->len == 0)
                continue;
            const QString child = m_watches.value(event->wd) + QLatin1Char('/')
                + HostFs::decodePath(event->name, qsizetype(std::strlen(event->name)));
            if (event->mask & (IN_DELETE | IN_MOVED_FROM)) {
                forgetUnwatched(child);
            } else if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
                if (addWatch(child, false) != 0) {
                    m_unwatched.append(child);
                    missed = true;
                } else if (!addTree(child)) {
                    missed = true;
                }
            }
        }
    }
    if (relevant)
        report();
    if (missed)
        Q_EMIT incomplete();
}

void FolderWatcher::report()
{
    if (m_latencyMs <= 0) {
        Q_EMIT changed();
        return;
    }
    if (m_pending.isActive())
        return;
    m_pending = m_clock.after(m_latencyMs, this, [this] { Q_EMIT changed(); });
}

#include "moc_FolderWatcher.cpp"
