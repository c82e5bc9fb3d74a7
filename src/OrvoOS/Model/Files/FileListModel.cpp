/*
 * Holds the rows a view shows and tells it how they change. setItems() follows a plan from
 * edits(), made here or by the caller: it either resets the model or has apply() walk both lists,
 * and during that walk at() and rowCount() answer from a half-edited state. Kinds take a path of
 * their own: data() notes rows that lack one, typeWaiting() sends them to a worker as a batch, and
 * typed() stores the answers and signals the rows.
 */
#include "Model/Files/FileListModel.h"

#include "Model/Files/FileListing.h"

#include "Model/Files/OffThreadRelease.h"
#include "Model/Files/WorkerLanes.h"
#include "Core/WorkScheduler/WorkerResult.h"
#include "Platform/HostFileSystem.h"

#include <QIcon>
#include <QMimeDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

FileListModel::FileListModel(const HostFileSystem &disk, QObject *parent)
    : QAbstractListModel(parent)
    , m_disk(disk)
{
}

void FileListModel::setItems(const QList<FileItem> &items)
{
    setItems(items, Edits());
}

void FileListModel::setItems(const QList<FileItem> &items, const Edits &worked)
{
    Edits here;
    // A plan's targets are indexed by the rows of one version, so a plan for another version would
    // move the wrong rows. The default Edits passed by the other overload holds the highest
    // quint64, which a counter rising from 0 does not reach in practice, so it is worked out here.
    if (worked.version != m_version)
        here = FileListModel::edits(m_items, m_version, items);
    const Edits &edits = worked.version == m_version ? worked : here;
    if (edits.equal)
        return;
    const int oldCount = int(m_items.size());
    // Raised before the row signals go out, so code they run already finds plans for the old rows
    // outdated.
    ++m_version;
    if (edits.reset) {
        beginResetModel();
        QList<FileItem> old = std::exchange(m_items, items);
        // A reset forgets the typed kinds as well; rows that views ask for again are typed anew.
        m_kinds.clear();
        endResetModel();
        OffThreadRelease::release(std::move(old));
    } else {
        apply(items, edits.target);
    }
    // Told once per replacement, after all row signals, and not at all when as many rows came as
    // went.
    if (oldCount != int(m_items.size()))
        Q_EMIT countChanged();
}

// A change is told as removals, insertions and data changes when the rows both lists share keep
// their relative order (always so for two sorted listings of one folder), and as a reset
// otherwise, and when it has more runs than views take well one by one.
FileListModel::Edits FileListModel::edits(const QList<FileItem> &from, quint64 version, const QList<FileItem> &to)
{
    Edits edits;
    edits.version = version;
    if (from.size() == to.size() && from == to) {
        edits.equal = true;
        return edits;
    }
    // The default plan is a reset, and it stands here: with one side empty no row is shared that
    // could be kept.
    if (from.isEmpty() || to.isEmpty())
        return edits;
    std::vector<qsizetype> target(size_t(from.size()), -1);
    if (!mapRows(from, to, target))
        return edits; // duplicate identities: no row mapping exists
    qsizetype lastShared = -1;
    qsizetype runs = 0;
    bool removing = false;
    // Counts the runs of removed and inserted rows. From A B C D to A C X D the targets are 0, -1,
    // 1, 3: B opens a removal run, and D landing at 3 instead of 2 reveals an insertion before it,
    // so there are two runs.
    for (qsizetype i = 0; i < from.size(); ++i) {
        const qsizetype row = target[size_t(i)];
        if (row < 0) {
            runs += removing ? 0 : 1;
            removing = true;
            continue;
        }
        removing = false;
        // Shared rows must land at strictly rising places. Targets 1, 0 mean two rows swapped; an
        // equal target means the old list held one address twice. Both end in a reset.
        if (row <= lastShared)
            return edits;
        runs += row > lastShared + 1 ? 1 : 0;
        lastShared = row;
    }
    // New rows after the last shared one form one more run.
    runs += lastShared < to.size() - 1 ? 1 : 0;
    if (lastShared < 0 || runs > kMaxRuns)
        return edits;
    edits.reset = false;
    edits.target = std::move(target);
    return edits;
}

