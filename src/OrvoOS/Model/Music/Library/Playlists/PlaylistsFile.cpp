/*
 * Turns playlists into JSON bytes and back, keeping nothing between calls. Reading checks each
 * element in turn and gives up at the first of the wrong shape, so a caller gets the full list or
 * none; an empty array is a valid, empty list. Writing uses the same three keys and the id form
 * that reading accepts.
 */
#include "Model/Music/Library/Playlists/Playlist.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace PlaylistsFile {

namespace {

// Only the standard 8-4-4-4-12 form: no braces, nothing around it.
std::optional<QUuid> uuid(const QJsonValue &value)
{
    const QString text = value.toString();
    // The length check turns away the braced form, which has 38 characters and which fromString
    // would take.
    if (!value.isString() || text.size() != 36)
        return std::nullopt;
    const QUuid id = QUuid::fromString(text);
    // A null id is also what fromString gives for text it can't parse, so it passes only when the
    // text itself spells the null id.
    if (id.isNull() && text != u"00000000-0000-0000-0000-000000000000")
        return std::nullopt;
    return id;
}

} // namespace

std::optional<QList<Playlist>> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Playlist> playlists;
    for (const QJsonValue &value : document.array()) {
        const QJsonObject o = value.toObject();
        const std::optional<QUuid> id = uuid(o.value(QLatin1StringView("id")));
        const QJsonValue name = o.value(QLatin1StringView("name"));
        const QJsonValue songs = o.value(QLatin1StringView("songs"));
        // The lookups above are harmless on a wrong type, giving an empty object or an undefined
        // value, so one test here covers them all.
        if (!value.isObject() || !id || !name.isString() || !songs.isArray())
            return std::nullopt;
        Playlist playlist{*id, name.toString(), {}};
        for (const QJsonValue &song : songs.toArray()) {
            if (!song.isString())
                return std::nullopt;
            playlist.songs.append(song.toString());
        }
        playlists.append(playlist);
    }
    return playlists;
}

QByteArray encode(const QList<Playlist> &playlists)
{
    QJsonArray array;
    for (const Playlist &playlist : playlists) {
        QJsonObject o;
        o.insert(QLatin1StringView("id"), playlist.id.toString(QUuid::WithoutBraces).toUpper());
        o.insert(QLatin1StringView("name"), playlist.name);
        o.insert(QLatin1StringView("songs"), QJsonArray::fromStringList(playlist.songs));
        array.append(o);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

} // namespace PlaylistsFile
