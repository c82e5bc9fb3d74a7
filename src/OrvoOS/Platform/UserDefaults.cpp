/*
 * Keeps preferences in a map in memory and mirrors that map into one JSON file. Reads are answered
 * from the map alone; set() and remove() change it, count m_revision up and arm a timer, whose end
 * hands the whole map to a single worker thread. finishWrite() takes each result, recording the
 * revision now on disk or arming a retry with a longer wait. flush() takes the same path without
 * the timer, first waiting for a running write so that two never touch the file at once. The
 * members are used only on the owner's thread; the worker sees just the arguments passed to
 * write().
 */
#include "Platform/UserDefaults.h"

#include "Core/WorkScheduler/IdleThreads.h"
#include "Platform/StateFile.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kSaveDelayMs = 300;
// A failed write is tried again after 1 s, then after twice as long each time, up to a minute.
constexpr qint64 kFirstRetryMs = 1000;
constexpr qint64 kLongestRetryMs = 60000;

// Each value is written as a one-member object whose name is its type, so that a bool, an
// integer and a double stay apart and dates and data survive a round trip. Nothing for a value
// the file cannot hold.
std::optional<QJsonValue> encode(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QJsonObject{{QStringLiteral("bool"), value.toBool()}};
    case QMetaType::ULongLong:
        // toLongLong() would turn a larger number negative. 9223372036854775807 still fits and
        // goes on to the integer case; one more is refused.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        [[fallthrough]];
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        // Integers are written as text, since many JSON readers hold numbers as doubles and would
        // round the large ones: 9007199254740993 would become 9007199254740992.
        return QJsonObject{{QStringLiteral("int"), QString::number(value.toLongLong())}};
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no infinities and no NaN.
        if (!std::isfinite(value.toDouble()))
            return std::nullopt;
        return QJsonObject{{QStringLiteral("double"), value.toDouble()}};
    case QMetaType::QString:
        return QJsonObject{{QStringLiteral("string"), value.toString()}};
    case QMetaType::QByteArray:
        return QJsonObject{{QStringLiteral("data"), QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        // The instant is kept but its zone is not: 12:00:00.250 at +02:00 is written as
        // 10:00:00.250Z.
        return QJsonObject{{QStringLiteral("date"), date.toUTC().toString(Qt::ISODateWithMs)}};
    }
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray items;
        // toList() also turns a string list into a list of variants, so both kinds share this
        // loop. One item that can't be encoded refuses the whole list, never just that item. A
        // list of 1 and "a" becomes {"array": [{"int": "1"}, {"string": "a"}]}.
        for (const QVariant &item : value.toList()) {
            const std::optional<QJsonValue> encoded = encode(item);
            if (!encoded)
                return std::nullopt;
            items.append(*encoded);
        }
        return QJsonObject{{QStringLiteral("array"), items}};
    }
    case QMetaType::QVariantMap: {
        QJsonObject members;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const std::optional<QJsonValue> encoded = encode(it.value());
            if (!encoded)
                return std::nullopt;
            members.insert(it.key(), *encoded);
        }
        return QJsonObject{{QStringLiteral("dictionary"), members}};
    }
    default:
        return std::nullopt;
    }
}

// The reverse of encode(). The type name and the JSON kind of its value must agree, so {"int":
// "5"} gives a qint64 of 5 while {"int": 5} gives nothing. A value that is no object turns into an
// empty one and fails the size check. Arrays and dictionaries recurse, and one unreadable member
// makes the whole container unreadable.
std::optional<QVariant> decode(const QJsonValue &json)
{
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString type = object.begin().key();
    const QJsonValue v = object.begin().value();
    if (type == QLatin1String("bool") && v.isBool())
        return QVariant(v.toBool());
    if (type == QLatin1String("int") && v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant::fromValue(n)) : std::nullopt;
    }
    if (type == QLatin1String("double") && v.isDouble())
        return QVariant(v.toDouble());
    if (type == QLatin1String("string") && v.isString())
        return QVariant(v.toString());
    if (type == QLatin1String("data") && v.isString())
        return QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
    if (type == QLatin1String("date") && v.isString()) {
        const QDateTime date = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
        return date.isValid() ? std::optional<QVariant>(QVariant(date)) : std::nullopt;
    }
    if (type == QLatin1String("array") && v.isArray()) {
        QVariantList items;
        for (const QJsonValue &item : v.toArray()) {
            auto decoded = decode(item);
            if (!decoded)
                return std::nullopt;
            items.append(*decoded);
        }
        return QVariant(items);
    }
    if (type == QLatin1String("dictionary") && v.isObject()) {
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

// The types are compared before value<T>() is called because QVariant would otherwise convert: the
// string "1" would read as the integer 1. T and type must name the same type.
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
    , m_retryDelayMs(kFirstRetryMs)
{
    m_writer.setMaxThreadCount(1);
    endIdleThreadsSoon(m_writer);
    load();
    // Without an application object there is no quit signal to wait for, and the destructor's
    // flush() is then the one that writes.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &UserDefaults::flush);
}

UserDefaults::~UserDefaults()
{
    flush();
}

QString UserDefaults::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/OrvoOS/UserDefaults.json");
}

