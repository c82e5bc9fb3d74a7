#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

// A song's cover in the music cache, kept as the audio file stores it (".img" names no format).
// Covers are named by their bytes, so the songs of an album that each carry the same picture share
// one file.
namespace ArtworkFile {

// Where in folder the picture is kept: "cover-", the SHA-256 of its bytes in hex, ".img". Every
// process names the same bytes alike, so a cover written once is found again after a restart.
QString pathFor(const QString &folder, const QByteArray &picture);
// A cover named as earlier versions named them, whose names changed with every start: nothing
// finds such a file again.
bool isEarlierName(const QString &fileName);

// Both read the picture within an allocation limit: blocking, for workers.
//
// True when the file is there and its header gives a picture's size within the limit. An empty
// file, or one left by an older writer that no reader knows, counts as absent: the picture is
// extracted again rather than trusted for good.
bool usable(const QString &path);
// Writes the picture whole (WholeFile), so neither two writers nor a crash nor a full disk leave
// half a cover under its name: the header check of usable() would take such a file for good.
// Bytes that do not decode as a picture are not written: false, and nothing changes on disk;
// false too when the write fails.
bool store(const QString &path, const QByteArray &picture);

// The covers one reader has kept in a folder: the songs of an album that carry the same picture
// check and write it once, and share one path string. Blocking; for one worker at a time.
class Shelf
{
public:
    explicit Shelf(QString folder) : m_folder(std::move(folder)) {}

    // The kept picture's path, written on first sight, or marked as used now when an earlier
    // reader kept it; empty when the bytes are no picture.
    QString keep(const QByteArray &picture);

private:
    QString m_folder;
    QSet<QString> m_kept;
};

} // namespace ArtworkFile
