#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A song file's tags as the track reader asks for them, read with TagLib. Two lists, each in the
// file's order: the common items (keys "title", "artist", "albumName", "artwork") and the full
// list of native items, named by their space and own key: "vorb/TITLE" for a Vorbis comment,
// "itsk/aART", "itsk/trkn", "itsk/©wrt", "itsk/covr" for MP4 items, "id3/TPE2", "id3/TRCK",
// "id3/TCOM", "id3/TEXT", "id3/APIC" for ID3 frames (also in WAV and AIFF files). An MP3's APE
// and ID3v1 tags give the common title, artist and album that its ID3v2 tag lacks. A value with
// several texts gives one item per text. The file's kind is told by its content, never by its
// name. FLAC PICTURE blocks stay out of the common artwork: FlacPicture decides those.
class MetadataView
{
public:
    struct Item
    {
        QString key;
        QString text; // empty for items that hold no text
        QByteArray data; // a picture's bytes, or an MP4 number pair as stored (8 bytes)
    };

    QList<Item> common;
    QList<Item> full;

    // The file at a HostFs path, opened read-only; empty for anything but a regular file. Read in
    // the media module, opened on first use.
    static MetadataView readFile(const QString &path);
};