// Neither revision moves here and changed() isn't sent, so opening the file never causes a write
// by itself. A damaged file stays in place until the first change is saved.
void UserDefaults::load()
{
    const StateFile::Contents contents = StateFile::read(m_path);
    if (contents.unreadable) {
        m_damaged = true;
        return;
    }
    // No bytes means no preferences yet, not damage, so nothing will be set aside.
    if (contents.bytes.isEmpty())
        return;
    // A damaged file, or a damaged entry, reads as absent: the owners fall back to their defaults.
    // The file is kept aside, since a user may still want what could not be read.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(contents.bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        m_damaged = true;
        return;
    }
    const QJsonObject root = document.object();
    // Entries are judged one by one: with one bad entry out of ten, nine are loaded. The next
    // write holds only those nine, which is why the single bad one marks the whole file for
    // setting aside.
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (auto value = decode(it.value()))
            m_values.insert(it.key(), *value);
        else
            m_damaged = true;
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

bool UserDefaults::set(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    const std::optional<QJsonValue> encoded = encode(value);
    // The stored form is what a reader gets back after a restart, so keep that and not the input
    // (an int reads back as a 64-bit integer, a string list as a list, a date in UTC).
    const std::optional<QVariant> stored = encoded ? decode(*encoded) : std::nullopt;
    if (!stored)
        return false;
    // The new value isn't compared with the old one: setting an equal value still counts as a
    // change, is saved and is announced.
    m_values.insert(key, *stored);
    ++m_revision;
    scheduleSave(kSaveDelayMs);
    // Sent last, so a slot that reads the key gets the new value, and one that calls set() again
    // finds the revision and the timer already up to date.
    Q_EMIT changed(key);
    return true;
}

void UserDefaults::remove(const QString &key)
{
    if (m_values.remove(key) == 0)
        return;
    ++m_revision;
    scheduleSave(kSaveDelayMs);
    Q_EMIT changed(key);
}

std::optional<bool> UserDefaults::boolValue(const QString &key) const
{
    return typed<bool>(value(key), QMetaType::Bool);
}

// Checking for LongLong alone is enough, as decode() gives that type for every integer, whether it
// was set as an int, an unsigned or a 64-bit value.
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

// One item that isn't a string makes the whole list absent, while an empty array gives an empty
// list.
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

void UserDefaults::scheduleSave(qint64 delayMs)
{
    // A waiting timer is neither moved nor shortened. Changes at 0, 100 and 250 ms all go out
    // together at 300 ms, and steady changes can't put the save off forever. A change made during
    // a retry's wait goes out with that retry.
    if (m_saveTimer.isActive())
        return;
    m_saveTimer = m_clock.after(delayMs, this, [this] { startWrite(); });
}

QString UserDefaults::damagedName() const
{
    return m_damaged ? StateFile::damagedName(m_path, m_clock.now()) : QString();
}

void UserDefaults::startWrite()
{
    // A write under way finishes first; its end starts the next one.
    if (m_writeInFlight || !hasPendingChanges())
        return;
    m_writeInFlight = true;
    // Has to be read together with the values handed to the worker below. A change made while the
    // worker runs counts m_revision further, so it stays pending when this write ends.
    m_writingRevision = m_revision;
    // Tells this write from later ones. If flush() takes the result of write 1 and write 2 starts
    // before the watcher of write 1 is heard, m_writeInFlight is true again and only the number
    // keeps write 2 from being ended early.
    const quint64 number = ++m_writeNumber;
    // The map is shared, not copied: the worker encodes it while the main thread goes on.
    m_writing = QtConcurrent::run(&m_writer, &UserDefaults::write, m_path, m_values, damagedName());
    auto *watcher = new QFutureWatcher<StateFile::Written>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, number] {
        watcher->deleteLater();
        // flush() may have taken this write's result already.
        if (m_writeInFlight && number == m_writeNumber)
            finishWrite(m_writingRevision, watcher->result());
    });
    // Set after the connection is made, so that even a write that ends at once is heard.
    watcher->setFuture(m_writing);
}

void UserDefaults::flush()
{
    m_saveTimer.cancel();
    if (m_writeInFlight) {
        m_writing.waitForFinished();
        finishWrite(m_writingRevision, m_writing.result());
    }
    // finishWrite() above may have armed the timer for these same changes. Once they are written
    // here, startWrite() finds nothing pending and returns.
    if (hasPendingChanges()) {
        ++m_writeNumber;
        finishWrite(m_revision, write(m_path, m_values, damagedName()));
    }
}

void UserDefaults::finishWrite(quint64 revision, const StateFile::Written &result)
{
    m_writeInFlight = false;
    // Looked at apart from saved: the old file may have been moved aside although the new one
    // failed to be written, and the retry must not set anything aside again.
    if (result.setAside)
        m_damaged = false;
    if (result.saved) {
        // If revision 5 was written while a change made it 6, the two differ and another save is
        // scheduled.
        m_savedRevision = revision;
        m_failureReported = false;
        m_retryDelayMs = kFirstRetryMs;
        if (hasPendingChanges())
            scheduleSave(kSaveDelayMs);
        return;
    }
    if (!m_failureReported) {
        m_failureReported = true;
        Q_EMIT saveFailed(result.error);
    }
    scheduleSave(m_retryDelayMs);
    // Failures in a row wait 1, 2, 4, 8, 16 and 32 s; the next step would be 64 s and is cut to
    // 60.
    m_retryDelayMs = std::min(m_retryDelayMs * 2, kLongestRetryMs);
}

// Static and fed by arguments alone, so it can run on the worker while the owner changes m_values:
// the first change there gives the owner its own copy of the shared map.
StateFile::Written UserDefaults::write(const QString &path, const QVariantMap &values, const QString &setAsideAs)
{
    QJsonObject root;
    for (auto it = values.begin(); it != values.end(); ++it)
        root.insert(it.key(), encode(it.value()).value_or(QJsonValue()));
    return StateFile::write(path, QJsonDocument(root).toJson(QJsonDocument::Indented), setAsideAs);
}

#include "moc_UserDefaults.cpp"
