#include "Platform/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

constexpr int kSaveDelayMs = 300;

// Each value is written as a one-member object whose name is its type, so that a bool, an
// integer and a double stay apart and dates and data survive a round trip.
QJsonValue encode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJsonObject{{"bool", value.toBool()}};
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonObject{{"int", QString::number(value.toLongLong())}};
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonObject{{"double", value.toDouble()}};
    case QMetaType::QString:
        return QJsonObject{{"string", value.toString()}};
    case QMetaType::QByteArray:
        return QJsonObject{{"data", QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        return QJsonObject{{"date", value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray items;
        for (const QVariant &item : value.toList())
            items.append(encode(item));
        return QJsonObject{{"array", items}};
    }
    case QMetaType::QVariantMap: {
        QJsonObject members;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            members.insert(it.key(), encode(it.value()));
        return QJsonObject{{"dictionary", members}};
    }
    default:
        return QJsonValue::Undefined;
    }
}

std::optional<QVariant> decode(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString type = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (type == "bool" && v.isBool())
        return QVariant(v.toBool());
    if (type == "int" && v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant::fromValue(n)) : std::nullopt;
    }
    if (type == "double" && v.isDouble())
        return QVariant(v.toDouble());
    if (type == "string" && v.isString())
        return QVariant(v.toString());
    if (type == "data" && v.isString())
        return QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
    if (type == "date" && v.isString()) {
        const QDateTime date = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        return date.isValid() ? std::optional<QVariant>(QVariant(date)) : std::nullopt;
    }
    if (type == "array" && v.isArray()) {
        QVariantList items;
        for (const QJsonValue &item : v.toArray()) {
            auto decoded = decode(item);
            if (!decoded)
                return std::nullopt;
            items.append(*decoded);
        }
        return QVariant(items);
    }
    if (type == "dictionary" && v.isObject()) {
        QVariantMap map;
        const QJsonObject members = v.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            auto decoded = decode(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

template <typename T>
std::optional<T> typed(const QVariant &v, QMetaType::Type type)
{
    if (!v.isValid() || v.typeId() != type)
        return std::nullopt;
    return v.value<T>();
}

} // namespace

UserDefaults::UserDefaults(const QString &filePath, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_path(filePath)
    , m_clock(clock)
{
    load();
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UserDefaults::flush);
}

UserDefaults::~UserDefaults()
{
    flush();
}

QString UserDefaults::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/OrvoOS/UserDefaults.json";
}

void UserDefaults::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // A damaged file, or a damaged entry, reads as absent: the owners fall back to their defaults.
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = decode(it.value()))
            m_values.insert(it.key(), *value);
    }
}

bool UserDefaults::contains(const QString &key) const
{
    return m_values.contains(key);
}

QVariant UserDefaults::value(const QString &key) const
{
    return m_values.value(key);
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    if (!value.isValid() || encode(value).isUndefined()) {
        remove(key);
        return;
    }
    QVariant normalised = value;
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::UInt
        || value.typeId() == QMetaType::ULongLong)
        normalised = QVariant::fromValue(value.toLongLong());
    else if (value.typeId() == QMetaType::Float)
        normalised = QVariant(value.toDouble());
    else if (value.typeId() == QMetaType::QStringList)
        normalised = QVariant(value.toList());
    // The stored form is what a reader gets back after a restart, so keep that and not the input.
    normalised = *decode(encode(normalised));
    m_values.insert(key, normalised);
    scheduleSave();
    Q_EMIT changed(key);
}

void UserDefaults::remove(const QString &key)
{
    if (m_values.remove(key) == 0)
        return;
    scheduleSave();
    Q_EMIT changed(key);
}

std::optional<bool> UserDefaults::boolValue(const QString &key) const
{
    return typed<bool>(value(key), QMetaType::Bool);
}

std::optional<qint64> UserDefaults::intValue(const QString &key) const
{
    return typed<qint64>(value(key), QMetaType::LongLong);
}

std::optional<double> UserDefaults::doubleValue(const QString &key) const
{
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::LongLong)
        return double(v.toLongLong());
    return typed<double>(v, QMetaType::Double);
}

std::optional<QString> UserDefaults::stringValue(const QString &key) const
{
    return typed<QString>(value(key), QMetaType::QString);
}

std::optional<QByteArray> UserDefaults::dataValue(const QString &key) const
{
    return typed<QByteArray>(value(key), QMetaType::QByteArray);
}

std::optional<QDateTime> UserDefaults::dateValue(const QString &key) const
{
    return typed<QDateTime>(value(key), QMetaType::QDateTime);
}

std::optional<QVariantList> UserDefaults::arrayValue(const QString &key) const
{
    return typed<QVariantList>(value(key), QMetaType::QVariantList);
}

std::optional<QVariantMap> UserDefaults::dictionaryValue(const QString &key) const
{
    return typed<QVariantMap>(value(key), QMetaType::QVariantMap);
}

std::optional<QStringList> UserDefaults::stringArrayValue(const QString &key) const
{
    const auto items = arrayValue(key);
    if (!items)
        return std::nullopt;
    QStringList strings;
    for (const QVariant &item : *items) {
        if (item.typeId() != QMetaType::QString)
            return std::nullopt;
        strings.append(item.toString());
    }
    return strings;
}

void UserDefaults::scheduleSave()
{
    m_dirty = true;
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    m_clock.after(kSaveDelayMs, this, [this] {
        m_saveScheduled = false;
        flush();
    });
}

void UserDefaults::flush()
{
    if (!m_dirty)
        return;
    m_dirty = false;
    QJsonObject root;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        root.insert(it.key(), encode(it.value()));
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    file.commit();
}
