#pragma once

#include <QByteArray>
#include <QString>

// A song's cover in the music cache, kept as the audio file stores it (".img" names no format).
namespace ArtworkFile {

// True when the file is there and an image reader knows its header. An empty file, or one left
// by an older writer that no reader knows, counts as absent: the picture is extracted again
// rather than trusted for good.
bool usable(const QString &path);
// Writes the picture atomically, so two writers or a crash never leave half a cover. Bytes no
// image reader knows are not written: false, and nothing changes on disk.
bool store(const QString &path, const QByteArray &picture);

} // namespace ArtworkFile
