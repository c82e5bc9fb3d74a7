#include "Model/Files/FilesModel.h"

#include "Core/Text/TextTrim.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/FileOperationQueue.h"
#include "Model/Files/FileSorting.h"
#include "Model/Files/OffThreadRelease.h"
#include "Model/Files/TrashIndex.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderWatcher.h"
#include "Platform/HostFs.h"
#include "Platform/UserDefaults.h"
#include "Core/Localization/Localization.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// A folder's listing with the edits that make the shown rows into it.
struct Listed
{
    FolderListing listing;
    FileListModel::Edits edits;
};

const QString kViewModeKey = QStringLiteral("files.viewMode");
const QString kHiddenPlacesKey = QStringLiteral("files.hiddenPlaces");
constexpr qint64 kWatchLatencyMs = 100;

QUrl parentOf(const QUrl &url)
{
    return QUrl::fromLocalFile(HostFs::parentPath(url.toLocalFile()));
}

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

FilesModel::FilesModel(Lister lister, const Services &services, QObject *parent)
    : QObject(parent)
    , m_lister(lister ? std::move(lister) : Lister(&FilesModel::list))
    , m_clock(services.clock)
    , m_disk(services.disk)
    , m_defaults(services.defaults)
    , m_tags(services.tags)
    , m_confirm(services.confirm)
    , m_taggedFiles(&TagStore::filesTagged)
    , m_current(AppPaths::home())
    , m_watcher(new FolderWatcher(m_clock, this))
    , m_visible(new FileListModel(this))
{
    const QStringList hidden = m_defaults.stringArrayValue(kHiddenPlacesKey).value_or(QStringList());
    m_hiddenPlaces = QSet<QString>(hidden.begin(), hidden.end());
    m_trashIndex = std::make_shared<TrashIndex>(AppPaths::trashIndexPath());
    m_operations = new FileOperationQueue(this);
    connect(m_operations, &FileOperationQueue::finished, this, &FilesModel::operationsFinished);
    m_viewMode = m_defaults.stringValue(kViewModeKey) == QStringLiteral("list") ? ViewMode::list
                                                                               : ViewMode::icons;
    connect(m_watcher, &FolderWatcher::changed, this, &FilesModel::folderChanged);
    connect(&m_tags, &TagStore::itemColorsChanged, this, &FilesModel::tagsChanged);
    connect(&m_tags, &TagStore::itemsNotRetagged, this, &FilesModel::reportFailures);
    createSandbox();
    load();
    refreshTrash();
}

FilesModel::~FilesModel()
{
    if (m_searchStop)
        *m_searchStop = true;
    // The worker's follow-ups reach into the model; they stop before any of it goes.
    delete m_operations;
}

void FilesModel::load()
{
    setError(QString());
    // One listing of the shown folder runs at a time: asked for again meanwhile, however often,
    // the folder is listed once more when that one is in.
    if (!m_listingFolder.isEmpty() && m_listingFolder == m_current) {
        m_relist = true;
        return;
    }
    m_listingFolder.clear();
    const quint64 generation = ++m_generation;

    if (samePlace(m_current, AppPaths::applications())) {
        m_watcher->cancel();
        setItems(sortedByName(appEntries(), [](const FileItem &i) { return L(i.name); }));
        setLoading(false);
        return;
    }

    if (const auto tag = tagView()) {
        setLoading(true);
        const TaggedFiles source = m_taggedFiles;
        whenDone(QtConcurrent::run([source, tag = *tag] {
            QList<FileItem> found;
            for (const QUrl &url : source ? source(tag) : QList<QUrl>()) {
                if (const auto entry = item(url))
                    found.append(*entry);
            }
            return sortedByName(std::move(found), [](const FileItem &i) { return i.name; });
        }), this, [this, generation, tag = *tag](const QList<FileItem> &found) {
            applyTagListing(generation, tag, found);
        });
        return;
    }

    setLoading(true);
    const QUrl folder = m_current;
    m_relist = false;
    m_listingFolder = folder;
    // The worker also works out how the shown rows become the new ones, and the lists stay off
    // the main thread to be freed: a folder of many thousand files costs no stall here.
    const bool plain = normalizedQuery(m_search).isEmpty();
    const QList<FileItem> shown = plain ? m_visible->items() : QList<FileItem>();
    const quint64 version = plain ? m_visible->version() : FileListModel::Edits().version;
    whenDone(QtConcurrent::run([lister = m_lister, folder, shown, version] {
        auto listed = std::make_shared<Listed>();
        listed->listing = lister(folder);
        if (version != FileListModel::Edits().version)
            listed->edits = FileListModel::edits(shown, version, listed->listing.items);
        return listed;
    }), this, [this, generation, folder](const std::shared_ptr<Listed> &result) {
        Listed listed = std::move(*result);
        if (generation == m_generation) {
            m_listingFolder.clear();
            applyListing(generation, folder, listed.listing, listed.edits);
        }
        OffThreadRelease::release(std::move(listed.listing.items));
        if (generation == m_generation && std::exchange(m_relist, false))
            load();
    });
}

