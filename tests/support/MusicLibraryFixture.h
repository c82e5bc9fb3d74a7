#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// A small generated music library: tone ladders in FLAC, tagged with title, artist and album,
// the songs of one album with a cover of its colour.
namespace MusicLibraryFixture {

struct Song
{
    QString file;
    QString title;
    QString artist;
    QString album;
    std::optional<QColor> cover;
};

// Five songs of three albums; two albums have covers.
QList<Song> songs();
// Writes the songs into the folder, made when missing; false when one can't be written.
bool write(const QString &folder, const QList<Song> &songs = MusicLibraryFixture::songs());

} // namespace MusicLibraryFixture
