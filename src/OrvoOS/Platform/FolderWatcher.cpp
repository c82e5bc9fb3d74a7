#include "Platform/FolderWatcher.h"

#include "Platform/FolderTree.h"
#include "Platform/HostFs.h"

#include <QDir>
#include <QHash>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

constexpr uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

// Each walk watches its folder, then, in a tree, what is below it.
struct FolderWatcher::Walk
{
    enum class Kind {
        // The watched folder itself.
        root,
        // A folder new in the tree.
        added,
        // A folder left out before: one gone since, or no longer a folder, leaves the list, as the
        // watch around it sees it come back.
        retried,
    };

    QString folder;
    Kind kind = Kind::root;
    // Once walked: what changed in the folders before their watches went unseen.
    bool reportsChange = false;
};

// One inotify instance and its watches, shared by the main thread and the walking thread. The
// instance is closed once neither needs it, so a walk never adds to a descriptor reused since.
struct FolderWatcher::Watches
{
    Watches(int fd, Scope scope, FolderWatcher *owner)
        : fd(fd), scope(scope), owner(owner)
    {
    }
    ~Watches() { ::close(fd); } // drops every watch of the instance
    Watches(const Watches &) = delete;
    Watches &operator=(const Watches &) = delete;

    // 0 once the folder is watched, else the error.
    int add(const QString &path, bool isRoot);
    // Watches every folder below path; those that can't be watched join unwatched, and nothing
    // below them is tried. False when one could not be watched.
    bool addTree(const QString &path);
    // The walking thread's work, until no walk is left or the watcher let go.
    static void run(const std::shared_ptr<Watches> &watches);

    const int fd;
    const Scope scope;
    // Set once the watcher lets go: a walk under way stops.
    std::atomic<bool> dropped = false;

    // Never held across a call to the disk, so the main thread never waits for one.
    std::mutex mutex;
    FolderWatcher *owner; // null once it let go
    QHash<int, QString> folders; // watch descriptor -> folder path
    QStringList unwatched;
    std::deque<Walk> walks;
    bool walking = false; // a thread is taking walks
    bool rootPending = true; // the watched folder's own walk has yet to add it
};

int FolderWatcher::Watches::add(const QString &path, bool isRoot)
{
    uint32_t mask = kEntryEvents | kSelfEvents | IN_ONLYDIR;
    if (scope == Scope::tree)
        mask |= IN_CLOSE_WRITE;
    // Sub-folders are entered only as real folders, so a link loop can't make the tree endless.
    if (!isRoot)
        mask |= IN_DONT_FOLLOW;
    const int wd = ::inotify_add_watch(fd, HostFs::encodePath(path).constData(), mask);
    if (wd < 0)
        return errno;
    const std::lock_guard lock(mutex);
    folders.insert(wd, path);
    return 0;
}

bool FolderWatcher::Watches::addTree(const QString &path)
{
    // FolderTree reads names as the host's bytes and never enters a link. It visits a folder's
    // contents right after the folder, so the last failure is the only one to look below.
    QString failed;
    FolderTree::walk(path, QString(), [&](const FolderTree::Visit &visit) {
        if (dropped)
            return false;
        if (!visit.isDirectory || (!failed.isEmpty() && HostFs::contains(failed, visit.path)))
            return true;
        if (add(visit.path, false) != 0) {
            failed = visit.path;
            const std::lock_guard lock(mutex);
            unwatched.append(failed);
        }
        return true;
    });
    return failed.isEmpty();
}

void FolderWatcher::Watches::run(const std::shared_ptr<Watches> &watches)
{
    for (;;) {
        Walk walk;
        {
            const std::lock_guard lock(watches->mutex);
            if (watches->walks.empty() || watches->owner == nullptr) {
                watches->walking = false;
                return;
            }
            walk = watches->walks.front();
            watches->walks.pop_front();
        }
        const int error = watches->add(walk.folder, walk.kind == Walk::Kind::root);
        if (walk.kind == Walk::Kind::root) {
            const std::lock_guard lock(watches->mutex);
            watches->rootPending = false;
        }
        bool missed = false;
        if (error == 0) {
            missed = watches->scope == Scope::tree && !watches->addTree(walk.folder);
        } else if (walk.kind == Walk::Kind::root) {
            missed = true;
        } else if (walk.kind == Walk::Kind::added || (error != ENOENT && error != ENOTDIR)) {
            const std::lock_guard lock(watches->mutex);
            watches->unwatched.append(walk.folder);
            missed = true;
        }
        // Under the lock, the watcher can't go before the call is queued to it; once it has gone,
        // Qt drops the call.
        const std::lock_guard lock(watches->mutex);
        if (FolderWatcher *owner = watches->owner)
            QMetaObject::invokeMethod(
                owner, [owner, watches, walk, missed] { owner->walked(watches, walk, missed); }, Qt::QueuedConnection);
    }
}

FolderWatcher::FolderWatcher(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
}

FolderWatcher::~FolderWatcher()
{
    cancel();
}

