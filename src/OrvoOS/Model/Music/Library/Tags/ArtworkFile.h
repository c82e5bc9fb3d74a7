#pragma once

#include <QByteArray>
#include <QString>

// A song's cover in the music cache, kept as the audio file stores it (".img" names no format).
// Covers are named by their bytes, so the songs of an album that each carry the same picture share
// one file.
namespace ArtworkFile {

// Where in folder the picture is kept: "cover-", its size and two hashes of its bytes, ".img".
QString pathFor(const QString &folder, const QByteArray &picture);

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
