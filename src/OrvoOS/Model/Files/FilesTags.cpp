// The colours items show and the toggling of a colour's tag on a selection.
#include "Model/Files/FilesModel.h"

#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFs.h"

#include <algorithm>

QSet<FinderTag> FilesModel::tagsOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return {}; // an app entry
    if (m_tagCacheVersion != m_tagsVersion) {
        m_tagCache.clear();
        m_tagCacheVersion = m_tagsVersion;
    }
    const QString path = HostFs::standardized(url.toLocalFile());
    const auto cached = m_tagCache.constFind(path);
    if (cached != m_tagCache.constEnd())
        return *cached;
    const QSet<FinderTag> colors = m_tags.colorsOf(TagStore::namesOf(url));
    m_tagCache.insert(path, colors);
    return colors;
}

QStringList FilesModel::tagColorsOf(const QUrl &url)
{
    const QSet<FinderTag> colors = tagsOf(url);
    QStringList raw;
    for (FinderTag color : FinderTags::allCases()) {
        if (colors.contains(color))
            raw.append(FinderTags::rawValue(color));
    }
    return raw;
}

void FilesModel::toggleTag(FinderTag color, const QSet<QUrl> &urls)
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

void FilesModel::toggleTag(const QString &color, const QList<QUrl> &urls)
{
    if (const auto tag = FinderTags::fromRaw(color))
        toggleTag(*tag, QSet<QUrl>(urls.begin(), urls.end()));
}

void FilesModel::tagsChanged()
{
    setTagsVersion(m_tagsVersion + 1);
    if (tagView())
        load();
}

std::optional<QString> FilesModel::tagNameOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = HostFs::standardized(url.toLocalFile());
    if (path == QLatin1String("/") || HostFs::parentPath(path) != AppPaths::tagsRoot().toLocalFile())
        return std::nullopt;
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}
