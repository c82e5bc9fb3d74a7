/*
 * Keeps the list of places songs come from and turns it into the list of song files. Each change
 * reads the file afresh, edits the result and saves it, with the lock held throughout, so no copy
 * in memory can go out of date. A scan first resolves the roots, which may rewrite paths and
 * exclusions in the file, then reads the exclusions and walks the folders without the lock. Paths
 * are compared as text, so they are standardised before they are stored or matched.
 */
#include "Model/Music/Library/Sources/MusicSources.h"

#include "Model/Music/Library/Sources/Bookmark.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderTree.h"
#include "Platform/HostFs.h"
#include "Platform/StateFile.h"

namespace {

QString lastComponent(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the whole text is returned.
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// A regular file with a song's extension. A pipe or a link to a device named like a song would
// hold the scan for ever once opened.
bool isSong(const QString &path, const QSet<QString> &extensions)
{
    // The extension is lowered before the lookup, so the set must hold lower-case entries. The
    // name is tested first, and the disk is asked only about files that match.
    return extensions.contains(HostFs::splitName(lastComponent(path)).second.toLower())
        && HostFs::isRegularFile(path);
}

// A source followed to a new place takes the exclusions under its old place along.
void moveExclusions(QStringList &excluded, const QString &from, const QString &to)
{
    for (QString &path : excluded) {
        // Only the leading part is replaced: from "/a/Old" to "/b/New", "/a/Old/x.mp3" becomes
        // "/b/New/x.mp3".
        if (HostFs::contains(from, path))
            path = to + path.mid(from.size());
    }
}

} // namespace

MusicSources::MusicSources(const QString &filePath, const QString &ownMusic, FailureNotice::Reporter written)
    : m_path(filePath), m_ownMusic(HostFs::standardized(ownMusic)), m_written(std::move(written))
{
}

MusicSources MusicSources::standard()
{
    return MusicSources(AppPaths::supportDir() + QStringLiteral("/MusicLibrary.json"), AppPaths::music().toLocalFile());
}

MusicLibraryFile::Stored MusicSources::read() const
{
    // Takes no lock itself: callers hold m_lock, and keep it until after save when they change
    // something, or another thread's edit in between would be lost.
    return MusicLibraryFile::decode(StateFile::read(m_path).bytes).value_or(MusicLibraryFile::Stored{});
}

void MusicSources::save(const MusicLibraryFile::Stored &stored) const
{
    const StateFile::Written written = StateFile::write(m_path, MusicLibraryFile::encode(stored));
    // Success is reported too, as no error.
    m_written(written.saved ? std::nullopt : std::optional(written.error));
}

QStringList MusicSources::roots()
{
    QMutexLocker locker(&m_lock);
    MusicLibraryFile::Stored stored = read();
    QStringList roots;
    bool changed = false;
    for (MusicLibraryFile::Source &source : stored.sources) {
        const std::optional<Bookmark::Resolved> resolved = source.bookmark ? Bookmark::resolve(*source.bookmark) : std::nullopt;
        // A source without a bookmark, or whose item can't be found now, keeps its stored path and
        // stays in the file.
        if (!resolved) {
            roots.append(source.path);
            continue;
        }
        if (resolved->path != source.path || resolved->stale) {
            // Has to run before source.path is overwritten, since it needs the old path to find
            // the exclusions.
            moveExclusions(stored.excluded, source.path, resolved->path);
            source.path = resolved->path;
            // If the item has gone again in the meantime, there is no fresh bookmark and the old
            // one stays.
            if (std::optional<QByteArray> fresh = Bookmark::make(resolved->path))
                source.bookmark = fresh;
            changed = true;
        }
        roots.append(resolved->path);
    }
    // A listing that followed nothing leaves the file unwritten.
    if (changed)
        save(stored);
    return roots;
}

QStringList MusicSources::songFiles(const QSet<QString> &extensions)
{
    // Called before the lock is taken below, because roots() takes it too and a QMutex is not
    // recursive. It also has to come before the exclusions are read, as it may move them to a
    // source's new path.
    const QStringList sourceRoots = roots();
    QSet<QString> excluded;
    {
        // Held just for this read, so a long walk doesn't keep add and remove waiting.
        QMutexLocker locker(&m_lock);
        const QStringList paths = read().excluded;
        excluded = QSet<QString>(paths.cbegin(), paths.cend());
    }
    QStringList files;
    QSet<QString> seen;
    // Roots may overlap, as when a folder and a song inside it were both added; the song then
    // keeps its first place in the list.
    const auto take = [&](const QString &path) {
        if (!excluded.contains(path) && !seen.contains(path)) {
            seen.insert(path);
            files.append(path);
        }
    };
    for (const QString &root : QStringList{m_ownMusic} + sourceRoots) {
        const QString base = HostFs::standardized(root);
        if (HostFs::isFolder(base, true)) {
            FolderTree::walk(base, QString(), [&](const FolderTree::Visit &visit) {
                if (!visit.isDirectory && isSong(visit.path, extensions))
                    take(visit.path);
                return true;
            });
        } else if (isSong(base, extensions)) {
            take(base);
        }
    }
    return files;
}

void MusicSources::add(const QStringList &paths)
{
    QMutexLocker locker(&m_lock);
    MusicLibraryFile::Stored stored = read();
    for (const QString &given : paths) {
        const QString path = HostFs::standardized(given);
        // Done even for a source already listed, so adding a folder again brings back the songs
        // removed from it.
        stored.excluded.removeIf([&path](const QString &excluded) { return HostFs::contains(path, excluded); });
        const bool known = std::any_of(stored.sources.cbegin(), stored.sources.cend(),
                                       [&path](const MusicLibraryFile::Source &s) { return s.path == path; });
        // The source is kept even when nothing is at the path and make gives no bookmark; it then
        // goes by its path alone.
        if (!known)
            stored.sources.append({path, Bookmark::make(path)});
    }
    save(stored);
}

void MusicSources::remove(const QStringList &paths)
{
    QMutexLocker locker(&m_lock);
    MusicLibraryFile::Stored stored = read();
    for (const QString &given : paths) {
        const QString path = HostFs::standardized(given);
        const qsizetype dropped = stored.sources.removeIf([&path](const MusicLibraryFile::Source &s) { return s.path == path; });
        // With "/m" as the source, removing "/m/a.mp3" drops no source, so the song is excluded;
        // had "/m/a.mp3" been added itself, its source would go and no exclusion would be made.
        if (dropped == 0 && !stored.excluded.contains(path))
            stored.excluded.append(path);
    }
    save(stored);
}
