/*
 * Hands out the cache's folders and keeps them small. touch() renews a file's date when it is
 * used, and prune() goes by those dates, so what goes first is what was used longest ago. Pruning
 * runs in stages, from earlier locations through age and total size to the information entries; a
 * cancelled run stops between deletions and leaves the rest for a later one.
 */
#include "Model/Music/Library/Cache/MusicCache.h"

#include "Core/Clock/Clock.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

namespace {

struct Cached
{
    QString path;
    QDateTime modified;
    qint64 size = 0;
};

// Checks for cancelling once per 256 entries, zero included.
bool cancelledAt(qsizetype count, const std::function<bool()> &cancelled)
{
    // The count is tested first, so cancelled() is called only at 0, 256, 512 and so on.
    return count % 256 == 0 && cancelled();
}

} // namespace

// Both paths are standardized alike, since prune() compares them as text and touch() tests files
// against the root.
MusicCache::MusicCache(const QString &root, const QString &support)
    : m_root(HostFs::standardized(root)), m_support(HostFs::standardized(support))
{
}

MusicCache MusicCache::standard()
{
    return MusicCache(AppPaths::cachesDir(), AppPaths::supportDir());
}

QString MusicCache::folder(const char *name) const
{
    const QString path = m_root + u'/' + QLatin1StringView(name);
    HostFs::makeFolders(path);
    return path;
}

QString MusicCache::lyrics() const
{
    return folder("Lyrics");
}

QString MusicCache::artwork() const
{
    return folder("Artwork");
}

QString MusicCache::translations() const
{
    return folder("Translations");
}

QString MusicCache::info() const
{
    // Makes only the folder around the file; the file itself may not exist yet.
    HostFs::makeFolders(m_root);
    return m_root + QStringLiteral("/MusicInfo.json");
}

void MusicCache::touch(const QString &path) const
{
    // Whole components: "/cache/OrvoOS-old/x" is not inside "/cache/OrvoOS".
    const QString cleaned = HostFs::standardized(path);
    // The root itself is not a cached file and keeps its date. The null times below mean now, and
    // a symbolic link is marked itself, not its target.
    if (!HostFs::contains(m_root, cleaned) || cleaned == m_root)
        return;
    ::utimensat(AT_FDCWD, HostFs::encodePath(cleaned).constData(), nullptr, AT_SYMLINK_NOFOLLOW);
}

void MusicCache::prune(const Clock &clock, MusicInfo &info, const std::function<bool()> &cancelled) const
{
    // Where earlier versions kept the cache; when both folders are one, these are the cache.
    if (m_support != m_root) {
        for (const char *earlier : {"Lyrics", "Artwork", "MusicInfo-2.json", "MusicInfo.json"}) {
            if (cancelled())
                return;
            const QString path = m_support + u'/' + QLatin1StringView(earlier);
            if (HostFs::exists(path))
                HostFs::remove(path);
        }
    }

    QList<Cached> entries;
    // Kept to recognise the covers' folder in the loop, the only one where earlier names are
    // looked for.
    const QString covers = artwork();
    for (const QString &dir : {lyrics(), covers, translations()}) {
        if (cancelled())
            return;
        const HostFs::Listing listing = HostFs::list(dir, false, true);
        for (const HostFs::Entry &entry : listing.entries) {
            if (cancelledAt(entries.size(), cancelled))
                return;
            // Goes whatever its age, and is not entered, so it doesn't count towards the budget.
            if (dir == covers && ArtworkFile::isEarlierName(entry.path.section(u'/', -1))) {
                HostFs::remove(entry.path);
                continue;
            }
            // No readable date is the most distant past: such a file goes first.
            entries.append({entry.path, entry.modified.value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC).addYears(-4000)),
                             entry.size.value_or(0)});
        }
    }

    const QDateTime cutOff = clock.now().addSecs(-kMaximumAgeSeconds);
    QList<Cached> kept;
    for (const Cached &entry : std::as_const(entries)) {
        if (cancelledAt(kept.size(), cancelled))
            return;
        // A file dated exactly at the cut-off stays.
        if (entry.modified < cutOff)
            HostFs::remove(entry.path);
        else
            kept.append(entry);
    }

    // Counts only what passed the age limit.
    qint64 total = 0;
    for (const Cached &entry : std::as_const(kept))
        total += entry.size;
    // Oldest first, for the loop below. With 310 MiB in files of 6 MiB, two go: 304 is still over
    // 300, 298 is not.
    std::stable_sort(kept.begin(), kept.end(), [](const Cached &a, const Cached &b) { return a.modified < b.modified; });
    for (const Cached &entry : std::as_const(kept)) {
        if (total <= kBudgetBytes)
            break;
        HostFs::remove(entry.path);
        // A failed deletion still counts, so the pass ends.
        total -= entry.size;
    }

    // Uses the same cut-off as the files, and is not reached when the run was cancelled earlier.
    info.prune(cutOff);
}