void FilesModel::applyListing(quint64 generation, const QUrl &folder, const FolderListing &listing,
    const FileListModel::Edits &edits)
{
    // Listings can finish in any order; only the latest one started may show.
    if (generation != m_generation || !samePlace(folder, m_current))
        return;
    if (listing.error) {
        setItems({});
        m_error = listing.error;
        Q_EMIT errorChanged();
    } else {
        setItems(listing.items, edits);
    }
    // The names read with the items replace what was known: tags changed outside the system show
    // with the next listing of the folder, and redraw when they did.
    const QString listed = listing.error ? QString() : HostFs::standardized(folder.toLocalFile());
    const bool again = !listed.isEmpty() && listed == m_tagsListed;
    const QHash<QString, QStringList> before = std::exchange(m_tagNames, listing.tags);
    m_tagsListed = listed;
    if (again && tagsDiffer(before, m_tagNames, listed))
        setTagsVersion(m_tagsVersion + 1);
    setLoading(false);
    watch(folder);
}

void FilesModel::applyTagListing(quint64 generation, const QString &tag, const QList<FileItem> &items)
{
    if (generation != m_generation || tagView() != tag)
        return;
    setItems(items);
    setLoading(false);
}

void FilesModel::watch(const QUrl &folder)
{
    const QString path = folder.toLocalFile();
    if (m_watcher->isWatching() && m_watcher->path() == path)
        return;
    // A burst of changes (another program deleting thousands of files) makes one reload.
    m_watcher->watch(path, FolderWatcher::Scope::folder, kWatchLatencyMs);
}

void FilesModel::stopWatching()
{
    m_watcher->cancel();
}

bool FilesModel::isWatching() const
{
    return m_watcher->isWatching();
}

void FilesModel::folderChanged()
{
    if (!samePlace(QUrl::fromLocalFile(m_watcher->path()), m_current))
        return;
    // While the model's own changes run, the folder is listed once they are done: a listing in
    // the middle of emptying a full Trash would slow it and be out of date at once.
    if (operationsPending()) {
        connect(this, &FilesModel::operationsFinished, this, &FilesModel::folderChanged,
            Qt::ConnectionType(Qt::UniqueConnection | Qt::SingleShotConnection));
        return;
    }
    if (m_renaming.isEmpty())
        load();
}

std::optional<QString> FilesModel::tagView() const
{
    return tagNameOf(m_current);
}

void FilesModel::goTo(const QUrl &url, bool recordHistory)
{
    const QUrl target = standardized(url);
    if (target == m_current)
        return;
    if (recordHistory) {
        m_backStack.append(m_current);
        m_forwardStack.clear();
        Q_EMIT historyChanged();
    }
    setCurrent(target);
    setSelection({});
    setSearch(QString());
    setRenaming(QUrl());
    load();
}

