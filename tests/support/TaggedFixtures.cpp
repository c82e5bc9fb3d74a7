/*
 * Writes tags into audio files and builds FLAC metadata as raw bytes. tag() picks a TagLib file
 * class by extension, hands the items to the helper for that container's tag format, and saves;
 * each helper takes the items whose key starts with its own prefix and passes over the rest, so
 * one list can serve several formats. The byte builders go round TagLib: pictureBlock and block
 * put a shared four-byte header before their content, and flacStream joins such blocks behind the
 * stream marker.
 */
#include "TaggedFixtures.h"

#include "Platform/HostFs.h"

#include <QBuffer>
#include <QImage>

#include <taglib/aifffile.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace TaggedFixtures {

namespace {

TagLib::String taglibString(const QString &text)
{
    // Goes through UTF-8 with the encoding named, because TagLib reads a plain char string as
    // Latin-1.
    return TagLib::String(text.toUtf8().constData(), TagLib::String::UTF8);
}

// The picture's own kind, as a tagger would name it.
const char *mimeOf(const QByteArray &picture)
{
    // JPEG data begins with the bytes FF D8; whatever does not is called PNG.
    return picture.startsWith("\xff\xd8") ? "image/jpeg" : "image/png";
}

TagLib::ByteVector vector(const QByteArray &bytes)
{
    // The size is passed along because picture bytes hold zeros, at which a plain C string would
    // end.
    return TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()));
}

// The title, artist and album items under the prefix; false when there are none.
bool tagFields(TagLib::Tag *tag, const QList<Item> &items, QStringView prefix)
{
    bool any = false;
    for (const Item &item : items) {
        if (!item.key.startsWith(prefix))
            continue;
        const QStringView field = QStringView(item.key).mid(prefix.size());
        if (field == u"title")
            tag->setTitle(taglibString(item.text));
        else if (field == u"artist")
            tag->setArtist(taglibString(item.text));
        else if (field == u"album")
            tag->setAlbum(taglibString(item.text));
        any = true;
    }
    return any;
}

void tagId3(TagLib::ID3v2::Tag *tag, const QList<Item> &items)
{
    for (const Item &item : items) {
        if (!item.key.startsWith(u"id3/"))
            continue;
        // "id3/TPE2" becomes "TPE2". The id must have four characters, as four bytes are read from
        // it below.
        const QByteArray id = item.key.mid(4).toLatin1();
        if (id == "APIC") {
            auto *frame = new TagLib::ID3v2::AttachedPictureFrame;
            frame->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
            frame->setMimeType(mimeOf(item.data));
            frame->setPicture(vector(item.data));
            // The tag owns the frame from here on and deletes it.
            tag->addFrame(frame);
        } else if (const TagLib::ID3v2::FrameList same = tag->frameList(TagLib::ByteVector(id.constData(), 4)); !same.isEmpty()) {
            // A second item of a text frame is the frame's next value.
            auto *frame = static_cast<TagLib::ID3v2::TextIdentificationFrame *>(same.front());
            TagLib::StringList values = frame->fieldList();
            values.append(taglibString(item.text));
            frame->setText(values);
        } else {
            auto *frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id.constData(), 4),
                                                                     TagLib::String::UTF8);
            frame->setText(taglibString(item.text));
            tag->addFrame(frame);
        }
    }
}

void tagXiph(TagLib::Ogg::XiphComment *comment, const QList<Item> &items)
{
    for (const Item &item : items) {
        // The last argument, false, keeps earlier values of the field, so two items with one key
        // give two comments.
        if (item.key.startsWith(u"vorb/"))
            comment->addField(taglibString(item.key.mid(5)), taglibString(item.text), false);
    }
}

void tagMp4(TagLib::MP4::Tag *tag, const QList<Item> &items)
{
    // Covers are gathered first and set once after the loop, as setting the item for each would
    // leave only the last.
    TagLib::MP4::CoverArtList covers;
    for (const Item &item : items) {
        if (!item.key.startsWith(u"itsk/"))
            continue;
        const QString name = item.key.mid(5);
        const TagLib::String key(name.toLatin1().constData(), TagLib::String::Latin1);
        if (name == u"covr") {
            const auto format = item.data.startsWith("\xff\xd8") ? TagLib::MP4::CoverArt::JPEG : TagLib::MP4::CoverArt::PNG;
            covers.append(TagLib::MP4::CoverArt(format, vector(item.data)));
        } else if (name == u"trkn" || name == u"disk") {
            // "3/12" gives the pair 3 and 12; "3" alone gives 3 and 0, since a missing part reads
            // as an empty string and converts to 0.
            const QStringList parts = item.text.split(u'/');
            tag->setItem(key, TagLib::MP4::Item(parts.value(0).toInt(), parts.value(1).toInt()));
        } else {
            // setItem replaces what is there, so the values already under the key are read back
            // and the new one is added to them.
            TagLib::StringList values = tag->contains(key) ? tag->item(key).toStringList() : TagLib::StringList();
            values.append(taglibString(item.text));
            tag->setItem(key, TagLib::MP4::Item(values));
        }
    }
    if (!covers.isEmpty())
        tag->setItem("covr", TagLib::MP4::Item(covers));
}

