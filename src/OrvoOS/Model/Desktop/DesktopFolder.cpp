/*
 * Keeps the desktop's items, selection, rename and icon places in step with the folder on disk. A
 * worker lists the folder, lays it out and compares it with the rows shown; apply then takes the
 * result over. Both watchers, drops and renames lead to reload, which starts that work. Stored
 * positions, layer size and bottom inset are the inputs of the layout: once the object is built, a
 * change to one of them goes through layoutInputsChanged, which lays out the known items at once
 * and outdates a listing under way.
 */
#include "Model/Desktop/DesktopFolder.h"

#include "Core/Properties/AssignChanged.h"
#include "Core/Text/TextTrim.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Model/Desktop/DesktopLayout.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"
#include "Model/Files/FileListing.h"
#include "Model/Files/FilePlaces.h"
#include "Model/Files/OffThreadRelease.h"
#include "Platform/AppPaths.h"
#include "Platform/FolderWatcher.h"
#include "Platform/HostFileSystem.h"
#include "Platform/UserDefaults.h"

#include <QGuiApplication>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

using Identity = std::pair<quint64, quint64>;

// The folder at the path as (device, inode); none when no folder is there.
std::optional<Identity> folderIdentity(const HostFileSystem &disk, const QString &path)
{
    const std::optional<HostFileSystem::Identity> identity = disk.folderIdentity(path);
    if (!identity)
        return std::nullopt;
    return Identity{identity->device, identity->inode};
}

// Positions are stored under this name, so lookups and new entries go through the same
// standardizing.
QString nameOf(const QUrl &url)
{
    return FilePlaces::standardized(url).fileName();
}

// Every item's centre and the items whose icons fall on the layer, in the folder's order.
struct Arranged
{
    QHash<QUrl, QPointF> centers;
    QList<FileItem> drawn;
};

Arranged arrange(const QList<FileItem> &items, const QHash<QString, QPointF> &positions, QSizeF size,
                 double bottomInset)
{
    QList<DesktopLayout::Entry> entries;
    entries.reserve(items.size());
    // Every item enters the layout, also one whose icon falls outside the layer: leaving it out
    // would hand its slot to the next item and shift the grid.
    for (const FileItem &item : items)
        entries.append({item.url, nameOf(item.url)});
    Arranged arranged;
    arranged.centers = DesktopLayout::layout(entries, positions, size, bottomInset);
    for (const FileItem &item : items) {
        if (DesktopLayout::isDrawn(arranged.centers.value(item.url), size))
            arranged.drawn.append(item);
    }
    return arranged;
}

} // namespace

struct DesktopFolder::Listed
{
    FolderListing listing;
    // Selected items that are neither listed nor on the disk any more.
    QSet<QUrl> gone;
    // Compared with m_watched in apply, to tell whether the watch still sits on the folder at this
    // path.
    std::optional<Identity> identity;
    // Laid out with the inputs of this count of changes, and how the rows shown become the drawn.
    quint64 layoutInputs = 0;
    Arranged arranged;
    // Worked out against the rows and the model version copied when the listing started; not
    // filled in when the listing failed.
    FileListModel::Edits edits;
};

