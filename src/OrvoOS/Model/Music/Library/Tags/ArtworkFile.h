#pragma once

#include <QByteArray>
#include <QString>

// A song's cover in the music cache, kept as the audio file stores it (".img" names no format).
namespace ArtworkFile {

// Both read the picture within an allocation limit: blocking, for workers.
//
// True when the file is there and its header gives a picture's size within the limit. An empty
// file, or one left by an older writer that no reader knows, counts as absent: the picture is
// extracted again rather than trusted for good.
bool usable(const QString &path);
// Writes the picture atomically, so two writers or a crash never leave half a cover. Bytes that
// do not decode as a picture are not written: false, and nothing changes on disk.
bool store(const QString &path, const QByteArray &picture);

} // namespace ArtworkFile