void FilesModel::back()
{
    if (m_backStack.isEmpty())
        return;
    const QUrl target = m_backStack.takeLast();
    m_forwardStack.append(m_current);
    Q_EMIT historyChanged();
    goTo(target, false);
}

void FilesModel::forward()
{
    if (m_forwardStack.isEmpty())
        return;
    const QUrl target = m_forwardStack.takeLast();
    m_backStack.append(m_current);
    Q_EMIT historyChanged();
    goTo(target, false);
}

void FilesModel::up()
{
    if (m_current == AppPaths::sandboxRoot())
        return;
    // The parent of "/" is "/" itself, so Up stops there too.
    goTo(parentOf(m_current), true);
}

void FilesModel::reveal(const QUrl &url)
{
    const QUrl target = standardized(url);
    goTo(parentOf(target), true);
    setSelection({target});
    openApp(AppID::files);
}

void FilesModel::selectRange(const QUrl &to)
{
    QList<QUrl> urls;
    for (const FileItem &item : visibleItems())
        urls.append(item.url);
    const qsizetype a = m_selectionAnchor.isEmpty() ? -1 : urls.indexOf(m_selectionAnchor);
    const qsizetype b = urls.indexOf(to);
    if (a >= 0 && b >= 0) {
        QSet<QUrl> range;
        for (qsizetype i = std::min(a, b); i <= std::max(a, b); ++i)
            range.insert(urls.at(i));
        setSelection(range);
        return;
    }
    setSelection({to});
    setSelectionAnchor(to);
}

QList<FileItem> FilesModel::visibleItems() const
{
    const QString q = normalizedQuery(m_search);
    if (q.isEmpty())
        return m_items;
    QList<FileItem> result;
    if (samePlace(m_current, AppPaths::applications())) {
        for (const FileItem &item : m_items) {
            if (L(item.name).contains(q, Qt::CaseInsensitive))
                result.append(item);
        }
        return result;
    }
    if (m_searchResults)
        return *m_searchResults;
    for (const FileItem &item : m_items) {
        if (item.name.toLower().contains(q))
            result.append(item);
    }
    return result;
}

void FilesModel::refreshVisible()
{
    m_visible->setItems(visibleItems());
    m_visible->setSelection(m_selection);
}

void FilesModel::setCurrent(const QUrl &url)
{
    if (url == m_current)
        return;
    m_current = url;
    Q_EMIT currentChanged();
    refreshVisible();
}

void FilesModel::setItems(const QList<FileItem> &items)
{
    setItems(items, FileListModel::Edits());
}

void FilesModel::setItems(const QList<FileItem> &items, const FileListModel::Edits &edits)
{
    // Edits worked out against the rows shown, which without a search are these items, already
    // know whether anything changed.
    const bool known = edits.version == m_visible->version() && normalizedQuery(m_search).isEmpty();
    if (known ? edits.equal : items == m_items)
        return;
    QList<FileItem> old = std::exchange(m_items, items);
    Q_EMIT itemsChanged();
    m_visible->setItems(visibleItems(), edits);
    m_visible->setSelection(m_selection);
    OffThreadRelease::release(std::move(old));
}

void FilesModel::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

void FilesModel::setError(const QString &error)
{
    const std::optional<QString> value = error.isEmpty() ? std::nullopt : std::optional(error);
    if (value == m_error)
        return;
    m_error = value;
    Q_EMIT errorChanged();
}

void FilesModel::setSelection(const QSet<QUrl> &selection)
{
    if (selection == m_selection)
        return;
    QSet<QUrl> old = std::exchange(m_selection, selection);
    m_visible->setSelection(m_selection);
    Q_EMIT selectionChanged();
    OffThreadRelease::release(std::move(old));
}

QList<QUrl> FilesModel::selectionList() const
{
    // Shown order first, then whatever is selected but not shown.
    QList<QUrl> urls;
    QSet<QUrl> listed;
    for (const FileItem &item : m_visible->items()) {
        if (m_selection.contains(item.url)) {
            urls.append(item.url);
            listed.insert(item.url);
        }
    }
    for (const QUrl &url : m_selection) {
        if (!listed.contains(url))
            urls.append(url);
    }
    return urls;
}