void FolderWatcher::watch(const QString &path, Scope scope, qint64 latencyMs)
{
    const QString root = QDir::cleanPath(path);
    if (rootPending() && root == m_root && scope == m_scope && latencyMs == m_latencyMs)
        return;
    start(root, scope, latencyMs, false);
}

void FolderWatcher::start(QString root, Scope scope, qint64 latencyMs, bool reportsChange)
{
    cancel();
    m_root = std::move(root);
    m_scope = scope;
    m_latencyMs = latencyMs;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        // Told as a walk would, later, since a caller may be in the middle of reading events.
        QMetaObject::invokeMethod(this, &FolderWatcher::incomplete, Qt::QueuedConnection);
        return;
    }
    m_watches = std::make_shared<Watches>(fd, scope, this);
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    startWalk({m_root, Walk::Kind::root, reportsChange});
}

void FolderWatcher::cancel()
{
    m_pending.cancel();
    delete m_notifier;
    m_notifier = nullptr;
    if (m_watches) {
        {
            const std::lock_guard lock(m_watches->mutex);
            m_watches->owner = nullptr;
            m_watches->walks.clear();
        }
        m_watches->dropped = true;
        m_watches.reset();
    }
    m_root.clear();
}

bool FolderWatcher::rootPending() const
{
    if (!m_watches)
        return false;
    const std::lock_guard lock(m_watches->mutex);
    return m_watches->rootPending;
}

bool FolderWatcher::isWatching() const
{
    if (!m_watches)
        return false;
    const std::lock_guard lock(m_watches->mutex);
    return !m_watches->folders.isEmpty();
}

QStringList FolderWatcher::unwatched() const
{
    if (m_root.isEmpty())
        return {};
    if (!m_watches)
        return {m_root};
    const std::lock_guard lock(m_watches->mutex);
    if (!m_watches->rootPending && m_watches->folders.isEmpty())
        return {m_root};
    return m_watches->unwatched;
}

void FolderWatcher::startWalk(const Walk &walk)
{
    {
        const std::lock_guard lock(m_watches->mutex);
        m_watches->walks.push_back(walk);
        if (m_watches->walking)
            return;
        m_watches->walking = true;
    }
    try {
        std::thread([watches = m_watches] { Watches::run(watches); }).detach();
    } catch (const std::system_error &) {
        // Without a thread the folder is left out, to be tried again; told as a walk would, later,
        // since a caller may be in the middle of reading events.
        {
            const std::lock_guard lock(m_watches->mutex);
            m_watches->walks.clear();
            m_watches->walking = false;
            if (walk.kind == Walk::Kind::root)
                m_watches->rootPending = false;
            else
                m_watches->unwatched.append(walk.folder);
        }
        QMetaObject::invokeMethod(
            this, [this, watches = m_watches, walk] { walked(watches, walk, true); }, Qt::QueuedConnection);
    }
}

void FolderWatcher::walked(const std::shared_ptr<Watches> &watches, const Walk &walk, bool missed)
{
    if (watches != m_watches)
        return; // a walk for what was watched before
    if (walk.reportsChange)
        report();
    if (missed)
        Q_EMIT incomplete();
}

void FolderWatcher::retryUnwatched()
{
    if (m_root.isEmpty() || rootPending())
        return;
    if (!isWatching()) {
        start(m_root, m_scope, m_latencyMs, true);
        return;
    }
    QStringList folders;
    {
        const std::lock_guard lock(m_watches->mutex);
        folders = std::exchange(m_watches->unwatched, {});
    }
    for (const QString &folder : std::as_const(folders))
        startWalk({folder, Walk::Kind::retried, true});
}

void FolderWatcher::forgetUnwatched(const QString &gone)
{
    const std::lock_guard lock(m_watches->mutex);
    m_watches->unwatched.removeIf([&gone](const QString &folder) { return HostFs::contains(gone, folder); });
}

void FolderWatcher::readEvents()
{
    alignas(inotify_event) char buffer[16384];
    bool relevant = false;
    for (;;) {
        const ssize_t n = ::read(m_watches->fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            p += sizeof(inotify_event) + event->len;
            if (event->mask & IN_IGNORED) {
                const std::lock_guard lock(m_watches->mutex);
                m_watches->folders.remove(event->wd);
                continue;
            }
            relevant = true;
            if (m_watches->scope != Scope::tree || !(event->mask & IN_ISDIR) || event->len == 0)
                continue;
            QString folder;
            {
                const std::lock_guard lock(m_watches->mutex);
                folder = m_watches->folders.value(event->wd);
            }
            // A watch its walk has only just added: that walk reads the folder after adding it, and
            // meets this entry there.
            if (folder.isEmpty())
                continue;
            const QString child = folder + QLatin1Char('/')
                + HostFs::decodePath(event->name, qsizetype(std::strlen(event->name)));
            if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                forgetUnwatched(child);
            else if (event->mask & (IN_CREATE | IN_MOVED_TO))
                startWalk({child, Walk::Kind::added, true});
        }
    }
    if (relevant)
        report();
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
