/*
 * Drives a file panel from user actions to delivered locations, with disk work on pool threads and
 * panel state changed back in the callbacks. Navigation goes through setCurrent and load, disk
 * changes through changeThenList, and both end in applyListing, which feeds setEntries and then
 * refreshShown. The current folder, the listed entries, the selection and the save name together
 * decide choices, so code that alters one of them must end in updateCanFinish. The generation
 * counter ties a background result to the state it was started for. Work lambdas capture copies of
 * the disk pointer, paths and texts instead of the panel.
 */
#include "Model/FilePanel/FolderPickerPanel.h"

#include "Core/Localization/ByteCountText.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilePlaces.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/HostFileSystem.h"
#include "Platform/HostFs.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Platform/AppPaths.h"

#include <QLocale>
#include <QPointer>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <utility>

namespace {

// New folder names are made here, where the language lives, a batch at a time; the worker takes
// the first free one, and should the whole batch be taken, the next batch follows.
constexpr qint64 kFolderNamesPerTry = 32;

// Joins a folder and a name into a standardized local path; for folder /a/b and name c the joined
// text is /a/b/c. It is also called inside a worker, so it must not depend on panel state.
QString childPath(const QUrl &folder, const QString &name)
{
    return HostFs::standardized(folder.toLocalFile() + QLatin1Char('/') + name);
}

QVariantMap row(const QString &title, const QString &symbol, const QUrl &url)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("symbol"), symbol}, {QStringLiteral("url"), url}};
}

} // namespace

FolderPickerPanel::FolderPickerPanel(const FolderPickerRequest &request, std::shared_ptr<HostFileSystem> disk,
    Formats formats, QObject *parent)
    : QObject(parent)
    , m_mode(request.mode)
    , m_title(request.title)
    , m_prompt(request.prompt)
    , m_fallback(request.fallback.isEmpty() ? QUrl() : FilePlaces::standardized(request.fallback))
    , m_includeMac(request.includeMac)
    , m_foldersToo(request.foldersToo)
    , m_disk(std::move(disk))
    , m_formats(std::move(formats))
    , m_current(FilePlaces::standardized(request.start))
    , m_saveName(request.mode.kind == FolderPickerMode::Kind::save ? request.mode.name : QString())
    , m_marquee(new PanelMarquee(*this))
{
    // The row formatters own a copy of the formats function and call it anew for each text, so a
    // changed regional setting is picked up the next time a size or date is written.
    const Formats shared = m_formats;
    m_rows = new PickerEntryList(
        [shared](qint64 bytes) {
            return byteCountText(shared().locale().qlocale(), bytes);
        },
        [shared](const QDateTime &date) -> QString {
            const RegionalSettings settings = shared();
            return settings.shortDate(date) + QLatin1Char(' ') + settings.time(date, false);
        },
        this);
    // Must follow the creation of m_rows, because choices reads the shown entries through that
    // pointer.
    updateCanFinish();
}

QString FolderPickerPanel::currentName() const
{
    return FilePlaces::displayName(m_current);
}

void FolderPickerPanel::setSearch(const QString &search)
{
    if (!assignChanged(m_search, search))
        return;
    Q_EMIT searchChanged();
    // Filters the entries already in memory; the disk is not read again and the selection is left
    // as it is.
    refreshShown();
}

void FolderPickerPanel::setSaveName(const QString &name)
{
    if (!assignChanged(m_saveName, name))
        return;
    Q_EMIT saveNameChanged();
    // In mode save the typed name is part of what choices looks at, so the default button may
    // switch on or off with each edit.
    updateCanFinish();
}

void FolderPickerPanel::setSaveNameFocused(bool focused)
{
    if (assignChanged(m_saveNameFocused, focused))
        Q_EMIT saveNameFocusedChanged();
}