void FilesModel::setSelectionList(const QList<QUrl> &urls)
{
    setSelection(QSet<QUrl>(urls.begin(), urls.end()));
}

void FilesModel::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
    refreshVisible();
    runSearch();
}

void FilesModel::setSearchResults(const std::optional<QList<FileItem>> &results)
{
    if (results == m_searchResults)
        return;
    m_searchResults = results;
    Q_EMIT searchResultsChanged();
    refreshVisible();
}

void FilesModel::setRenaming(const QUrl &url)
{
    if (url == m_renaming)
        return;
    m_renaming = url;
    Q_EMIT renamingChanged();
}

void FilesModel::setPreview(const std::optional<FileItem> &item)
{
    if (item == m_preview)
        return;
    m_preview = item;
    Q_EMIT previewChanged();
}

QVariant FilesModel::previewValue() const
{
    return m_preview ? QVariant::fromValue(*m_preview) : QVariant();
}

void FilesModel::setPreviewValue(const QVariant &value)
{
    setPreview(value.canConvert<FileItem>() ? std::optional(value.value<FileItem>()) : std::nullopt);
}

void FilesModel::setContextItem(const QUrl &url)
{
    if (url == m_contextItem)
        return;
    m_contextItem = url;
    Q_EMIT contextItemChanged();
}

void FilesModel::setSelectionAnchor(const QUrl &url)
{
    if (url == m_selectionAnchor)
        return;
    m_selectionAnchor = url;
    Q_EMIT selectionAnchorChanged();
}

void FilesModel::setRenamingTag(const QString &tag)
{
    const std::optional<QString> value = tag.isEmpty() ? std::nullopt : std::optional(tag);
    if (value == m_renamingTag)
        return;
    m_renamingTag = value;
    Q_EMIT renamingTagChanged();
}

void FilesModel::setHiddenPlaces(const QSet<QString> &places)
{
    // Written on every assignment, changed or not.
    m_defaults.set(kHiddenPlacesKey, QVariantList(places.begin(), places.end()));
    if (places == m_hiddenPlaces)
        return;
    m_hiddenPlaces = places;
    Q_EMIT hiddenPlacesChanged();
}

QStringList FilesModel::hiddenPlacesList() const
{
    QStringList places(m_hiddenPlaces.begin(), m_hiddenPlaces.end());
    places.sort();
    return places;
}

void FilesModel::setHiddenPlacesList(const QStringList &places)
{
    setHiddenPlaces(QSet<QString>(places.begin(), places.end()));
}

void FilesModel::setInfo(const std::optional<FileItem> &item)
{
    if (item == m_info)
        return;
    m_info = item;
    Q_EMIT infoChanged();
}

QVariant FilesModel::infoValue() const
{
    return m_info ? QVariant::fromValue(*m_info) : QVariant();
}

void FilesModel::setInfoValue(const QVariant &value)
{
    setInfo(value.canConvert<FileItem>() ? std::optional(value.value<FileItem>()) : std::nullopt);
}

void FilesModel::setTagsVersion(int version)
{
    if (version == m_tagsVersion)
        return;
    m_tagsVersion = version;
    Q_EMIT tagsVersionChanged();
}

QString FilesModel::viewModeRaw() const
{
    return m_viewMode == ViewMode::list ? QStringLiteral("list") : QStringLiteral("icons");
}

void FilesModel::setViewModeRaw(const QString &raw)
{
    setViewMode(raw == QStringLiteral("list") ? ViewMode::list : ViewMode::icons);
}

void FilesModel::setViewMode(ViewMode mode)
{
    m_defaults.set(kViewModeKey,
        mode == ViewMode::list ? QStringLiteral("list") : QStringLiteral("icons"));
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    Q_EMIT viewModeChanged();
}

QString FilesModel::normalizedQuery(const QString &text)
{
    return trimmedSpacesAndTabs(text).toLower();
}

#include "moc_FilesModel.cpp"
