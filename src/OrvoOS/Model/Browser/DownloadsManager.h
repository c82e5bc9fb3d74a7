#pragma once

#include "Model/Browser/DownloadItem.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The process's list of downloads, newest first; not saved, empty at every launch. Each download
// is written under a name of its own in the download folder: the suggested name is reduced to one
// safe component and the file is created exclusively, so two downloads of one name at once never
// share a file. A download that does not finish leaves no file behind. Rows: item.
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

    // folder answers the download folder at the moment a download begins.
    explicit DownloadsManager(std::function<QString()> folder, QObject *parent = nullptr);

    QList<DownloadItem *> items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    Q_INVOKABLE DownloadItem *itemAt(int row) const;

    // Run when an item finishes (the root posts the "Download Finished" banner).
    void setOnFinish(std::function<void(DownloadItem *)> onFinish) { m_onFinish = std::move(onFinish); }

    // A new item at the front, with its cancel action.
    DownloadItem *begin(const QString &filename, std::function<void()> cancel);
    // Creates the item's file and makes it its destination; none when no file can be created.
    std::optional<QUrl> destination(DownloadItem *item, const QString &suggested);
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
    // Creates a new empty file in the folder under the first free candidate of the safe name;
    // none when the folder cannot take one.
    static std::optional<QString> createUniqueFile(const QString &folder, const QString &suggested);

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
    void removeFile(DownloadItem *item);
    // Recounts the running items and tells of the counts that moved.
    void updateCounts(int oldEnded);

    std::function<QString()> m_folder;
    std::function<void(DownloadItem *)> m_onFinish;
    QList<DownloadItem *> m_items;
    int m_running = 0;
};
