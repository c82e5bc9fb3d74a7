// The colours items show and the toggling of a colour's tag on a selection.
#include "Model/Files/FileOperations.h"

#include "Core/Properties/AssignChanged.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/WorkerLanes.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"
#include "Platform/FileTagNames.h"
#include "Platform/HostFs.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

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

QSet<FinderTag> FileOperations::tagsOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return {}; // an app entry
    const QString path = HostFs::standardized(url.toLocalFile());
    if (const auto known = knownTagNames(path))
        return m_tags.colorsOf(*known);
    const QStringList names = TagStore::namesOf(url);
    m_tagNames.insert(path, names);
    return m_tags.colorsOf(names);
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
    whenDone(QtConcurrent::run(&WorkerLanes::lookups(), [paths] {
        QHash<QString, QStringList> names;
        for (const QString &path : paths)
            names.insert(path, FileTagNames::read(path));
        return names;
    }), this, [this, generation = m_tagReadGeneration](const QHash<QString, QStringList> &names) {
        for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
            m_tagReadsRunning.remove(it.key());
            // A listing in since then knows better.
            if (generation == m_tagReadGeneration && !knownTagNames(it.key()))
                m_tagNames.insert(it.key(), *it);
        }
        setTagsVersion(m_tagsVersion + 1);
    });
}

void FileOperations::toggleTag(FinderTag color, const QSet<QUrl> &urls)
{
    const QString name = m_tags.nameFor(color);
    m_tags.editItems(this, [name, urls] {
        // Removes only when every item carries it (an empty selection too); else adds it to all.
        const bool removing = std::all_of(urls.begin(), urls.end(),
            [&](const QUrl &url) { return TagStore::namesOf(url).contains(name); });
        QStringList failures;
        for (const QUrl &url : urls) {
            const auto failure = TagStore::setNames(url, TagStore::retagged(TagStore::namesOf(url), name,
                removing ? std::nullopt : std::optional(name)));
            if (failure)
                failures.append(*failure);
        }
        return failures;
    }, [this](const QStringList &failures) {
        tagsChanged();
        reportFailures(failures);
    });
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
    ++m_tagReadGeneration;
    setTagsVersion(m_tagsVersion + 1);
    Q_EMIT itemTagsChanged();
}

void FileOperations::setListedTags(const QString &folder, const QHash<QString, QStringList> &tags)
{
    // The names read with the items replace what was known: tags changed outside the system show
    // with the next listing of the folder, and redraw when they did.
    const bool again = !folder.isEmpty() && folder == m_tagsListed;
    const QHash<QString, QStringList> before = std::exchange(m_tagNames, tags);
    m_tagsListed = folder;
    if (again && tagsDiffer(before, m_tagNames, folder))
        setTagsVersion(m_tagsVersion + 1);
}

void FileOperations::setTagsVersion(int version)
{
    if (assignChanged(m_tagsVersion, version))
        Q_EMIT tagsVersionChanged();
}