// Collects a snapshot of the panel for the rules to judge; no value means there is nothing to
// deliver. Both the full entries and the filtered ones are passed, so m_rows must be up to date
// before this is called.
std::optional<QList<QUrl>> FolderPickerPanel::choices() const
{
    FilePanelRules::ChoiceState state;
    state.mode = m_mode;
    state.foldersToo = m_foldersToo;
    state.current = m_current;
    state.entries = m_entries;
    state.shown = m_rows->entries();
    state.selection = m_selection;
    state.saveName = m_saveName;
    return FilePanelRules::choices(state);
}

QVariantList FolderPickerPanel::places() const
{
    QVariantList list;
    const std::pair<QUrl, const char *> standard[] = {
        {AppPaths::desktop(), "menubar.dock.rectangle"},
        {AppPaths::documents(), "doc"},
        {AppPaths::downloads(), "arrow.down.circle"},
        {AppPaths::music(), "music.note"},
        {AppPaths::pictures(), "photo"},
        {AppPaths::movies(), "film"},
    };
    for (const auto &[folder, symbol] : standard)
        list.append(row(FilePlaces::displayName(folder), QString::fromLatin1(symbol), folder));
    return list;
}

QVariantList FolderPickerPanel::locations() const
{
    QVariantList list{row(FilePlaces::displayName(AppPaths::sandboxRoot()), QStringLiteral("internaldrive"),
        AppPaths::sandboxRoot())};
    // The host disk is offered as a row under the same flag that go passes to the root check, so
    // the sidebar and navigation agree on what may be opened.
    if (m_includeMac) {
        list.append(row(FilePlaces::displayName(AppPaths::macDisk()), QStringLiteral("externaldrive.fill"),
            AppPaths::macDisk()));
    }
    return list;
}

void FolderPickerPanel::show()
{
    if (m_shown)
        return;
    // Set before anything else happens, so a repeated call, even one made from a signal below,
    // cannot start a second first listing.
    m_shown = true;
    load();
    // Publishes the requested start at once, without waiting for the listing. Should the fallback
    // replace it, applyListing publishes the folder again.
    Q_EMIT shownFolderChanged(m_current);
    if (m_mode.kind == FolderPickerMode::Kind::save)
        setSaveNameFocused(true);
}

void FolderPickerPanel::go(const QUrl &url)
{
    const QUrl folder = FilePlaces::standardized(url);
    // Comparison and root check use the standardized form, so another spelling of the shown folder
    // adds no history entry.
    if (folder == m_current || !FilePanelRules::root(folder, m_includeMac))
        return;
    m_back.append(m_current);
    // A fresh visit drops the forward branch. With back [A, B] and C shown, goBack shows B with
    // back [A] and forward [C]; going to D then gives back [A, B] and an empty forward list.
    m_forward.clear();
    Q_EMIT historyChanged();
    setCurrent(folder);
}

void FolderPickerPanel::goBack()
{
    if (m_back.isEmpty())
        return;
    const QUrl folder = m_back.takeLast();
    m_forward.append(m_current);
    // Emitted after both stacks are settled but before the folder switches, so a listener reading
    // current here still sees the folder being left.
    Q_EMIT historyChanged();
    setCurrent(folder);
}

void FolderPickerPanel::goForward()
{
    if (m_forward.isEmpty())
        return;
    const QUrl folder = m_forward.takeLast();
    m_back.append(m_current);
    Q_EMIT historyChanged();
    setCurrent(folder);
}

MenuItems FolderPickerPanel::ancestorMenu()
{
    MenuItems menu;
    const QList<QUrl> folders = ancestors();
    // The menu may outlive the panel: a request can end while it is open.
    const QPointer<FolderPickerPanel> self(this);
    // Walked backwards because ancestors starts at the shown folder and climbs to the root, while
    // the menu wants the root on top.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        const QUrl folder = *it;
        menu.items.append(MenuItem::button(FilePlaces::displayName(folder), [self, folder] {
            if (self)
                self->go(folder);
        }, {.icon = QStringLiteral("folder"), .plainTitle = true}));
    }
    return menu;
}

