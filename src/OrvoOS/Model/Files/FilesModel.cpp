/*
 * Navigation changes m_current and clears the old rows, then load() starts a listing on a worker,
 * whose result returns to the main thread to fill m_items and the list model. Starting a listing
 * takes the next m_generation, and a result with an older number is dropped, so a slow folder
 * can't overwrite a newer one. Changes to the disk go to the file operations; their signals and
 * the folder watcher lead back to load(). The shown rows derive from m_items, the search and the
 * place, so these are changed through the setters, which keep the list model in step.
 */
#include "Model/Files/FilesModel.h"

#include "Core/Text/TextTrim.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/FileSorting.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Files/OffThreadRelease.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderWatcher.h"
#include "Platform/HostFs.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"

#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

using namespace FilePlaces;

namespace {

// A folder's listing with the edits that make the shown rows into it.
struct Listed
{
    FolderListing listing;
    FileListModel::Edits edits;
};

constexpr qint64 kWatchLatencyMs = 100;

} // namespace

// The services are kept by reference, and the default lister and searcher hold a pointer to the
// operations' disk, so all of them must outlive the model. The first listing, of the home folder,
// is started before the constructor returns.
FilesModel::FilesModel(Lister lister, const Services &services, QObject *parent)
    : QObject(parent)
    , m_lister(lister ? std::move(lister)
                      : Lister([disk = &services.operations.disk()](const QUrl &folder) {
                            return FileListing::list(*disk, folder);
                        }))
    , m_clock(services.clock)
    , m_operations(services.operations)
    , m_view(services.view)
    , m_taggedFiles(&TagStore::filesTagged)
    , m_current(AppPaths::home())
    , m_searcher([disk = &services.operations.disk()](const QString &scope, const QString &excluded,
                     const QString &query, const std::function<bool()> &stopped) {
        return FileListing::findByName(*disk, scope, excluded, query, stopped);
    })
    , m_watcher(new FolderWatcher(m_clock, this))
    , m_visible(new FileListModel(services.operations.disk(), this))
{
    connect(m_watcher, &FolderWatcher::changed, this, &FilesModel::folderChanged);
    followOperations();
    load();
}

FilesModel::~FilesModel()
{
    // The stop flag goes up before the wait, so a running search can end early instead of holding
    // up the close until its walk is done.
    if (m_searchStop)
        *m_searchStop = true;
    // Workers use the operations' disk through a bare pointer, so none may still run once this
    // returns.
    m_work.waitForAll();
}

// What the operations did shows here: the folder is listed again, new items are selected, and
// items gone leave the selection.
void FilesModel::followOperations()
{
    connect(&m_operations, &FileOperations::changed, this, &FilesModel::load);
    connect(&m_operations, &FileOperations::selectionRequested, this,
        [this](const QList<QUrl> &items, const QUrl &onlyIn) {
            // With onlyIn given, the selection is taken only if that folder is still the one
            // shown; the user may have gone elsewhere while the operation ran.
            if (onlyIn.isEmpty() || m_current == onlyIn)
                setSelection(QSet<QUrl>(items.begin(), items.end()));
        });
    connect(&m_operations, &FileOperations::itemsGone, this, &FilesModel::deselect);
    // The folder is selected and put into renaming by its URL, before its row exists. It then
    // needs a direct load(), since folderChanged() doesn't reload while a name is being edited.
    connect(&m_operations, &FileOperations::folderMade, this, [this](const QUrl &folder) {
        setSelection({folder});
        m_view.setRenaming(folder);
        load();
    });
    // The selection follows goTo(), which clears it. If the folder is already shown, goTo() does
    // nothing and the item is still selected.
    connect(&m_operations, &FileOperations::showRequested, this, [this](const QUrl &folder, const QUrl &item) {
        goTo(folder, true);
        if (!item.isEmpty())
            setSelection({item});
    });
    connect(&m_operations, &FileOperations::previewRequested, &m_view,
        [this](const FileItem &item) { m_view.setPreview(item); });
    // Which items are listed depends on tags only in a tag view, so other folders are not listed
    // again.
    connect(&m_operations, &FileOperations::itemTagsChanged, this, [this] {
        if (tagView())
            load();
    });
}