DesktopFolder::DesktopFolder(FilesModel &files, UserDefaults &defaults, Clock &clock, const QUrl &folder,
                             QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_defaults(defaults)
    , m_folder(FilePlaces::standardized(folder.isEmpty() ? AppPaths::desktop() : folder))
    , m_icons(new DesktopIconsModel(files.operations().disk(), this))
    , m_watcher(new FolderWatcher(clock, this))
    , m_parentWatcher(new FolderWatcher(clock, this))
{
    // Comes before the first reload, which copies the positions for the worker; loaded later,
    // placed icons would first show up in the grid.
    loadPositions();
    connect(m_watcher, &FolderWatcher::changed, this, &DesktopFolder::reload);
    connect(m_parentWatcher, &FolderWatcher::changed, this, &DesktopFolder::reload);
    m_parentWatcher->watch(HostFs::parentPath(m_folder.toLocalFile()));
    m_watcher->watch(m_folder.toLocalFile());
    reload();
}

DesktopFolder::~DesktopFolder()
{
    // Blocks until the worker is done. Waiting for the latest listing is enough, because reload
    // never starts a second one while one runs.
    m_listed.waitForFinished();
}

bool DesktopFolder::isWatching() const
{
    return m_watcher->isWatching();
}

// A value of the wrong type rejects the whole dictionary and leaves m_positions as it was, since
// the result is assigned only at the end. A list of numbers that is not a pair drops just its own
// icon: [120, 80] is read as x 120, y 80, while [120] is skipped and that icon goes to the grid.
void DesktopFolder::loadPositions()
{
    const auto stored = m_defaults.dictionaryValue(QString::fromLatin1(positionsKey));
    if (!stored)
        return;
    QHash<QString, QPointF> positions;
    for (auto it = stored->cbegin(); it != stored->cend(); ++it) {
        if (it->metaType().id() != QMetaType::QVariantList)
            return;
        const QVariantList pair = it->toList();
        for (const QVariant &number : pair) {
            // Whole numbers are accepted beside doubles, so a stored 120 counts like 120.0.
            const int type = number.metaType().id();
            if (type != QMetaType::Double && type != QMetaType::Int && type != QMetaType::LongLong)
                return;
        }
        if (pair.size() == 2)
            positions.insert(it.key(), QPointF(pair[0].toDouble(), pair[1].toDouble()));
    }
    m_positions = positions;
}

// Writes the whole map, so one call covers all the places set before it.
void DesktopFolder::savePositions()
{
    QVariantMap stored;
    for (auto it = m_positions.cbegin(); it != m_positions.cend(); ++it)
        stored.insert(it.key(), QVariantList{it->x(), it->y()});
    m_defaults.set(QString::fromLatin1(positionsKey), stored);
}

void DesktopFolder::reload()
{
    // One listing at a time: asked again meanwhile, the folder is listed once more afterwards.
    if (m_listing) {
        m_relist = true;
        return;
    }
    m_listing = true;
    m_relist = false;
    const quint64 generation = ++m_generation;
    // The worker gets copies of the selection, positions and rows, so the main thread may change
    // the members while it runs. Qt containers share their data until one side writes, which keeps
    // the copies cheap. The count of layout inputs travels along, so apply can tell whether the
    // arrangement still fits.
    const auto listing = QtConcurrent::run([disk = &m_files.operations().disk(), folder = m_folder,
                                            selection = m_selection, positions = m_positions, size = m_layerSize,
                                            inset = m_bottomInset, inputs = m_layoutInputs, shown = m_icons->items(),
                                            version = m_icons->version()] {
        auto listed = std::make_shared<Listed>();
        listed->listing = FileListing::list(*disk, folder);
        listed->identity = folderIdentity(*disk, folder.toLocalFile());
        QSet<QString> names;
        for (const FileItem &item : listed->listing.items)
            names.insert(nameOf(item.url));
        // An item is gone only when its name is not in the listing and the disk has no such file
        // either. A selected file that exists but is not listed stays selected.
        for (const QUrl &url : selection) {
            if (!names.contains(nameOf(url)) && !disk->exists(url.toLocalFile()))
                listed->gone.insert(url);
        }
        // A failed listing carries no arrangement, and apply then leaves items, centres and rows
        // as they are.
        if (!listed->listing.error) {
            listed->layoutInputs = inputs;
            listed->arranged = arrange(listed->listing.items, positions, size, inset);
            listed->edits = FileListModel::edits(shown, version, listed->arranged.drawn);
        }
        return listed;
    });
    m_listed = QFuture<void>(listing);
    whenDone(listing, this, [this, generation](const std::shared_ptr<Listed> &listed) {
        apply(generation, *listed);
        OffThreadRelease::release(std::move(listed->listing.items));
    });
}

void DesktopFolder::apply(quint64 generation, const Listed &listed)
{
    if (generation != m_generation)
        return;
    m_listing = false;
    // A different device or inode means that the path now holds another folder, none, or one
    // again, and the watch has to follow. Changes inside the same folder leave the pair equal and
    // the watch alone.
    if (listed.identity != m_watched) {
        m_watched = listed.identity;
        arm();
    }
    if (!listed.listing.error) {
        // The worker's arrangement holds only for the inputs it copied. If the listing started at
        // count 4 and a resize has made it 5, its centres and edits are dropped and the new items
        // are laid out here with the current inputs.
        if (listed.layoutInputs == m_layoutInputs) {
            OffThreadRelease::release(std::exchange(m_items, listed.listing.items));
            m_lastLayout = listed.arranged.centers;
            // Centres first, so icons that appear with new items start in their places.
            m_icons->setCenters(m_lastLayout);
            m_icons->setItems(listed.arranged.drawn, listed.edits);
        } else {
            relayout(listed.listing.items);
        }
    }
    // Subtracts from the selection as it is now, not from the worker's copy, so icons selected
    // during the listing stay selected.
    if (!listed.gone.isEmpty())
        setSelection(m_selection - listed.gone);
    // m_listing is already false here, so this call starts a listing instead of only asking for
    // one. isListing() can therefore be true when reloaded is emitted.
    if (std::exchange(m_relist, false))
        reload();
    Q_EMIT reloaded();
}

// Without a folder at the path the watch is dropped; the watch on the parent folder is then what
// leads to the reload that finds a new one.
void DesktopFolder::arm()
{
    if (m_watched)
        m_watcher->watch(m_folder.toLocalFile());
    else
        m_watcher->cancel();
}

void DesktopFolder::relayout()
{
    relayout(items());
}

void DesktopFolder::relayout(const QList<FileItem> &items)
{
    // relayout() passes m_items itself, which has the same data pointer and needs no swap; a new
    // listing replaces the old list.
    if (items.constData() != m_items.constData())
        OffThreadRelease::release(std::exchange(m_items, items));
    const Arranged arranged = arrange(m_items, m_positions, m_layerSize, m_bottomInset);
    m_lastLayout = arranged.centers;
    m_icons->setCenters(m_lastLayout);
    m_icons->setItems(arranged.drawn);
}

void DesktopFolder::layoutInputsChanged()
{
    // Without this count, apply would accept an arrangement made from the old inputs and put the
    // icons back where they were.
    ++m_layoutInputs;
    relayout();
}

// Overwrites the centres of the names given and keeps all others. Saving is left to the caller, so
// a drop of several icons writes the defaults once.
void DesktopFolder::place(const QHash<QString, QPointF> &centers)
{
    if (centers.isEmpty())
        return;
    for (auto it = centers.cbegin(); it != centers.cend(); ++it)
        m_positions.insert(it.key(), *it);
    // The flag is raised and announced before the centres change and lowered after them, so it
    // reads true while the rows tell of their new centres.
    m_placing = true;
    Q_EMIT placingChanged();
    layoutInputsChanged();
    Q_EMIT positionsChanged();
    m_placing = false;
    Q_EMIT placingChanged();
}

void DesktopFolder::setPosition(QPointF center, const QString &name)
{
    place({{name, center}});
    savePositions();
}

bool DesktopFolder::drop(const QList<QUrl> &urls, QPointF point)
{
    QList<QUrl> files;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(FilePlaces::standardized(url));
    }
    if (files.isEmpty())
        return false;
    // Alt is read now: letting go of it after the drop must not turn a copy into a move.
    const Qt::KeyboardModifiers held = m_modifiers ? m_modifiers() : QGuiApplication::queryKeyboardModifiers();

    // One selected icon stands for the whole selection, the dragged one first.
    QList<QUrl> working = files;
    if (files.size() == 1 && m_selection.contains(files.first()))
        working = dragged(files.first());
    const QUrl anchor = working.contains(files.first()) ? files.first() : working.first();
    // An icon without a centre in the last layout gives none, and movedCenter then falls back to a
    // column below the drop point.
    const auto lastOf = [this](const QUrl &url) {
        const auto at = m_lastLayout.constFind(url);
        return at == m_lastLayout.constEnd() ? std::nullopt : std::optional(*at);
    };
    const std::optional<QPointF> anchorLast = lastOf(anchor);

    QHash<QString, QPointF> moved;
    QList<QUrl> incoming;
    for (qsizetype i = 0; i < working.size(); ++i) {
        const QUrl &url = working[i];
        // The parent folder decides whether an icon only moves or its file has to come in. With
        // the anchor at (900, 100) dropped at (500, 300), a selected icon at (900, 200) lands at
        // (500, 400).
        if (FilePlaces::samePlace(url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash), m_folder))
            moved.insert(nameOf(url), DesktopLayout::movedCenter(point, lastOf(url), anchorLast, int(i)));
        else
            incoming.append(url);
    }
    place(moved);

    if (incoming.isEmpty()) {
        savePositions();
        reload();
        return true;
    }
    // Refused files change nothing; icons moved by the same drop keep their places.
    if (!m_files.operations().canDrop(incoming, m_folder)) {
        if (!moved.isEmpty())
            savePositions();
        return !moved.isEmpty();
    }

    // Places are kept for what arrived, under the name it arrived with, once it has; the stored
    // positions are written once for the whole drop.
    QHash<QUrl, QPointF> planned;
    for (qsizetype j = 0; j < incoming.size(); ++j)
        planned.insert(incoming[j], DesktopLayout::stackedCenter(point, int(j)));
    // The callback can outlast this object; the guarded pointer is null by then.
    const QPointer<DesktopFolder> self(this);
    m_files.operations().transfer(incoming, m_folder, held.testFlag(Qt::AltModifier),
                     [self, planned](const FileOperations::Arrivals &arrivals) {
                         if (!self)
                             return;
                         QHash<QString, QPointF> arrived;
                         for (const auto &[from, to] : arrivals)
                             arrived.insert(nameOf(to), planned.value(FilePlaces::standardized(from)));
                         self->place(arrived);
                         self->savePositions();
                         self->reload();
                     });
    reload();
    return true;
}

