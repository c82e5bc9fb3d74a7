#pragma once

#include "Model/Browser/DownloadItem.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QFuture>
#include <QPointer>
#include <QHash>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <mutex>
#include <optional>

class HostFileSystem;

// The process's list of downloads, newest first; not saved, empty at every launch. The engine
// writes each download under a hidden name of its own (".partial-<UUID>") in the download folder,
// and the file takes its name there only once complete: the suggested name reduced to one safe
// component, numbered past what exists and what running downloads have taken, and never replacing
// anything. A download that does not finish leaves no file behind; what a killed process left is
// removed at the next start. Rows: item.
class DownloadsManager : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the system")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(double overallProgress READ overallProgress NOTIFY overallProgressChanged)
    Q_PROPERTY(int runningCount READ runningCount NOTIFY runningCountChanged)
    Q_PROPERTY(int endedCount READ endedCount NOTIFY endedCountChanged)

public:
    enum Role { itemRole = Qt::UserRole + 1 };

    // folder answers the download folder at the moment a download begins; empty refuses downloads.
    // Partial files older than the manager are removed from it, off the main thread; the manager
    // waits for that at its end. The disk outlives the manager.
    DownloadsManager(HostFileSystem &disk, std::function<QString()> folder, QObject *parent = nullptr);
    ~DownloadsManager() override;

    QList<DownloadItem *> items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    Q_INVOKABLE DownloadItem *itemAt(int row) const;

    // Run when an item finishes (the root posts the "Download Finished" banner).
    void setOnFinish(std::function<void(DownloadItem *)> onFinish) { m_onFinish = std::move(onFinish); }

    // A new item at the front, with its cancel action.
    DownloadItem *begin(const QString &filename, std::function<void()> cancel);
    // A fresh hidden path in the download folder for the engine to write a download to; none when
    // there is no download folder to write to.
    std::optional<QString> partialPath() const;
    // Gives the item the file the engine writes to and the name the file will take, beside it:
    // its filename and destination.
    void place(DownloadItem *item, const QString &suggested, const QString &partial);
    // The complete file takes its name (the next free one when that was taken meanwhile); an item
    // whose file cannot be named fails instead.
    void finish(DownloadItem *item);
    // Nothing for a cancelled item.
    void fail(DownloadItem *item, const QString &message);
    Q_INVOKABLE void cancel(DownloadItem *item);
    // Removes every item that is not downloading; the others keep their order.
    Q_INVOKABLE void clearFinished();
    // The mean progress of the items downloading; 0 without any.
    double overallProgress() const;
    // Items downloading, and items finished, failed or cancelled.
    int runningCount() const { return m_running; }
    int endedCount() const { return int(m_items.size()) - m_running; }

    // The suggested name as one safe file name: separators become "-", control and format
    // characters go, leading dots and spaces go, at most 255 bytes; "Download" when nothing is left.
    static QString safeName(const QString &suggested);
    // The nth candidate of a name: the name itself, then "base 2.ext", "base 3.ext"... (only the
    // last extension counts).
    static QString numberedName(const QString &name, int n);
    // Whether a name in the download folder is one the engine writes a download to.
    static bool isPartialName(const QString &name);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();
    void overallProgressChanged();
    void runningCountChanged();
    void endedCountChanged();
    // A new item is at the front (the window may open its downloads list).
    void started(DownloadItem *item);

private:
    // The first candidate of the name in the folder that is neither on the disk nor taken by a
    // running download.
    QString freePath(const QString &folder, const QString &name) const;
    // Removes what the engine wrote for the item and gives its name back.
    void dropPartial(DownloadItem *item);
    void removeLeftovers(const QDateTime &startedAt);
    // Whether a partial name, with or without the engine's suffix, is one this run handed out.
    bool isHandedOut(const QString &partialName) const;
    // Recounts the running items and tells of the counts that moved.
    void updateCounts(int oldEnded);

    HostFileSystem &m_disk;
    std::function<QString()> m_folder;
    std::function<void(DownloadItem *)> m_onFinish;
    QList<DownloadItem *> m_items;
    int m_running = 0;
    // The paths running downloads will take once complete.
    QSet<QString> m_taken;
    // The safe name each running download was placed under, numbered anew if its path is taken.
    QHash<const DownloadItem *, QString> m_names;
    // The partial names this run handed out: the start's sweep never takes them, whatever time a
    // coarse or stepped clock gave their files.
    mutable std::mutex m_handedOutMutex;
    mutable QSet<QString> m_handedOut;
    QFuture<void> m_leftovers;
};