void FolderPickerPanel::setCurrent(const QUrl &folder)
{
    m_current = folder;
    Q_EMIT currentChanged();
    // The old folder's rows go at once: nothing of it may be chosen while the new one is read.
    setEntries({}, {});
    // Clears the selection and bumps the generation, which makes any listing or change still
    // running for the previous folder stale.
    load();
    Q_EMIT shownFolderChanged(m_current);
}

void FolderPickerPanel::click(int row, int modifiers)
{
    const QList<FileItem> &rows = m_rows->entries();
    // The row number comes from the view and may refer to a list that has since shrunk, so it is
    // checked against the present rows.
    if (row < 0 || row >= rows.size())
        return;
    setSelection(FilePanelRules::click(m_selection, rows.at(row), m_mode, m_foldersToo, rows,
        Qt::KeyboardModifiers(modifiers)));
}

void FolderPickerPanel::doubleClick(int row)
{
    const QList<FileItem> &rows = m_rows->entries();
    if (row < 0 || row >= rows.size())
        return;
    // Copied on purpose: go empties the row list through setCurrent, and a reference into that
    // list would dangle while its url is still in use.
    const FileItem entry = rows.at(row);
    if (entry.isDirectory) {
        go(entry.url);
        return;
    }
    if (!FilePanelRules::selectable(entry, m_mode))
        return;
    // In mode files a double click delivers the whole current selection, when there is one to
    // deliver; otherwise the clicked entry alone is delivered below.
    if (m_mode.kind == FolderPickerMode::Kind::files) {
        if (const auto urls = choices()) {
            Q_EMIT finishRequested(*urls);
            return;
        }
    }
    Q_EMIT finishRequested({entry.url});
}

void FolderPickerPanel::clearSelection()
{
    setSelection({});
}

void FolderPickerPanel::rename(const QUrl &url, const QString &name)
{
    // Ends the in-place edit first, so the field closes even when the entry has gone, the name is
    // refused or the disk operation fails.
    setRenaming(QUrl());
    // Searches all entries rather than the shown rows, so an entry that the search filter hides
    // meanwhile can still be renamed.
    const auto entry = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const FileItem &e) { return e.url == url; });
    if (entry == m_entries.cend())
        return;
    const std::optional<QString> newName = FilePanelRules::newName(name, entry->name);
    if (!newName)
        return;
    const QString from = url.toLocalFile();
    const QString to = childPath(QUrl::fromLocalFile(HostFs::parentPath(from)), *newName);
    // The existence test and the move run together on the worker, since either may block on a slow
    // disk. A true result from move counts as failure and leaves made empty, in which case the
    // landing callback is not run and the old listing stays.
    changeThenList(
        [disk = m_disk, from, to] {
            // Nothing is ever renamed over an existing item.
            if (disk->exists(to) || disk->move(from, to))
                return Changed{};
            return Changed{QUrl::fromLocalFile(to)};
        },
        [this](const Changed &changed) { setSelection({*changed.made, {}}); });
}

void FolderPickerPanel::cancelRename()
{
    setRenaming(QUrl());
}

void FolderPickerPanel::createFolder()
{
    makeFolder(1);
}

void FolderPickerPanel::makeFolder(qint64 from)
{
    // A batch starting at 1 holds the plain name followed by numbers 2 to 32; the next one starts
    // at 33 and ends at 64. Texts are looked up here so the worker needs no translation.
    QStringList names;
    for (qint64 n = from; n < from + kFolderNamesPerTry; ++n) {
        names.append(n == 1 ? L(QStringLiteral("untitled folder"))
                            : LF(QStringLiteral("untitled folder %lld"), {n}));
    }
    // Fixed now, so the folder is made where the user asked for it even if the panel moves
    // elsewhere before the worker runs.
    const QUrl folder = m_current;
    changeThenList(
        [disk = m_disk, folder, names] {
            for (const QString &name : names) {
                const QString path = childPath(folder, name);
                if (disk->exists(path))
                    continue;
                // A true result means the folder could not be made. The loop stops there instead
                // of trying further names, as only a taken name is a reason to go on.
                if (disk->makeFolder(path))
                    return Changed{};
                return Changed{QUrl::fromLocalFile(path)};
            }
            return Changed{std::nullopt, true};
        },
        [this, from](const Changed &changed) {
            if (changed.namesUsedUp) {
                makeFolder(from + kFolderNamesPerTry);
                return;
            }
            setSelection({*changed.made, {}});
            // Comes after the fresh listing is applied, so the row to be edited already exists.
            setRenaming(*changed.made);
        });
}

