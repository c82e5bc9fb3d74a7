/*
 * Converts the table of song entries to JSON text and back. decode parses the text and passes each
 * member object to readEntry, which fills one entry through the typed readers; encode builds the
 * same members through the put overloads. Both directions must name the same keys, since a field
 * known to only one side would be lost over a save and a load. Optional fields are left out of the
 * JSON when unset, so unset and empty remain distinct.
 */
#include "Model/Music/Library/Info/MusicInfoEntry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace MusicInfoFile {

namespace {

// The reference date of the file's time stamps.
const QDateTime &epoch2001()
{
    // Fixed in UTC, so a stamp means the same moment whatever the machine's time zone.
    static const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch;
}

// Each reader answers false when the member is there with the wrong type.
bool readText(const QJsonObject &o, QLatin1StringView key, std::optional<QString> &into)
{
    // A JSON null is a value that is there, not an undefined one, so it fails the type check
    // below; only a missing key leaves the field unset.
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return true;
    if (!v.isString())
        return false;
    into = v.toString();
    return true;
}

bool readBool(const QJsonObject &o, QLatin1StringView key, std::optional<bool> &into)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return true;
    if (!v.isBool())
        return false;
    into = v.toBool();
    return true;
}

bool readDate(const QJsonObject &o, QLatin1StringView key, std::optional<QDateTime> &into)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined())
        return true;
    const double seconds = v.toDouble(std::nan(""));
    // Beyond a few thousand years a date is garbage, and QDateTime can't hold it anyway.
    if (!v.isDouble() || !std::isfinite(seconds) || std::abs(seconds) > 1e11)
        return false;
    // The 1e11 bound gives at most 1e14 milliseconds, which fits qint64. 1.5 seconds becomes 1500
    // ms, and a negative number gives a date before 2001.
    into = epoch2001().addMSecs(qint64(std::llround(seconds * 1000)));
    return true;
}

std::optional<MusicInfoEntry> readEntry(const QJsonObject &o)
{
    MusicInfoEntry e;
    const QJsonValue checked = o.value(QLatin1StringView("checked"));
    // A missing member is undefined, hence not a bool, so this one test also makes `checked`
    // mandatory.
    if (!checked.isBool())
        return std::nullopt;
    e.checked = checked.toBool();
    const QJsonValue version = o.value(QLatin1StringView("version"));
    if (!version.isUndefined()) {
        const double v = version.toDouble(std::nan(""));
        // JSON numbers arrive as doubles: 2.0 passes as 2 and 1.5 is refused. The range is checked
        // before the cast because converting an out-of-range double to int is undefined.
        if (!version.isDouble() || v != std::trunc(v) || std::abs(v) > 2147483647.0)
            return std::nullopt;
        e.version = int(v);
    }
    const QJsonValue writers = o.value(QLatin1StringView("writers"));
    if (!writers.isUndefined()) {
        if (!writers.isArray())
            return std::nullopt;
        QStringList names;
        for (const QJsonValue &name : writers.toArray()) {
            if (!name.isString())
                return std::nullopt;
            names.append(name.toString());
        }
        // An empty array still sets the field, so an empty list survives as something other than
        // an absent one.
        e.writers = names;
    }
    using Key = QLatin1StringView;
    // The first member of a wrong type ends the chain, and the partly filled entry is dropped.
    if (!readText(o, Key("title"), e.title) || !readText(o, Key("artist"), e.artist) || !readText(o, Key("album"), e.album)
        || !readText(o, Key("albumArtist"), e.albumArtist) || !readText(o, Key("artwork"), e.artwork)
        || !readText(o, Key("lyrics"), e.lyrics) || !readText(o, Key("edition"), e.edition)
        || !readDate(o, Key("lastTry"), e.lastTry) || !readDate(o, Key("used"), e.used)
        || !readDate(o, Key("coverTry"), e.coverTry) || !readBool(o, Key("wordTried"), e.wordTried)
        || !readBool(o, Key("ttmlChecked"), e.ttmlChecked) || !readBool(o, Key("scriptChecked"), e.scriptChecked))
        return std::nullopt;
    return e;
}

void put(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1StringView(key), *v);
}

void put(QJsonObject &o, const char *key, const std::optional<bool> &v)
{
    if (v)
        o.insert(QLatin1StringView(key), *v);
}

void put(QJsonObject &o, const char *key, const std::optional<QDateTime> &v)
{
    // Inverse of readDate: 1500 ms after the epoch is written as 1.5, and the rounding on reading
    // brings back the same millisecond.
    if (v)
        o.insert(QLatin1StringView(key), double(epoch2001().msecsTo(*v)) / 1000.0);
}

} // namespace

std::optional<MusicInfoTable> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // Empty bytes fail to parse and give none, while `{}` gives an empty table.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    MusicInfoTable table;
    table.reserve(root.size());
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (!it.value().isObject())
            return std::nullopt;
        std::optional<MusicInfoEntry> entry = readEntry(it.value().toObject());
        if (!entry)
            return std::nullopt;
        table.insert(it.key(), *entry);
    }
    return table;
}

QByteArray encode(const MusicInfoTable &table)
{
    QJsonObject root;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const MusicInfoEntry &e = it.value();
        QJsonObject o;
        put(o, "title", e.title);
        put(o, "artist", e.artist);
        put(o, "album", e.album);
        put(o, "albumArtist", e.albumArtist);
        put(o, "artwork", e.artwork);
        // Written even when false, because readEntry refuses an entry without it.
        o.insert(QLatin1StringView("checked"), e.checked);
        if (e.version)
            o.insert(QLatin1StringView("version"), *e.version);
        put(o, "lyrics", e.lyrics);
        put(o, "lastTry", e.lastTry);
        if (e.writers)
            o.insert(QLatin1StringView("writers"), QJsonArray::fromStringList(*e.writers));
        put(o, "edition", e.edition);
        put(o, "used", e.used);
        put(o, "coverTry", e.coverTry);
        put(o, "wordTried", e.wordTried);
        put(o, "ttmlChecked", e.ttmlChecked);
        put(o, "scriptChecked", e.scriptChecked);
        root.insert(it.key(), o);
    }
    // A slash can only stand inside a string in JSON, so escaping every one is safe.
    return QJsonDocument(root).toJson(QJsonDocument::Compact).replace("/", "\\/");
}

} // namespace MusicInfoFile