// Apps are shown at once, a tag's files and a folder's entries come from a worker. Errors of the
// last listing are cleared first, whichever way is taken.
void FilesModel::load()
{
    setError(QString());
    // One listing of the shown folder runs at a time: asked for again meanwhile, however often,
    // the folder is listed once more when that one is in.
    if (!m_listingFolder.isEmpty() && m_listingFolder == m_current) {
        // Three calls during one listing set the same flag, so they cost one more listing, not
        // three.
        m_relist = true;
        return;
    }
    // A listing still running is now for another place, and the new generation makes its result
    // void. Were its folder kept here, going from A to the apps and back to A would only set
    // m_relist, and the void result would never act on it.
    m_listingFolder.clear();
    const quint64 generation = ++m_generation;

    if (samePlace(m_current, AppPaths::applications())) {
        // There is no folder to follow behind the apps, so the old one's watch ends.
        m_watcher->cancel();
        setItems(sortedByName(FileListing::appEntries(), [](const FileItem &i) { return L(i.name); }));
        setLoading(false);
        return;
    }

    // Requests are not folded together here: each starts a worker of its own and the latest
    // generation wins.
    if (const auto tag = tagView()) {
        setLoading(true);
        // The worker gets its own copy, so setTaggedFiles() can replace the member meanwhile.
        // Without a source the view is empty, and tagged files no longer on the disk are left out.
        const TaggedFiles source = m_taggedFiles;
        whenDone(m_work.track(QtConcurrent::run([source, tag = *tag, disk = &m_operations.disk()] {
            QList<FileItem> found;
            for (const QUrl &url : source ? source(tag) : QList<QUrl>()) {
                if (const auto entry = FileListing::item(*disk, url))
                    found.append(*entry);
            }
            return sortedByName(std::move(found), [](const FileItem &i) { return i.name; });
        })), this, [this, generation, tag = *tag](const QList<FileItem> &found) {
            applyTagListing(generation, tag, found);
        });
        return;
    }

    setLoading(true);
    const QUrl folder = m_current;
    // A request noted for an earlier folder must not make this one list twice.
    m_relist = false;
    m_listingFolder = folder;
    // Its watch is added on a thread while the folder is listed: a change it misses comes before
    // the listing reads the folder.
    watch(folder);
    // The worker also works out how the shown rows become the new ones, and the lists stay off
    // the main thread to be freed: a folder of many thousand files costs no stall here.
    const bool plain = normalizedQuery(m_search).isEmpty();
    const QList<FileItem> shown = plain ? m_visible->items() : QList<FileItem>();
    // Edits lead from the rows shown to the new ones, so they fit only when no search filters the
    // rows. Otherwise the version of an empty Edits is passed, which tells the worker to skip
    // them.
    const quint64 version = plain ? m_visible->version() : FileListModel::Edits().version;
    whenDone(m_work.track(QtConcurrent::run([lister = m_lister, folder, shown, version] {
        auto listed = std::make_shared<Listed>();
        listed->listing = lister(folder);
        if (version != FileListModel::Edits().version)
            listed->edits = FileListModel::edits(shown, version, listed->listing.items);
        return listed;
    })), this, [this, generation, folder](const std::shared_ptr<Listed> &result) {
        Listed listed = std::move(*result);
        if (generation == m_generation) {
            // Without this the load() below would take the folder for one still being listed and
            // only set the flag again.
            m_listingFolder.clear();
            applyListing(generation, folder, listed.listing, listed.edits);
        }
        OffThreadRelease::release(std::move(listed.listing.items));
        // The generation is checked a second time because applying the result emits signals, and a
        // slot may have started a newer listing. The flag then belongs to that one and is left
        // alone.
        if (generation == m_generation && std::exchange(m_relist, false))
            load();
    });
}

// A failed listing empties the rows and sets the error; a good one fills them. Loading ends only
// after that, so whoever waits for it finds the final rows.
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
    m_operations.setListedTags(listing.error ? QString() : HostFs::standardized(folder.toLocalFile()), listing.tags);
    setLoading(false);
    // Does nothing if the watch from load() still stands; it starts again if stopWatching() ended
    // it while the listing ran.
    watch(folder);
}

// No edits were worked out for tag views, so setItems() compares the lists in full.
void FilesModel::applyTagListing(quint64 generation, const QString &tag, const QList<FileItem> &items)
{
    if (generation != m_generation || tagView() != tag)
        return;
    setItems(items);
    setLoading(false);
}

