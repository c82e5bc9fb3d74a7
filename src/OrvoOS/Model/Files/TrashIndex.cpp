#include "Model/Files/TrashIndex.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QHash<QString, QString> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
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

TrashIndex::TrashIndex(QString path)
    : m_path(std::move(path))
    , m_origins(read(m_path))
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

bool TrashIndex::save() const
{
    QJsonObject object;
    {
        QMutexLocker locker(&m_lock);
        for (auto it = m_origins.constBegin(); it != m_origins.constEnd(); ++it)
            object.insert(it.key(), *it);
    }
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}