QList<QUrl> DesktopFolder::dragged(const QUrl &url) const
{
    const QUrl first = FilePlaces::standardized(url);
    if (!m_selection.contains(first))
        return {first};
    // The selection in the desktop's order, so a group drop is the same every time.
    QList<QUrl> urls{first};
    // Holds what is still to be appended: remove answers whether the URL was in the set, so each
    // one is added once.
    QSet<QUrl> rest = m_selection;
    rest.remove(first);
    for (const FileItem &item : items()) {
        if (rest.remove(item.url))
            urls.append(item.url);
    }
    // Selected URLs that are not among the items come last, in the set's own order.
    for (const QUrl &other : std::as_const(rest))
        urls.append(other);
    return urls;
}

void DesktopFolder::click(const QUrl &url, bool toggle)
{
    if (toggle) {
        QSet<QUrl> selection = m_selection;
        if (!selection.remove(url))
            selection.insert(url);
        setSelection(selection);
    } else {
        setSelection({url});
    }
    // A click on the icon being renamed leaves its rename open; a click on another one ends it
    // without going through commitRename.
    if (!m_renaming.isEmpty() && m_renaming != url)
        setRenaming(QUrl());
}

void DesktopFolder::clear()
{
    setSelection({});
    setRenaming(QUrl());
}

