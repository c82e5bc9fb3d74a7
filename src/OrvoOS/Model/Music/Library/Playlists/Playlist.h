#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

// A named, ordered list of song ids; one id may stand more than once.
struct Playlist
{
    QUuid id;
    QString name;
    QStringList songs;

    bool operator==(const Playlist &) const = default;
};

// "Playlists.json": an array of {"id" (UUID text, upper case when written, either case read),
// "name", "songs"}, compact. Any element that doesn't decode makes the whole file none.
namespace PlaylistsFile {

std::optional<QList<Playlist>> decode(const QByteArray &bytes);
QByteArray encode(const QList<Playlist> &playlists);

} // namespace PlaylistsFile