// One pass over both lists: the rows before the one being edited are built up in m_done while
// the old ones are read from m_items, so every signal sees the rows as they are at that moment.
void FileListModel::apply(const QList<FileItem> &items, const std::vector<qsizetype> &target)
{
    m_editing = true;
    m_done.clear();
    m_done.reserve(items.size());
    m_next = 0;
    QList<std::pair<int, int>> changed; // first and last row of each run of changed values
    qsizetype j = 0;
    while (m_next < m_items.size() || j < items.size()) {
        const int row = int(m_done.size());
        if (m_next < m_items.size() && target[size_t(m_next)] < 0) {
            qsizetype end = m_next;
            // Removed rows take their typed kinds with them, so m_kinds does not gather entries
            // for items that are gone.
            while (end < m_items.size() && target[size_t(end)] < 0)
                m_kinds.remove(m_items.at(end++).url);
            beginRemoveRows({}, row, row + int(end - m_next) - 1);
            // Moved between begin and end: a listener to the first signal still finds the rows,
            // and one to the second no longer does.
            m_next = end;
            endRemoveRows();
            continue;
        }
        // The new rows before the next shared one are inserted in one go; once the old rows are
        // used up, that means all the rest. For A B C D becoming A C X D, row 1 is removed, then X
        // is inserted at row 2.
        const qsizetype until = m_next < m_items.size() ? target[size_t(m_next)] : items.size();
        if (j < until) {
            beginInsertRows({}, row, row + int(until - j) - 1);
            for (; j < until; ++j)
                m_done.append(items.at(j));
            endInsertRows();
            continue;
        }
        if (!(m_items.at(m_next) == items.at(j))) {
            // The typed kind belonged to the old values, so it is dropped and looked up again when
            // a view next asks.
            m_kinds.remove(items.at(j).url);
            if (!changed.isEmpty() && changed.last().second == row - 1)
                changed.last().second = row;
            else
                changed.append({row, row});
        }
        m_done.append(items.at(j));
        ++m_next;
        ++j;
    }
    QList<FileItem> old = std::exchange(m_items, std::move(m_done));
    m_done = {};
    m_next = 0;
    m_editing = false;
    OffThreadRelease::release(std::move(old));
    // The row numbers are still right, since every later edit took place below the rows already in
    // m_done. No roles are named, which marks all of them as changed.
    for (const auto &[first, last] : changed)
        Q_EMIT dataChanged(index(first), index(last));
}

// Finds each row of from in to. Names are hashed rather than addresses, which cost several times
// more; the address then confirms the match. Within one folder names are unique; a list where
// they are not (a search across folders) is matched by address. False when to holds one address
// twice.
bool FileListModel::mapRows(const QList<FileItem> &from, const QList<FileItem> &to, std::vector<qsizetype> &target)
{
    QHash<QString, qsizetype> byName;
    byName.reserve(to.size());
    for (qsizetype i = 0; i < to.size(); ++i)
        byName.insert(to.at(i).name, i);
    // Inserting an equal key replaces the earlier one, so fewer keys than rows would mean a
    // repeated name.
    if (byName.size() == to.size()) {
        for (qsizetype i = 0; i < from.size(); ++i) {
            const FileItem &item = from.at(i);
            const auto it = byName.constFind(item.name);
            // A row with a known name but another address keeps -1, and so is removed and inserted
            // rather than kept.
            if (it != byName.constEnd() && to.at(*it).url == item.url)
                target[size_t(i)] = *it;
        }
        return true;
    }
    QHash<QUrl, qsizetype> byUrl;
    byUrl.reserve(to.size());
    for (qsizetype i = 0; i < to.size(); ++i)
        byUrl.insert(to.at(i).url, i);
    if (byUrl.size() != to.size())
        return false;
    for (qsizetype i = 0; i < from.size(); ++i) {
        const auto it = byUrl.constFind(from.at(i).url);
        if (it != byUrl.constEnd())
            target[size_t(i)] = *it;
    }
    return true;
}

const FileItem &FileListModel::at(qsizetype row) const
{
    if (!m_editing)
        return m_items.at(row);
    // With two rows in m_done and m_next at 3, row 2 is the old row 3.
    return row < m_done.size() ? m_done.at(row) : m_items.at(m_next + row - m_done.size());
}