// Goes over all items, drawn or not, and replaces the selection, so a band that touches nothing
// clears it.
void DesktopFolder::selectIn(QRectF band)
{
    QSet<QUrl> touched;
    for (const FileItem &item : items()) {
        const auto center = m_lastLayout.constFind(item.url);
        if (center != m_lastLayout.constEnd() && DesktopLayout::hitRect(*center).intersects(band))
            touched.insert(item.url);
    }
    setSelection(touched);
}

// Answers a copy, which stays valid when a call made with it replaces m_items.
std::optional<FileItem> DesktopFolder::itemAt(const QUrl &url) const
{
    for (const FileItem &item : items()) {
        if (item.url == url)
            return item;
    }
    return std::nullopt;
}

// A URL that is not listed does nothing and does not bring Files forward. A package is a directory
// too, but is opened like a file.
void DesktopFolder::open(const QUrl &url)
{
    const auto item = itemAt(url);
    if (!item)
        return;
    if (item->isDirectory && !item->isPackage) {
        m_files.goTo(item->url, true);
    } else {
        m_files.goTo(m_folder, true);
        m_files.operations().open(*item);
    }
    Q_EMIT appOpenRequested(AppID::files);
}

void DesktopFolder::startRename(const QUrl &url)
{
    setSelection({url});
    setRenaming(url);
}

void DesktopFolder::commitRename(const QUrl &url, const QString &text)
{
    const QString name = trimmedSpacesAndTabs(text);
    const auto item = itemAt(url);
    if (item && !name.isEmpty() && name != item->name) {
        // Taken before the rename, because the stored place is filed under the old name.
        const QString oldName = nameOf(url);
        const QPointer<DesktopFolder> self(this);
        m_files.rename(*item, name, [self, oldName](const QUrl &to) {
            // An icon without a stored place sits in the grid; storing one here would pin it.
            if (!self || !self->m_positions.contains(oldName))
                return;
            self->setPosition(self->m_positions.value(oldName), nameOf(to));
        });
    }
    setRenaming(QUrl());
    reload();
}

void DesktopFolder::cancelRename()
{
    setRenaming(QUrl());
}

void DesktopFolder::setSelection(const QSet<QUrl> &selection)
{
    if (!assignChanged(m_selection, selection))
        return;
    // The rows get the new selection before the signal, so a listener that reads them finds them
    // up to date.
    m_icons->setSelection(m_selection);
    Q_EMIT selectionChanged();
}

QList<QUrl> DesktopFolder::selectionList() const
{
    return QList<QUrl>(m_selection.begin(), m_selection.end());
}

void DesktopFolder::setSelectionList(const QList<QUrl> &urls)
{
    setSelection(QSet<QUrl>(urls.begin(), urls.end()));
}

void DesktopFolder::setRenaming(const QUrl &url)
{
    if (assignChanged(m_renaming, url))
        Q_EMIT renamingChanged();
}

void DesktopFolder::setLayerSize(QSizeF size)
{
    if (!assignChanged(m_layerSize, size))
        return;
    // The layout is finished before the signal, so listeners read centres that fit the new size.
    layoutInputsChanged();
    Q_EMIT layerSizeChanged();
}

void DesktopFolder::setBottomInset(double inset)
{
    if (!assignChanged(m_bottomInset, inset))
        return;
    layoutInputsChanged();
    Q_EMIT bottomInsetChanged();
}

#include "moc_DesktopFolder.cpp"
