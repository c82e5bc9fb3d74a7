/*
 * Keeps the visited pages in memory, saves them to disk and filters them by a query. Changes pass
 * through apply(), which runs them at once or holds them until the file is read, and then save(),
 * which delays the write so that several changes share one. The writer thread works on copies of
 * the list. HistorySearchModel likewise searches a copy on its own thread, and showAnswer() takes
 * the found ids back unless a newer search has begun.
 */
#include "Model/Browser/BrowserHistory.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Browser/BrowserPrefs.h"
#include "Platform/StateFile.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

BrowserHistory::BrowserHistory(const QString &filePath, const BrowserPrefs &prefs, Clock &clock, QObject *parent)
    : QAbstractListModel(parent)
    , m_path(filePath)
    , m_prefs(prefs)
    , m_clock(clock)
{
    m_writer.setMaxThreadCount(1);
    m_loading = QtConcurrent::run(&m_writer, [this] { return readFile(); });
    auto *watcher = new QFutureWatcher<QList<HistoryEntry>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // waitUntilLoaded() may have finished the load already; a second pass would reset the list
        // to the file's contents and lose later changes.
        if (!m_loaded)
            finishLoading(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(m_loading);
}

BrowserHistory::~BrowserHistory()
{
    // The read and the writes use this object, so they must end first. A save still waiting for
    // its delay is not started here; flush() does that.
    m_writer.waitForDone();
}

QList<HistoryEntry> BrowserHistory::readFile()
{
    const StateFile::Contents contents = StateFile::read(m_path);
    if (contents.bytes.isEmpty()) {
        // No bytes can mean an empty history or a file that could not be read; only the second
        // counts as damage.
        m_fileDamaged = contents.unreadable;
        return {};
    }
    HistoryFile::Decoded decoded = HistoryFile::decode(contents.bytes);
    m_fileDamaged = decoded.damaged;
    return std::move(decoded.entries);
}

void BrowserHistory::writeFile(const QList<HistoryEntry> &entries, const QDateTime &now)
{
    const QString setAsideAs = m_fileDamaged ? StateFile::damagedName(m_path, now) : QString();
    const StateFile::Written written = StateFile::write(m_path, HistoryFile::encode(entries), setAsideAs);
    // The mark stays until the damaged file has really been set aside, so a later write tries
    // again.
    if (written.setAside)
        m_fileDamaged = false;
    // Only the first failure in a row is reported. The signal is queued because this normally runs
    // on the writer thread.
    if (!written.saved && !m_writeFailed)
        QMetaObject::invokeMethod(this, [this, reason = written.error] { Q_EMIT saveFailed(reason); }, Qt::QueuedConnection);
    m_writeFailed = !written.saved;
}

void BrowserHistory::waitUntilLoaded()
{
    if (!m_loaded)
        finishLoading(m_loading.result());
}

void BrowserHistory::finishLoading(const QList<HistoryEntry> &read)
{
    setEntries(read);
    m_loaded = true;
    // The list is emptied before its changes run, in the order they were made. As the history
    // already counts as loaded, a change made from now on runs directly.
    const auto pending = std::exchange(m_pending, {});
    for (const auto &change : pending)
        change();
    Q_EMIT loadedChanged();
}

void BrowserHistory::apply(std::function<void()> change)
{
    if (m_loaded)
        change();
    else
        m_pending.append(std::move(change));
}

void BrowserHistory::setEntries(const QList<HistoryEntry> &entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
    Q_EMIT countChanged();
}

void BrowserHistory::record(const QUrl &url, const QString &title)
{
    if (!m_prefs.privacy()->saveHistory())
        return;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    const QString address = url.toString(QUrl::FullyEncoded);
    // Taken now, not inside the change, so a visit held back during loading keeps its own time.
    const QDateTime now = m_clock.now();
    apply([this, address, title, now] {
        // Only the newest entry is compared, so visiting A, B, A gives three rows. With the newest
        // at 10:00:00, a visit at 10:04:59 refreshes it and one at 10:05:00 adds a row. Each
        // refresh moves the date and so restarts the window.
        if (!m_entries.isEmpty() && m_entries.first().url == address
            && m_entries.first().date.msecsTo(now) < repeatWindowMs) {
            HistoryEntry &newest = m_entries.first();
            // An empty title must not wipe out one already known.
            if (!title.isEmpty())
                newest.title = title;
            newest.date = now;
            Q_EMIT dataChanged(index(0), index(0));
            save();
            return;
        }
        beginInsertRows(QModelIndex(), 0, 0);
        m_entries.prepend(HistoryEntry{QUuid::createUuid(), address, title, now});
        endInsertRows();
        // The oldest entries are at the end: with 5,001 entries, row 5000 goes.
        if (m_entries.size() > maxEntries) {
            beginRemoveRows(QModelIndex(), maxEntries, int(m_entries.size()) - 1);
            m_entries.resize(maxEntries);
            endRemoveRows();
        }
        Q_EMIT countChanged();
        save();
    });
}

void BrowserHistory::updateTitle(const QUrl &url, const QString &title)
{
    if (!m_prefs.privacy()->saveHistory() || title.isEmpty())
        return;
    const QString address = url.toString(QUrl::FullyEncoded);
    apply([this, address, title] {
        // An equal title stops here, so it causes neither a signal nor a write.
        if (m_entries.isEmpty() || m_entries.first().url != address || m_entries.first().title == title)
            return;
        m_entries.first().title = title;
        Q_EMIT dataChanged(index(0), index(0));
        save();
    });
}

void BrowserHistory::clear(const QDateTime &since)
{
    apply([this, since] {
        if (!since.isValid()) {
            if (m_entries.isEmpty())
                return;
            setEntries({});
        } else if (!removeRowsWhere([&](const HistoryEntry &e) { return e.date >= since; })) {
            return;
        }
        save();
    });
}

void BrowserHistory::remove(const QSet<QUuid> &ids)
{
    apply([this, ids] {
        if (removeRowsWhere([&](const HistoryEntry &e) { return ids.contains(e.id); }))
            save();
    });
}

void BrowserHistory::remove(const QStringList &ids)
{
    QSet<QUuid> set;
    for (const QString &id : ids)
        set.insert(QUuid(id));
    remove(set);
}

bool BrowserHistory::removeRowsWhere(const std::function<bool(const HistoryEntry &)> &test)
{
    bool removed = false;
    // From the end, one run of neighbouring rows at a time, so each removal is one signal.
    for (int row = int(m_entries.size()) - 1; row >= 0;) {
        if (!test(m_entries.at(row))) {
            --row;
            continue;
        }
        // With matches at rows 1, 2 and 4, row 4 goes first, then rows 1 to 2 together. Working
        // from the end keeps the lower row numbers valid.
        int first = row;
        while (first > 0 && test(m_entries.at(first - 1)))
            --first;
        beginRemoveRows(QModelIndex(), first, row);
        m_entries.remove(first, row - first + 1);
        endRemoveRows();
        removed = true;
        row = first - 1;
    }
    if (removed)
        Q_EMIT countChanged();
    return removed;
}

QString BrowserHistory::trimmedQuery(const QString &query)
{
    qsizetype start = 0;
    qsizetype end = query.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(query.at(start)))
        ++start;
    while (end > start && blank(query.at(end - 1)))
        --end;
    return query.mid(start, end - start);
}

