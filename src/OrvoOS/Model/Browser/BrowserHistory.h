#pragma once

#include "Core/Clock/Clock.h"
#include "Model/Browser/HistoryEntry.h"

#include <QAbstractListModel>
#include <QFuture>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QThreadPool>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class BrowserPrefs;

// The browser's visited pages, newest first, shared by every Explorer window and kept in one JSON
// file. A visit within 300 s of the newest entry's date at the same address refreshes that entry;
// the list keeps at most 5,000 entries after a visit. A change writes the whole list 0.4 s after
// the last one, and no later than 2 s after the first one not yet written, atomically and off the
// main thread; flush() writes what is not written yet at once. Nothing that changes nothing writes.
//
// The file is read off the main thread when the history is made; changes made meanwhile are
// applied on top of what was read. A file that could not be read whole is set aside before the
// first write replaces it. Rows: id, url, title, date, host.
class BrowserHistory : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the system")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged)

public:
    enum Role { idRole = Qt::UserRole + 1, urlRole, titleRole, dateRole, hostRole };

    static constexpr int maxEntries = 5000;
    static constexpr qint64 repeatWindowMs = 300 * 1000;
    static constexpr qint64 saveDelayMs = 400;
    // Steady browsing keeps moving the write; it still lands this long after the first change.
    static constexpr qint64 longestSaveDelayMs = 2000;

    BrowserHistory(const QString &filePath, const BrowserPrefs &prefs, Clock &clock, QObject *parent = nullptr);
    ~BrowserHistory() override;

    const QList<HistoryEntry> &entries() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    bool isLoaded() const { return m_loaded; }

    // A visit when a page finished loading; only http and https addresses, and only while history
    // is kept.
    void record(const QUrl &url, const QString &title);
    // The newest entry's title, when it is that address.
    void updateTitle(const QUrl &url, const QString &title);
    // Every entry dated at or after the moment; all of them when it is invalid.
    void clear(const QDateTime &since = QDateTime());
    Q_INVOKABLE void clearAll() { clear(); }
    Q_INVOKABLE void clearSince(const QDateTime &since) { clear(since); }
    // The entries whose title or address holds the query (spaces and tabs trimmed), ignoring
    // case; all of them for an empty query.
    QList<HistoryEntry> search(const QString &query) const;
    void remove(const QSet<QUuid> &ids);
    Q_INVOKABLE void remove(const QStringList &ids);
    // Writes now what is not on disk yet, and drops the pending write; waits for writes under way.
    // A write that failed is tried again.
    void flush();
    // Tests: until the file has been read.
    void waitUntilLoaded();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static bool matches(const HistoryEntry &entry, const QString &trimmedQuery);
    static QString trimmedQuery(const QString &query);

Q_SIGNALS:
    void countChanged();
    void loadedChanged();
    // A write failed after the last one succeeded; the entries stay and go with the next write.
    void saveFailed(const QString &reason);

private:
    void apply(std::function<void()> change);
    void finishLoading(const QList<HistoryEntry> &read);
    void save();
    void setEntries(const QList<HistoryEntry> &entries);
    // Whether any row went.
    bool removeRowsWhere(const std::function<bool(const HistoryEntry &)> &test);
    // On the writer thread, or on the caller's once the writer is idle.
    QList<HistoryEntry> readFile();
    void writeFile(const QList<HistoryEntry> &entries, const QDateTime &now);

    QString m_path;
    const BrowserPrefs &m_prefs;
    Clock &m_clock;
    QList<HistoryEntry> m_entries;
    bool m_loaded = false;
    // Changes made before the file was read, applied after.
    QList<std::function<void()>> m_pending;
    Scheduled m_saveTask;
    // Changes not yet handed to a write, and when the first of them was made.
    bool m_unsaved = false;
    qint64 m_firstUnsavedMs = 0;
    // One writer thread, so the read and the writes land in the order they were asked for.
    QThreadPool m_writer;
    QFuture<QList<HistoryEntry>> m_loading;
    // Kept by the writer thread: the file on disk could not be read whole, the last write failed.
    bool m_fileDamaged = false;
    bool m_writeFailed = false;
};

// The history filtered by a query, for the History panel. A query is searched on a thread of the
// model's own, so typing never waits for a long history: the rows of the query before stay until
// the answer comes, only the newest query's answer shows, and a change of the history is searched
// again.
class HistorySearchModel : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BrowserHistory *history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)

public:
    explicit HistorySearchModel(QObject *parent = nullptr);
    ~HistorySearchModel() override;

    BrowserHistory *history() const;
    void setHistory(BrowserHistory *history);
    QString query() const { return m_query; }
    void setQuery(const QString &query);
    // Tests: until the answer to the newest search shows.
    void waitUntilSearched();

Q_SIGNALS:
    void historyChanged();
    void queryChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void search();
    void showAnswer(quint64 serial, const QString &trimmed, const QSet<QUuid> &found);

    QString m_query;
    // The query whose answer shows, and the entries it found; every entry for an empty one.
    QString m_shownQuery;
    QSet<QUuid> m_found;
    quint64 m_serial = 0;
    QList<QMetaObject::Connection> m_historyChanges;
    // Last, so that it is gone (its searches ended) before what they report to.
    QThreadPool m_searcher;
};
