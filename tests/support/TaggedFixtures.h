#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// Tags and covers for the audio fixtures, written with TagLib in each container's own items, and
// FLAC PICTURE blocks built byte by byte.
namespace TaggedFixtures {

// A native item, named as the library's tag reader names it: "vorb/TITLE", "id3/TPE2",
// "itsk/©wrt". "itsk/trkn" takes its text as "track/count"; "id3/APIC", "itsk/covr" and
// "flac/PICTURE" take data (the PICTURE's type as text, "3" for a front cover). An MP3 also takes
// "id3v1/title", "id3v1/artist", "id3v1/album" and the same under "ape/", written in a tag of that
// kind at the file's end.
struct Item
{
    QString key;
    QString text = {};
    QByteArray data = {};
};

// Writes the items into the file, told apart by its extension; false when TagLib can't.
bool tag(const QString &path, const QList<Item> &items);

// A small picture's bytes.
QByteArray png(const QColor &color, int size = 8);
QByteArray jpeg(const QColor &color, int size = 8);

// One PICTURE block, header included; lengths as given, so a test can make them lie.
struct Picture
{
    quint32 type = 3;
    QByteArray mime = "image/png";
    QByteArray description = {};
    QByteArray data = {};
    // Declared lengths in place of the true ones, when set.
    std::optional<quint32> mimeLength = {};
    std::optional<quint32> dataLength = {};
};
QByteArray pictureBlock(const Picture &picture, bool last);
// Any other metadata block of that type and length, zero-filled.
QByteArray block(int type, int length, bool last);
// "fLaC" and the blocks.
QByteArray flacStream(const QList<QByteArray> &blocks);

} // namespace TaggedFixtures
