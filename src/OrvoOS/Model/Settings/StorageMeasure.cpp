/*
 * Adds up the disk space of a set of folders on a worker thread and reports it by signal. measure
 * numbers each request, stops the one before it and queues a walk; the finished list is posted to
 * the application's thread and emitted with that number, so a receiver can tell which request it
 * answers. An atomic flag shared with the walk is the only way to end it early.
 */
#include "Model/Settings/StorageMeasure.h"

#include "Core/Localization/Localization.h"
#include "Platform/AppPaths.h"
#include "Platform/HostFileSystem.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStorageInfo>
#include <QThreadPool>

using namespace Qt::StringLiterals;

QList<StorageMeasure::Folder> StorageMeasure::standardFolders()
{
    return {
        {textKey(u"Desktop"_s), AppPaths::desktop().toLocalFile()},
        {textKey(u"Documents"_s), AppPaths::documents().toLocalFile()},
        {textKey(u"Downloads"_s), AppPaths::downloads().toLocalFile()},
        {textKey(u"folder.music"_s), AppPaths::music().toLocalFile()},
        {textKey(u"Pictures"_s), AppPaths::pictures().toLocalFile()},
        {textKey(u"Movies"_s), AppPaths::movies().toLocalFile()},
        {textKey(u"Trash"_s), AppPaths::trashFolder().toLocalFile()},
    };
}

StorageMeasure::StorageMeasure(HostFileSystem &disk, QList<Folder> folders, QObject *parent)
    : QObject(parent)
    , m_disk(disk)
    , m_folders(std::move(folders))
    , m_walker(std::make_unique<QThreadPool>())
{
    // One walk at a time: a stopped one gives way at its next entry.
    m_walker->setMaxThreadCount(1);
}

StorageMeasure::~StorageMeasure()
{
    // Set before the members go: destroying the pool waits for its running walk, which uses the
    // disk, and the flag keeps that wait short.
    if (m_stopped)
        m_stopped->store(true);
}

int StorageMeasure::measure()
{
    const int measurement = ++m_next;
    if (m_stopped)
        m_stopped->store(true);
    // Each walk gets its own flag. Clearing the old one instead would set a stopped walk going
    // again.
    m_stopped = std::make_shared<std::atomic_bool>(false);
    QPointer<StorageMeasure> self(this);
    HostFileSystem *disk = &m_disk;
    // Copied, so the worker never reads the object's members.
    const QList<Folder> folders = m_folders;
    m_walker->start([self, disk, folders, flag = m_stopped, measurement] {
        const auto stopped = [flag] { return flag->load(); };
        QVariantList sizes;
        for (const Folder &folder : folders) {
            if (stopped())
                return;
            sizes.append(QVariantMap{{u"name"_s, folder.name}, {u"bytes"_s, size(*disk, folder.path, stopped)}});
        }
        // A stop during the last folder may have cut its size short, so the whole list is dropped.
        if (stopped())
            return;
        // The application object outlives the measure; the answer is dropped if the measure is gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, measurement, sizes] {
                if (self)
                    Q_EMIT self->measured(measurement, sizes);
            },
            Qt::QueuedConnection);
    });
    return measurement;
}

void StorageMeasure::stop(int measurement)
{
    // An older number does nothing, so a late stop cannot end a newer measurement.
    if (measurement == m_next && m_stopped)
        m_stopped->store(true);
}

QVariantMap StorageMeasure::volume()
{
    const QStorageInfo root(u"/"_s);
    if (!root.isValid() || !root.isReady())
        return {};
    // The free figure is what this user may fill, which can be less than all the unused space.
    return {{u"total"_s, root.bytesTotal()}, {u"free"_s, root.bytesAvailable()}};
}

qint64 StorageMeasure::size(const HostFileSystem &disk, const QString &folder, const std::function<bool()> &stopped)
{
    if (folder.isEmpty())
        return 0;
    // A folder whose size cannot be had counts as 0 and keeps its place in the list.
    return disk.filesAllocatedSize(folder, stopped).value_or(0);
}

#include "moc_StorageMeasure.cpp"