bool BrowserHistory::matches(const HistoryEntry &entry, const QString &trimmed)
{
    return trimmed.isEmpty() || entry.title.contains(trimmed, Qt::CaseInsensitive)
        || entry.url.contains(trimmed, Qt::CaseInsensitive);
}

QList<HistoryEntry> BrowserHistory::search(const QString &query) const
{
    const QString trimmed = trimmedQuery(query);
    if (trimmed.isEmpty())
        return m_entries;
    QList<HistoryEntry> found;
    for (const HistoryEntry &entry : m_entries) {
        if (matches(entry, trimmed))
            found.append(entry);
    }
    return found;
}

void BrowserHistory::save()
{
    const qint64 now = m_clock.uptimeMs();
    if (!m_unsaved) {
        m_unsaved = true;
        m_firstUnsavedMs = now;
    }
    m_saveTask.cancel();
    // With the first unsaved change at 10,000 ms the limit is 12,000: a change at 10,000 waits 400
    // ms, one at 11,800 waits 200, and one after 12,000 waits 0.
    const qint64 delay = std::clamp(m_firstUnsavedMs + longestSaveDelayMs - now, qint64(0), saveDelayMs);
    m_saveTask = m_clock.after(delay, this, [this] {
        m_unsaved = false;
        // The list is copied here, on the caller's side, so the writer never reads entries while
        // they change.
        m_writer.start([this, entries = m_entries, now = m_clock.now()] { writeFile(entries, now); });
    });
}

