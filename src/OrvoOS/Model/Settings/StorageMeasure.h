#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <utility>

class HostFileSystem;
class QThreadPool;

// How full the host's disk is, and how much each standard folder of the private disk and its
// Trash take. The folders are walked on a thread of the measure's own, since a large disk keeps a
// walk going for long; each measurement answers with the number measure() gave it, so a pane
// keeps only its own answer. A new measurement stops the one under way, which then answers
// nothing.
class StorageMeasure : public QObject
{
    Q_OBJECT

public:
    struct Folder
    {
        QString name;
        QString path;
    };

    // The folders measured, in the order shown: six of the private disk, then its Trash.
    static QList<Folder> standardFolders();

    StorageMeasure(HostFileSystem &disk, QList<Folder> folders, QObject *parent = nullptr);
    ~StorageMeasure() override;

    // Starts a measurement and returns its number; measured() brings its result.
    Q_INVOKABLE int measure();
    // The pane that asked goes: its measurement, when still the latest, stops and answers nothing.
    Q_INVOKABLE void stop(int measurement);
    // {total, free} in bytes of the volume holding "/"; empty when it can't be read.
    Q_INVOKABLE static QVariantMap volume();
    // The allocated bytes of everything under a folder but the folders themselves; 0 when it is
    // missing or unreadable.
    static qint64 size(const HostFileSystem &disk, const QString &folder, const std::function<bool()> &stopped);

Q_SIGNALS:
    // sizes: one {name, bytes} per folder, in order.
    void measured(int measurement, const QVariantList &sizes);

private:
    HostFileSystem &m_disk;
    QList<Folder> m_folders;
    int m_next = 0;
    // Set to stop the latest measurement.
    std::shared_ptr<std::atomic_bool> m_stopped;
    // Last, so it goes first: it waits for a stopped walk to reach its next entry, since the walk
    // reads the disk.
    std::unique_ptr<QThreadPool> m_walker;
};
