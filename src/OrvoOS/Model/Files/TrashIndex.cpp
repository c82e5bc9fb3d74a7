/*
 * Loads a JSON object of strings into a hash once, at construction, and from then on answers from
 * memory. Changes made through set and keepOnly reach the disk only when save runs. One mutex
 * guards the hash and the failure flag; it is held neither during the write nor during the failure
 * callback.
 */
#include "Model/Files/TrashIndex.h"

#include "Platform/HostFileSystem.h"

#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QHash<QString, QString> read(const HostFileSystem &disk, const QString &path)
{
    const std::unique_ptr<QIODevice> file = disk.openToRead(path);
    if (!file)
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file->readAll());
    if (!doc.isObject())
        return {};
    QHash<QString, QString> origins;
    const QJsonObject object = doc.object();
    // A record that is not a path is passed over; the others still lead their items back.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            origins.insert(it.key(), it.value().toString());
    }
    return origins;
}

} // namespace

// The initialisers run in declaration order, so m_disk and m_path must stay declared before
// m_origins, which reads through them.
TrashIndex::TrashIndex(HostFileSystem &disk, QString path, SaveFailed saveFailed)
    : m_disk(disk)
    , m_path(std::move(path))
    , m_saveFailed(std::move(saveFailed))
    , m_origins(read(m_disk, m_path))
{
}

QHash<QString, QString> TrashIndex::origins() const
{
    QMutexLocker locker(&m_lock);
    return m_origins;
}

std::optional<QString> TrashIndex::origin(const QString &name) const
{
    QMutexLocker locker(&m_lock);
    const auto it = m_origins.constFind(name);
    return it == m_origins.constEnd() ? std::nullopt : std::optional(*it);
}

void TrashIndex::set(const QString &name, const QString &path)
{
    QMutexLocker locker(&m_lock);
    m_origins.insert(name, path);
}

bool TrashIndex::keepOnly(const QSet<QString> &names)
{
    QMutexLocker locker(&m_lock);
    return m_origins.removeIf([&](QHash<QString, QString>::iterator record) { return !names.contains(record.key()); }) > 0;
}

bool TrashIndex::save()
{
    // The record is copied under the lock and written without it, so readers never wait for the
    // disk. A change made during the write waits for the next save.
    QJsonObject object;
    {
        QMutexLocker locker(&m_lock);
        for (auto it = m_origins.constBegin(); it != m_origins.constEnd(); ++it)
            object.insert(it.key(), *it);
    }
    const std::optional<QString> error = m_disk.writeWhole(m_path, QJsonDocument(object).toJson(QJsonDocument::Compact));
    QMutexLocker locker(&m_lock);
    // Every failing save would say the same; the first of a run says it.
    const bool tell = error && !m_failing;
    m_failing = error.has_value();
    // QMutex is not recursive: the callback may call back into this object only because the lock
    // is released first.
    locker.unlock();
    if (tell && m_saveFailed)
        m_saveFailed(*error);
    return !error;
}
