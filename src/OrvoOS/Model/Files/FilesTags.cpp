// The colours items show and the toggling of a colour's tag on a selection.
#include "Model/Files/FileOperations.h"

#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/WorkerLanes.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"
#include "Platform/HostFs.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// The longest a menu waits for what no listing has read (the names of items, where an alias
// leads): a right-click on a disk that hangs shows its menu this late, with such items untagged
// and such an alias leading nowhere, and never freezes.
constexpr std::chrono::milliseconds kMenuWait{250};

// What a worker read while the main thread waits for it, for a limited time.
struct MenuReads
{
    std::mutex mutex;
    std::condition_variable finished;
    QHash<QString, QStringList> names;
    bool leadsToOriginal = false;
    bool done = false;
};

// Whether the items of the folder carry other names in after than in before; an item of the folder
// that is in neither carries none.
bool tagsDiffer(const QHash<QString, QStringList> &before, const QHash<QString, QStringList> &after,
    const QString &folder)
{
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (before.value(it.key()) != *it)
            return true;
    }
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!it->isEmpty() && !after.contains(it.key()) && HostFs::parentPath(it.key()) == folder)
            return true;
    }
    return false;
}

} // namespace

std::optional<QStringList> FileOperations::knownTagNames(const QString &path) const
{
    const auto known = m_tagNames.constFind(path);
    if (known != m_tagNames.constEnd())
        return *known;
    if (!m_tagsListed.isEmpty() && path != m_tagsListed && HostFs::parentPath(path) == m_tagsListed)
        return QStringList();
    return std::nullopt;
}

QHash<QUrl, QSet<FinderTag>> FileOperations::tagsForMenu(const QList<QUrl> &urls)
{
    return factsForMenu(urls, QUrl()).tags;
}

FileOperations::MenuFacts FileOperations::factsForMenu(const QList<QUrl> &urls, const QUrl &item)
{
    QHash<QString, QStringList> names;
    QStringList unread;
    for (const QUrl &url : urls) {
        // An app entry carries none.
        if (!url.isLocalFile())
            continue;
        const QString path = HostFs::standardized(url.toLocalFile());
        if (const auto known = knownTagNames(path))
            names.insert(path, *known);
        else if (!unread.contains(path))
            unread.append(path);
    }
    const QString alias = item.isLocalFile() ? item.toLocalFile() : QString();
    MenuFacts facts;
    if (!unread.isEmpty() || !alias.isEmpty()) {
        const MenuRead read = readForMenuWithin(unread, alias, kMenuWait);
        for (auto it = read.names.constBegin(); it != read.names.constEnd(); ++it) {
            names.insert(it.key(), *it);
            m_tagNames.insert(it.key(), *it);
        }
        facts.leadsToOriginal = read.leadsToOriginal;
    }
    for (const QUrl &url : urls)
        facts.tags.insert(url, url.isLocalFile() ? m_tags.colorsOf(names.value(HostFs::standardized(url.toLocalFile())))
                                                 : QSet<FinderTag>());
    return facts;
}

QSet<FinderTag> FileOperations::tagsOf(const QUrl &url)
{
    return tagsForMenu({url}).value(url);
}

FileOperations::MenuRead FileOperations::readForMenuWithin(const QStringList &paths, const QString &alias,
    std::chrono::milliseconds limit)
{
    auto reads = std::make_shared<MenuReads>();
    whenDone(m_lookups.track(QtConcurrent::run(&WorkerLanes::lookups(), [reads, paths, alias, disk = &m_disk] {
        for (const QString &path : paths) {
            QStringList names = disk->tagNames(path);
            const std::lock_guard lock(reads->mutex);
            reads->names.insert(path, std::move(names));
        }
        // After the names, which lie on the item's own disk: an original elsewhere may hang.
        if (!alias.isEmpty()) {
            const bool leads = disk->resolveAlias(alias).has_value();
            const std::lock_guard lock(reads->mutex);
            reads->leadsToOriginal = leads;
        }
        QHash<QString, QStringList> all;
        {
            const std::lock_guard lock(reads->mutex);
            reads->done = true;
            all = reads->names;
        }
        reads->finished.notify_all();
        return all;
    })), this, [this, generation = m_tagReadGeneration](const QHash<QString, QStringList> &names) {
        // What came after the wait ended is kept for the next menu and the items drawn; what came
        // in time is known already and redraws nothing.
        if (learnTagNames(generation, names))
            setTagsVersion(m_tagsVersion + 1);
    });
    std::unique_lock lock(reads->mutex);
    reads->finished.wait_for(lock, limit, [&reads] { return reads->done; });
    return {reads->names, reads->leadsToOriginal};
}

QStringList FileOperations::tagColorsOf(const QUrl &url)
{
    QSet<FinderTag> colors;
    if (url.isLocalFile()) {
        const QString path = HostFs::standardized(url.toLocalFile());
        if (const auto known = knownTagNames(path)) {
            colors = m_tags.colorsOf(*known);
        } else if (!m_tagReadsRunning.contains(path)) {
            // Every item drawn in one pass goes to the worker together.
            if (m_tagReadsWaiting.isEmpty())
                QMetaObject::invokeMethod(this, &FileOperations::readWaitingTags, Qt::QueuedConnection);
            m_tagReadsWaiting.insert(path);
        }
    }
    QStringList raw;
    for (FinderTag color : FinderTags::allCases()) {
        if (colors.contains(color))
            raw.append(FinderTags::rawValue(color));
    }
    return raw;
}