void FilesModel::watch(const QUrl &folder)
{
    // Listing the same folder again keeps its watch, with no gap in which a change could be
    // missed.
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

// Reached from the watcher and again when the operations finish, so each condition is checked
// afresh both times.
void FilesModel::folderChanged()
{
    // Opening a tag view doesn't end the last folder's watch, so a report can concern a folder
    // that is no longer shown.
    if (!samePlace(QUrl::fromLocalFile(m_watcher->path()), m_current))
        return;
    // While the model's own changes run, the folder is listed once they are done: a listing in
    // the middle of emptying a full Trash would slow it and be out of date at once.
    if (m_operations.operationsPending()) {
        // However many reports come in meanwhile, there is one connection, and it is gone after it
        // fires. Qt can tell duplicates apart only for member functions, so a lambda would not do
        // here.
        connect(&m_operations, &FileOperations::operationsFinished, this, &FilesModel::folderChanged,
            Qt::ConnectionType(Qt::UniqueConnection | Qt::SingleShotConnection));
        return;
    }
    // A reload could take the row away from under the name being typed.
    if (m_view.renaming().isEmpty())
        load();
}

std::optional<QString> FilesModel::tagView() const
{
    return tagNameOf(m_current);
}

// Going to the place already shown changes nothing, history included. The search is cleared before
// load(), which reads it to decide whether row edits can be worked out, and callers that want a
// selection must set it afterwards.
void FilesModel::goTo(const QUrl &url, bool recordHistory)
{
    const QUrl target = standardized(url);
    if (target == m_current)
        return;
    if (recordHistory) {
        m_backStack.append(m_current);
        // A new step ends the way forward. After A, B, C and one step back to B, going to D leaves
        // A and B behind it and nothing ahead.
        m_forwardStack.clear();
        Q_EMIT historyChanged();
    }
    setCurrent(target);
    // The new place shows none of the old one's items while it lists, however slow its disk.
    setItems({});
    setSelection({});
    setSearch(QString());
    m_view.setRenaming(QUrl());
    load();
}

// The stacks are changed here, so goTo() is told not to record the step. At C with A and B behind,
// B is shown, A stays behind and C is put ahead.
void FilesModel::back()
{
    if (m_backStack.isEmpty())
        return;
    const QUrl target = m_backStack.takeLast();
    m_forwardStack.append(m_current);
    Q_EMIT historyChanged();
    goTo(target, false);
}

// The mirror of back(): the place left goes onto the back stack and the rest of the way forward is
// kept.
void FilesModel::forward()
{
    if (m_forwardStack.isEmpty())
        return;
    const QUrl target = m_forwardStack.takeLast();
    m_backStack.append(m_current);
    Q_EMIT historyChanged();
    goTo(target, false);
}

// The top of the private disk is where Up ends, so it never leads from there into the host's
// folders.
void FilesModel::up()
{
    if (m_current == AppPaths::sandboxRoot())
        return;
    // The parent of "/" is "/" itself, so Up stops there too.
    goTo(parentOf(m_current), true);
}

// Selects by URL, so the item need not be listed yet, but it must come after goTo(), which clears
// the selection.
void FilesModel::reveal(const QUrl &url)
{
    const QUrl target = standardized(url);
    goTo(parentOf(target), true);
    setSelection({target});
    m_operations.open(FileItem::appEntry(AppID::files));
}

// The range runs over the rows as shown and replaces the selection. The anchor stays put: with it
// at row 5, choosing row 2 selects 2 to 5, and choosing row 8 next selects 5 to 8. If there is no
// anchor, or it or the target isn't shown, the target alone is selected and becomes the anchor.
void FilesModel::selectRange(const QUrl &to)
{
    QList<QUrl> urls;
    for (const FileItem &item : visibleItems())
        urls.append(item.url);
    const QUrl anchor = m_view.selectionAnchor();
    const qsizetype a = anchor.isEmpty() ? -1 : urls.indexOf(anchor);
    const qsizetype b = urls.indexOf(to);
    if (a >= 0 && b >= 0) {
        QSet<QUrl> range;
        for (qsizetype i = std::min(a, b); i <= std::max(a, b); ++i)
            range.insert(urls.at(i));
        setSelection(range);
        return;
    }
    setSelection({to});
    m_view.setSelectionAnchor(to);
}

QList<FileItem> FilesModel::visibleItems() const
{
    const QString q = normalizedQuery(m_search);
    if (q.isEmpty())
        return m_items;
    QList<FileItem> result;
    // Apps are matched by their translated names, the ones the user sees.
    if (samePlace(m_current, AppPaths::applications())) {
        for (const FileItem &item : m_items) {
            if (L(item.name).contains(q, Qt::CaseInsensitive))
                result.append(item);
        }
        return result;
    }
    // Search results replace the folder's own rows, even if empty. Until there are some, the loop
    // below filters what is already listed.
    if (m_searchResults)
        return *m_searchResults;
    for (const FileItem &item : m_items) {
        // The query is lower-cased already, so the name must be too: typing Rep finds report.pdf.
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
    if (!assignChanged(m_current, url))
        return;
    Q_EMIT currentChanged();
    // The place decides how a search matches, so the rows are worked out again.
    refreshVisible();
}

void FilesModel::setItems(const QList<FileItem> &items)
{
    setItems(items, FileListModel::Edits());
}

// Edits made at version 7 say nothing about rows now at version 8, so their equal flag counts only
// while the versions match; otherwise the lists are compared. Slots of itemsChanged see the new
// items while the list model still has its old rows.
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
    if (assignChanged(m_loading, loading))
        Q_EMIT loadingChanged();
}

// An empty text means no error and is stored as no value, so clearing twice signals at most once.
void FilesModel::setError(const QString &error)
{
    const std::optional<QString> value = error.isEmpty() ? std::nullopt : std::optional(error);
    if (assignChanged(m_error, value))
        Q_EMIT errorChanged();
}

// The rows are marked before the signal, so its slots see both in step. An equal selection ends
// here with no signal.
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
    // Spares a scan of the list for each selected item. With a, b, c shown and c, x, a selected,
    // the result is a, c, x; items not shown come in no set order.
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

// The rows are refreshed from what is at hand before runSearch() is called.
void FilesModel::setSearch(const QString &search)
{
    if (!assignChanged(m_search, search))
        return;
    Q_EMIT searchChanged();
    refreshVisible();
    runSearch();
}

// No value and an empty list differ: the first goes back to filtering the folder's items, the
// second shows no rows.
void FilesModel::setSearchResults(const std::optional<QList<FileItem>> &results)
{
    if (!assignChanged(m_searchResults, results))
        return;
    Q_EMIT searchResultsChanged();
    refreshVisible();
}

QString FilesModel::displayName(const QUrl &url)
{
    return FilePlaces::displayName(url);
}

void FilesModel::newFolder()
{
    m_operations.newFolder(m_current);
}

void FilesModel::rename(const FileItem &item, const QString &name, std::function<void(const QUrl &)> renamed)
{
    // The editing mark is cleared first, as folderChanged() doesn't reload while it is set.
    m_view.setRenaming(QUrl());
    m_operations.rename(item, name, std::move(renamed));
}

bool FilesModel::drop(const QList<QUrl> &urls, const QUrl &folder)
{
    return drop(urls, folder, m_modifiers ? m_modifiers() : QGuiApplication::queryKeyboardModifiers());
}

// True means the drop was handed to the operations, not that it is finished. If they refuse,
// nothing is started.
bool FilesModel::drop(const QList<QUrl> &urls, const QUrl &folder, Qt::KeyboardModifiers held)
{
    const QUrl dest = standardized(folder);
    // One dragged item out of five selected stands for all five; an unselected item, or several
    // URLs, are taken as given.
    const QList<QUrl> items = urls.size() == 1 && m_selection.contains(standardized(urls.first()))
        ? selectionList()
        : urls;
    if (!m_operations.canDrop(items, dest))
        return false;
    if (dest == AppPaths::trashFolder()) {
        m_operations.requestTrash(items);
        return true;
    }
    m_operations.transfer(items, dest, held.testFlag(Qt::AltModifier));
    return true;
}

void FilesModel::paste(bool move)
{
    m_operations.paste(m_current, move);
}

bool FilesModel::canPaste() const
{
    return m_operations.canPaste(m_current);
}

// Takes the rows as shown: items a search hides are not selected, and drop out if they were.
void FilesModel::selectAll()
{
    QSet<QUrl> all;
    for (const FileItem &item : visibleItems())
        all.insert(item.url);
    setSelection(all);
}

// If none of the places was selected, the remaining set is equal and setSelection() signals
// nothing.
void FilesModel::deselect(const QSet<QUrl> &places)
{
    if (m_selection.isEmpty() || places.isEmpty())
        return;
    QSet<QUrl> remaining;
    for (const QUrl &url : m_selection) {
        if (!places.contains(url))
            remaining.insert(url);
    }
    setSelection(remaining);
}

// Text of spaces and tabs alone becomes empty, which counts as no search.
QString FilesModel::normalizedQuery(const QString &text)
{
    return trimmedSpacesAndTabs(text).toLower();
}

#include "moc_FilesModel.cpp"