void FileListModel::setSelection(const QSet<QUrl> &selection)
{
    if (selection == m_selection)
        return;
    const QSet<QUrl> changed = (selection - m_selection) + (m_selection - selection);
    // Swapped before the signals below, so a view that reads the rows in answer gets the new
    // state.
    OffThreadRelease::release(std::exchange(m_selection, selection));
    // Runs of rows whose state changed; many of them are told as one change of every row.
    QList<std::pair<int, int>> runs;
    for (qsizetype row = 0; row < m_items.size(); ++row) {
        if (!changed.contains(m_items.at(row).url))
            continue;
        if (!runs.isEmpty() && runs.last().second == row - 1)
            runs.last().second = int(row);
        else
            runs.append({int(row), int(row)});
    }
    if (runs.size() > kMaxRuns)
        runs = {{0, int(m_items.size()) - 1}};
    for (const auto &[first, last] : runs)
        Q_EMIT dataChanged(index(first), index(last), {SelectedRole});
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_editing ? m_done.size() + m_items.size() - m_next : m_items.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FileItem &item = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return item.name;
    case UrlRole:
        return item.url;
    case PathRole:
        return item.url.isLocalFile() ? item.url.toLocalFile() : QString();
    case IsDirectoryRole:
        return item.isDirectory;
    case IsPackageRole:
        return item.isPackage;
    case SizeRole:
        return item.size ? QVariant(*item.size) : QVariant();
    case ModifiedRole:
        return item.modified ? QVariant(*item.modified) : QVariant();
    case KindRole:
        return kindOf(item, index.row());
    case IconNameRole:
        return iconName(item);
    case AppRole: {
        const auto app = item.app();
        return app ? AppIDs::rawValue(*app) : QString();
    }
    case SelectedRole:
        return m_selection.contains(item.url);
    // get() fills in a kind that is already known but starts no lookup; asking for KindRole does.
    case ItemRole:
        return QVariant::fromValue(get(index.row()));
    case TitleRole:
        return FileListing::shownName(item);
    }
    return {};
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    return {
        {UrlRole, "url"},
        {PathRole, "path"},
        {NameRole, "name"},
        {IsDirectoryRole, "isDirectory"},
        {IsPackageRole, "isPackage"},
        {SizeRole, "size"},
        {ModifiedRole, "modified"},
        {KindRole, "kind"},
        {IconNameRole, "iconName"},
        {AppRole, "app"},
        {SelectedRole, "selected"},
        {ItemRole, "item"},
        {TitleRole, "title"},
    };
}

FileItem FileListModel::get(int row) const
{
    // Any row out of range, such as the -1 of indexOf(), gives an empty item.
    if (row < 0 || row >= rowCount())
        return FileItem();
    FileItem item = at(row);
    if (item.kind.isEmpty())
        item.kind = m_kinds.value(item.url);
    return item;
}

QString FileListModel::kindOf(const FileItem &item, qsizetype row) const
{
    if (!item.kind.isEmpty() || !item.url.isLocalFile())
        return item.kind;
    const auto known = m_kinds.constFind(item.url);
    if (known != m_kinds.constEnd())
        return *known;
    // An item already with the worker is not asked for twice. The call is queued only when the
    // first item starts waiting, so later ones join the same batch.
    if (!m_kindsTyping.contains(item.url)) {
        // Every row a view asks for in one pass goes to the worker together.
        if (m_kindsWaiting.isEmpty())
            QMetaObject::invokeMethod(const_cast<FileListModel *>(this), &FileListModel::typeWaiting, Qt::QueuedConnection);
        m_kindsWaiting.insert(item.url, row);
    }
    return {};
}

void FileListModel::typeWaiting()
{
    QList<QUrl> urls = m_kindsWaiting.keys();
    m_kindsTyping.insert(m_kindsWaiting);
    m_kindsWaiting.clear();
    // The work holds the disk's address and its own copy of the urls but no member of the model;
    // the maps are touched only here and in typed().
    whenDone(m_lookups.track(QtConcurrent::run(&WorkerLanes::lookups(), [disk = &m_disk, urls] {
        QHash<QUrl, QString> kinds;
        for (const QUrl &url : urls) {
            const auto entry = disk->entry(url.toLocalFile());
            kinds.insert(url, entry ? entry->kind : QString());
        }
        return kinds;
    })), this, [this](const QHash<QUrl, QString> &kinds) { typed(kinds); });
}

void FileListModel::typed(const QHash<QUrl, QString> &kinds)
{
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it) {
        const qsizetype seen = m_kindsTyping.take(it.key());
        // Rows move only when the list is replaced; then the item is looked for.
        const qsizetype row = seen < m_items.size() && m_items.at(seen).url == it.key() ? seen : indexOf(it.key());
        // An item that has left the list is skipped. Its typing mark is already taken, so it can
        // be asked for again should it return.
        if (row < 0)
            continue;
        // An empty kind is stored too, so an item the disk has no entry for is not looked up each
        // time its row is drawn.
        m_kinds.insert(it.key(), *it);
        Q_EMIT dataChanged(index(int(row)), index(int(row)), {KindRole, ItemRole});
    }
}

int FileListModel::indexOf(const QUrl &url) const
{
    // Goes through at() and rowCount(), so it also finds the right row while edits are applied.
    // The cost grows with the list.
    for (qsizetype row = 0; row < rowCount(); ++row) {
        if (at(row).url == url)
            return int(row);
    }
    return -1;
}

QString FileListModel::iconName(const FileItem &item)
{
    if (item.app())
        return QStringLiteral("application-x-executable");
    if (item.isDirectory)
        return QStringLiteral("folder");
    static const QMimeDatabase db;
    // Judged by the name's extension alone, so no file is opened to draw an icon.
    const QMimeType type = db.mimeTypeForFile(item.name, QMimeDatabase::MatchExtension);
    const QString specific = type.iconName();
    // An icon theme may lack the exact type's icon; the generic one for its family is named then.
    return QIcon::hasThemeIcon(specific) ? specific : type.genericIconName();
}

#include "moc_FileListModel.cpp"