void FolderPickerPanel::accept()
{
    const std::optional<QList<QUrl>> urls = choices();
    if (!urls)
        return;
    if (m_mode.kind != FolderPickerMode::Kind::save) {
        Q_EMIT finishRequested(*urls);
        return;
    }
    // The check is asynchronous, so a second press of Return before it ends would otherwise ask or
    // deliver twice.
    if (m_checkingTarget)
        return;
    m_checkingTarget = true;
    const QUrl target = urls->constFirst();
    whenDone(QtConcurrent::run([disk = m_disk, path = target.toLocalFile()]() -> std::optional<bool> {
        // Whatever is there counts, a link to nowhere too; it tells whether it is a folder.
        const auto entry = disk->entry(path);
        return entry ? std::optional<bool>(entry->isDirectory) : std::nullopt;
    }), this, [this, target](const std::optional<bool> &taken) {
        // Released before the signals, so that the user can change the name and save again if the
        // replacement is declined.
        m_checkingTarget = false;
        if (taken)
            Q_EMIT targetTaken(target, *taken);
        else
            Q_EMIT finishRequested({target});
    });
}

void FolderPickerPanel::cancel()
{
    // An empty list is the signal's form of a cancelled request.
    Q_EMIT finishRequested({});
}

// Gathers on the panel's side everything a listing needs, including translated texts and place
// names, so that the worker can run without touching the panel. Place names are keyed by local
// path, the same form the listing looks them up by.
PanelListingInput FolderPickerPanel::listingInput() const
{
    PanelListingInput input;
    input.disk = m_disk;
    input.folder = m_current;
    input.mode = m_mode;
    for (const QUrl &place : {AppPaths::desktop(), AppPaths::documents(), AppPaths::downloads(),
             AppPaths::music(), AppPaths::pictures(), AppPaths::movies()})
        input.placeNames.insert(place.toLocalFile(), FilePlaces::displayName(place));
    input.folderKind = L(QStringLiteral("Folder"));
    input.documentKind = L(QStringLiteral("Document"));
    return input;
}

void FolderPickerPanel::load()
{
    setSelection({});
    PanelListingInput input = listingInput();
    // Only the first listing may fall back: later ones show the folder the user went to.
    input.fallback = std::exchange(m_fallback, QUrl());
    // If listing 1 is still running when the user moves on, listing 2 starts; the result of 1 then
    // fails the comparison and is dropped, and the loading flag stays on until 2 lands.
    const quint64 generation = ++m_generation;
    setLoading(true);
    whenDone(QtConcurrent::run([input] { return listPanelFolder(input); }), this,
        [this, generation](const PanelListing &listing) {
            if (generation != m_generation)
                return;
            setLoading(false);
            applyListing(listing);
        });
}