void FileOperations::readWaitingTags()
{
    const QStringList paths(m_tagReadsWaiting.begin(), m_tagReadsWaiting.end());
    m_tagReadsRunning.unite(m_tagReadsWaiting);
    m_tagReadsWaiting.clear();
    whenDone(m_lookups.track(QtConcurrent::run(&WorkerLanes::lookups(), [paths, disk = &m_disk] {
        QHash<QString, QStringList> names;
        for (const QString &path : paths)
            names.insert(path, disk->tagNames(path));
        return names;
    })), this, [this, generation = m_tagReadGeneration](const QHash<QString, QStringList> &names) {
        learnTagNames(generation, names);
        setTagsVersion(m_tagsVersion + 1);
    });
}

bool FileOperations::learnTagNames(quint64 generation, const QHash<QString, QStringList> &names)
{
    bool learnt = false;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        m_tagReadsRunning.remove(it.key());
        // A listing in since then knows better.
        if (generation == m_tagReadGeneration && !knownTagNames(it.key())) {
            m_tagNames.insert(it.key(), *it);
            learnt = true;
        }
    }
    return learnt;
}

void FileOperations::toggleTag(FinderTag color, const QSet<QUrl> &urls)
{
    const QString name = m_tags.nameFor(color);
    auto written = std::make_shared<QHash<QString, QStringList>>();
    m_tags.editItems(this, [name, urls, written, disk = &m_disk] {
        QHash<QUrl, QStringList> before;
        for (const QUrl &url : urls)
            before.insert(url, url.isLocalFile() ? disk->tagNames(url.toLocalFile()) : QStringList());
        // Removes only when every item carries it (an empty selection too); else adds it to all.
        const bool removing = std::all_of(before.cbegin(), before.cend(),
            [&name](const QStringList &names) { return names.contains(name); });
        QStringList failures;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QStringList names = TagStore::retagged(*it, name, removing ? std::nullopt : std::optional(name));
            if (const auto failure = TagStore::setNames(it.key(), names))
                failures.append(*failure);
            else if (it.key().isLocalFile())
                written->insert(HostFs::standardized(it.key().toLocalFile()), names);
        }
        return failures;
    }, [this, written](const QStringList &failures) {
        itemsRetagged(*written);
        reportFailures(failures);
    }, urls.size() == 1 ? LF(QStringLiteral("The tags of “%@”"), {HostFs::shownName(urls.cbegin()->fileName())})
                        : LF(QStringLiteral("The tags of %lld items"), {qint64(urls.size())}));
}

void FileOperations::itemsRetagged(const QHash<QString, QStringList> &written)
{
    // The items written carry what was written; an item whose write failed kept its names, so
    // all else known stays true and the next menu needs no read of the disk. Reads begun before
    // may hold the old names.
    ++m_tagReadGeneration;
    for (auto it = written.constBegin(); it != written.constEnd(); ++it) {
        m_tagNames.insert(it.key(), *it);
        m_tagsWrittenSinceListing.insert(it.key(), *it);
    }
    setTagsVersion(m_tagsVersion + 1);
    Q_EMIT itemTagsChanged();
}

void FileOperations::toggleTag(const QString &color, const QList<QUrl> &urls)
{
    if (const auto tag = FinderTags::fromRaw(color))
        toggleTag(*tag, QSet<QUrl>(urls.begin(), urls.end()));
}

void FileOperations::tagsChanged()
{
    // Names are read again: those drawn on a worker, the shown folder's with its next listing.
    m_tagNames.clear();
    m_tagsListed.clear();
    m_tagsWrittenSinceListing.clear();
    ++m_tagReadGeneration;
    setTagsVersion(m_tagsVersion + 1);
    Q_EMIT itemTagsChanged();
}

void FileOperations::setListedTags(const QString &folder, const QHash<QString, QStringList> &tags)
{
    // The names read with the items replace what was known: tags changed outside the system show
    // with the next listing of the folder, and redraw when they did.
    const bool again = !folder.isEmpty() && folder == m_tagsListed;
    QHash<QString, QStringList> listed = tags;
    for (auto it = m_tagsWrittenSinceListing.constBegin(); it != m_tagsWrittenSinceListing.constEnd(); ++it) {
        if (HostFs::parentPath(it.key()) == folder)
            listed.insert(it.key(), *it);
    }
    m_tagsWrittenSinceListing.clear();
    const QHash<QString, QStringList> before = std::exchange(m_tagNames, listed);
    m_tagsListed = folder;
    if (again && tagsDiffer(before, m_tagNames, folder))
        setTagsVersion(m_tagsVersion + 1);
}

void FileOperations::setTagsVersion(int version)
{
    if (assignChanged(m_tagsVersion, version))
        Q_EMIT tagsVersionChanged();
}