QByteArray encoded(const QColor &color, int size, const char *format)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// Appends the value with its highest byte first, as FLAC picture fields need: 258 becomes 00 00 01
// 02.
void append32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xff));
}

// The first byte holds the last-block flag in its top bit and the type in the other seven; the
// length follows in three bytes, highest first. Type 6, length 300 and last set give 86 00 01 2C.
// Only the low 24 bits of the length are kept.
QByteArray header(int type, quint32 length, bool last)
{
    QByteArray out;
    out.append(char((last ? 0x80 : 0) | (type & 0x7f)));
    out.append(char((length >> 16) & 0xff));
    out.append(char((length >> 8) & 0xff));
    out.append(char(length & 0xff));
    return out;
}

} // namespace

bool tag(const QString &path, const QList<Item> &items)
{
    const QByteArray file = HostFs::encodePath(path);
    // Without a slash lastIndexOf gives -1, so the name starts at 0 and is the whole path. Lower
    // case makes "MP3" and "mp3" take the same branch.
    const QString extension = HostFs::splitName(path.mid(path.lastIndexOf(u'/') + 1)).second.toLower();
    if (extension == u"mp3") {
        // The false skips reading the audio properties, which tagging does not need; the other
        // branches do the same.
        TagLib::MPEG::File f(file.constData(), false);
        tagId3(f.ID3v2Tag(true), items);
        // The mask names the tags to write. ID3v2 is always in it, while the ID3v1 and APE tags,
        // created just below in any case, join only when an item has their prefix.
        int tags = TagLib::MPEG::File::ID3v2;
        if (tagFields(f.ID3v1Tag(true), items, u"id3v1/"))
            tags |= TagLib::MPEG::File::ID3v1;
        if (tagFields(f.APETag(true), items, u"ape/"))
            tags |= TagLib::MPEG::File::APE;
        // StripOthers removes tag kinds outside the mask, and DoNotDuplicate stops TagLib copying
        // fields between ID3v1 and ID3v2, so each tag holds only what was put in it.
        return f.save(tags, TagLib::File::StripOthers, TagLib::ID3v2::v4, TagLib::File::DoNotDuplicate);
    }
    if (extension == u"wav" || extension == u"wave") {
        TagLib::RIFF::WAV::File f(file.constData(), false);
        tagId3(f.ID3v2Tag(), items);
        return f.save();
    }
    if (extension.startsWith(u"aif")) {
        TagLib::RIFF::AIFF::File f(file.constData(), false);
        tagId3(f.tag(), items);
        return f.save();
    }
    if (extension == u"flac") {
        TagLib::FLAC::File f(file.constData(), false);
        tagXiph(f.xiphComment(true), items);
        for (const Item &item : items) {
            if (item.key != u"flac/PICTURE")
                continue;
            auto *picture = new TagLib::FLAC::Picture;
            picture->setType(TagLib::FLAC::Picture::Type(item.text.toInt()));
            picture->setMimeType(mimeOf(item.data));
            picture->setData(vector(item.data));
            // The file takes ownership of the picture. Pictures are added to those already there,
            // so tagging a file twice gives it both sets.
            f.addPicture(picture);
        }
        return f.save();
    }
    if (extension == u"m4a" || extension == u"m4b" || extension == u"alac") {
        TagLib::MP4::File f(file.constData(), false);
        tagMp4(f.tag(), items);
        return f.save();
    }
    if (extension == u"ogg") {
        TagLib::Ogg::Vorbis::File f(file.constData(), false);
        tagXiph(f.tag(), items);
        return f.save();
    }
    return false;
}

QByteArray png(const QColor &color, int size)
{
    return encoded(color, size, "PNG");
}

QByteArray jpeg(const QColor &color, int size)
{
    return encoded(color, size, "JPEG");
}

QByteArray pictureBlock(const Picture &picture, bool last)
{
    QByteArray data;
    append32(data, picture.type);
    // A declared length replaces only the number written here; the bytes that follow stay whole.
    append32(data, picture.mimeLength.value_or(quint32(picture.mime.size())));
    data.append(picture.mime);
    append32(data, quint32(picture.description.size()));
    data.append(picture.description);
    for (int i = 0; i < 4; ++i)
        append32(data, 0); // width, height, depth, colours
    append32(data, picture.dataLength.value_or(quint32(picture.data.size())));
    data.append(picture.data);
    // The header carries the block's true size even when an inner length is overridden, so a
    // reader can still find the next block. With the default mime type and no description or data
    // the size is 41.
    return header(6, quint32(data.size()), last) + data;
}

QByteArray block(int type, int length, bool last)
{
    return header(type, quint32(length), last) + QByteArray(length, '\0');
}

QByteArray flacStream(const QList<QByteArray> &blocks)
{
    // Blocks are joined as given: the caller orders them and sets the last flag on the final one.
    QByteArray out("fLaC");
    for (const QByteArray &b : blocks)
        out.append(b);
    return out;
}

} // namespace TaggedFixtures