void FolderPickerPanel::changeThenList(Change change, std::function<void(const Changed &)> landed)
{
    struct Outcome
    {
        Changed changed;
        std::optional<PanelListing> listing;
    };
    const PanelListingInput input = listingInput();
    // A change started while a listing of this folder is on its way lands with a newer listing
    // of the same folder; one started before the user went elsewhere lands nowhere.
    const quint64 generation = m_generation;
    whenDone(QtConcurrent::run([input, change] {
        Outcome outcome{change(), std::nullopt};
        // Listed in the same job, straight after the change, so the result contains the new or
        // renamed item that the landing callback selects. A failed change skips the listing.
        if (outcome.changed.made)
            outcome.listing = listPanelFolder(input);
        return outcome;
    }), this, [this, generation, landed](const Outcome &outcome) {
        if (generation != m_generation)
            return;
        // Handled before the listing test, because a used-up batch has no listing. The generation
        // is left alone, so the next batch belongs to the same folder state.
        if (outcome.changed.namesUsedUp) {
            landed(outcome.changed);
            return;
        }
        if (!outcome.listing)
            return;
        // Outdates a listing that was already running. If both started at generation 5, this makes
        // it 6 and the older listing is dropped on arrival; as that one then cannot clear the
        // loading flag, it is cleared here.
        ++m_generation;
        setLoading(false);
        setSelection({});
        applyListing(*outcome.listing);
        landed(outcome.changed);
    });
}

void FolderPickerPanel::applyListing(const PanelListing &listing)
{
    // The history stacks are left untouched, so going back does not lead to the start that could
    // not be shown.
    if (listing.folder != m_current) {
        // The start was no folder any more; its fallback is shown instead, as where the panel began.
        m_current = listing.folder;
        Q_EMIT currentChanged();
        Q_EMIT shownFolderChanged(m_current);
    }
    setEntries(listing.entries, listing.selectable);
}

void FolderPickerPanel::setEntries(const QList<FileItem> &entries, const QList<bool> &selectable)
{
    m_entries = entries;
    m_selectable = selectable;
    refreshShown();
}

// Rebuilds the filtered rows with their selectable and selected flags as three lists of equal
// length. The rules return indices into m_entries: if they return 0 and 3, shown rows 0 and 1 take
// the entries and flags stored at 0 and 3.
void FolderPickerPanel::refreshShown()
{
    QList<FileItem> shownEntries;
    QList<bool> shownSelectable;
    QList<bool> on;
    const QList<qsizetype> rows = FilePanelRules::shownRows(m_entries, m_search);
    shownEntries.reserve(rows.size());
    shownSelectable.reserve(rows.size());
    on.reserve(rows.size());
    for (qsizetype i : rows) {
        const FileItem &entry = m_entries.at(i);
        shownEntries.append(entry);
        // value gives false for an index beyond the list, so an entry without a verdict is shown
        // as not selectable.
        shownSelectable.append(m_selectable.value(i));
        on.append(FilePanelRules::isOn(m_selection, entry, m_mode));
    }
    m_rows->setEntries(shownEntries, shownSelectable, on);
    updateCanFinish();
}

void FolderPickerPanel::setSelection(const FilePanelRules::Selection &selection)
{
    if (!assignChanged(m_selection, selection))
        return;
    // Row flags are renewed before the signal, so a listener sees rows that match the new
    // selection.
    updateOn();
    Q_EMIT selectionChanged();
    updateCanFinish();
}

// Recomputes the selected flags for the rows as they stand; unlike refreshShown it leaves the
// entries and the filter alone.
void FolderPickerPanel::updateOn()
{
    const QList<FileItem> &rows = m_rows->entries();
    QList<bool> on;
    on.reserve(rows.size());
    for (const FileItem &entry : rows)
        on.append(FilePanelRules::isOn(m_selection, entry, m_mode));
    m_rows->setOn(on);
}

// An empty url means that no entry is being renamed.
void FolderPickerPanel::setRenaming(const QUrl &url)
{
    if (assignChanged(m_renaming, url))
        Q_EMIT renamingChanged();
}

void FolderPickerPanel::setLoading(bool loading)
{
    if (assignChanged(m_loading, loading))
        Q_EMIT loadingChanged();
}

// Caches whether choices has a result, so the signal goes out when the answer flips and not on
// every edit or click.
void FolderPickerPanel::updateCanFinish()
{
    const bool can = choices().has_value();
    if (assignChanged(m_canFinish, can))
        Q_EMIT canFinishChanged();
}

#include "moc_FolderPickerPanel.cpp"