void BrowserHistory::flush()
{
    m_saveTask.cancel();
    // Changes made before the file was read land on top of what it holds.
    if (!m_pending.isEmpty())
        waitUntilLoaded();
    // With the writer idle, its failure flag can be read and the file written from this thread
    // without a clash.
    m_writer.waitForDone();
    if (m_unsaved || m_writeFailed) {
        m_unsaved = false;
        writeFile(m_entries, m_clock.now());
    }
}

int BrowserHistory::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant BrowserHistory::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const HistoryEntry &entry = m_entries.at(index.row());
    switch (role) {
    case idRole: return entry.id.toString(QUuid::WithoutBraces);
    case urlRole: return entry.url;
    case Qt::DisplayRole:
    case titleRole: return entry.title;
    case dateRole: return entry.date;
    case hostRole: return entry.host();
    default: return {};
    }
}

QHash<int, QByteArray> BrowserHistory::roleNames() const
{
    return {{idRole, "entryId"}, {urlRole, "url"}, {titleRole, "title"}, {dateRole, "date"}, {hostRole, "host"}};
}

HistorySearchModel::HistorySearchModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    m_searcher.setMaxThreadCount(1);
}

HistorySearchModel::~HistorySearchModel()
{
    // Drops searches not yet begun; the pool's destructor then waits for a running one, which
    // still uses this object.
    m_searcher.clear();
}

BrowserHistory *HistorySearchModel::history() const
{
    return qobject_cast<BrowserHistory *>(sourceModel());
}

void HistorySearchModel::setHistory(BrowserHistory *history)
{
    if (history == sourceModel())
        return;
    // Only these connections are cut, because the base class keeps its own to the source model.
    for (const QMetaObject::Connection &connection : std::exchange(m_historyChanges, {}))
        disconnect(connection);
    setSourceModel(history);
    if (history) {
        m_historyChanges = {connect(history, &QAbstractItemModel::rowsInserted, this, &HistorySearchModel::search),
                            connect(history, &QAbstractItemModel::rowsRemoved, this, &HistorySearchModel::search),
                            connect(history, &QAbstractItemModel::modelReset, this, &HistorySearchModel::search),
                            connect(history, &QAbstractItemModel::dataChanged, this, &HistorySearchModel::search)};
    }
    search();
    Q_EMIT historyChanged();
}

void HistorySearchModel::setQuery(const QString &query)
{
    if (!assignChanged(m_query, query))
        return;
    search();
    Q_EMIT queryChanged();
}

void HistorySearchModel::search()
{
    // Raised for an empty query too, so the answer of a search already running is dropped when it
    // arrives.
    const quint64 serial = ++m_serial;
    const QString trimmed = BrowserHistory::trimmedQuery(m_query);
    const BrowserHistory *source = history();
    if (trimmed.isEmpty() || !source) {
        m_searcher.clear();
        showAnswer(serial, trimmed, {});
        return;
    }
    // A search not begun yet is already out of date.
    m_searcher.clear();
    // The search gets its own copy of the entries and touches no members, so the history may
    // change meanwhile.
    m_searcher.start([this, serial, trimmed, entries = source->entries()] {
        QSet<QUuid> found;
        for (const HistoryEntry &entry : entries) {
            if (BrowserHistory::matches(entry, trimmed))
                found.insert(entry.id);
        }
        QMetaObject::invokeMethod(this, [this, serial, trimmed, found] { showAnswer(serial, trimmed, found); },
                                  Qt::QueuedConnection);
    });
}

void HistorySearchModel::showAnswer(quint64 serial, const QString &trimmed, const QSet<QUuid> &found)
{
    if (serial != m_serial)
        return;
    // The query and its ids change together, so the filter never pairs a newly typed query with
    // old results.
    m_shownQuery = trimmed;
    m_found = found;
    invalidateFilter();
}

void HistorySearchModel::waitUntilSearched()
{
    m_searcher.waitForDone();
    // The finished search has only posted its answer; this delivers it without waiting for the
    // event loop.
    QCoreApplication::sendPostedEvents(this);
}

bool HistorySearchModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const BrowserHistory *source = history();
    if (!source || sourceRow >= source->entries().size())
        return false;
    // Under a query, a newly added row stays hidden until the search its insertion starts has
    // found its id.
    return m_shownQuery.isEmpty() || m_found.contains(source->entries().at(sourceRow).id);
}

#include "moc_BrowserHistory.cpp"
