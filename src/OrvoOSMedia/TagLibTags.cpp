/*
 * Works out a stream's format from its first bytes, opens it with the TagLib class for that format
 * and copies the tags into a MetadataView. Each entry goes into one or both of two lists: full,
 * under a key with a prefix for the tag system, and common, under a few shared names such as title
 * and artist. The readers append to the view they are given and accept a null tag, so several can
 * run on one view, where the order of the calls decides which tag wins. The tags belong to the
 * TagLib file object, which lives only inside its case, so text and pictures are copied out before
 * it goes.
 */
#include "TagLibTags.h"

#include "Platform/HostFs.h"

#include <algorithm>
#include <utility>

#include <taglib/aifffile.h>
#include <taglib/apetag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

namespace {

// Goes through UTF-8. The buffer belongs to the TagLib string, and fromUtf8 copies it up to the
// first zero byte.
QString text(const TagLib::String &s)
{
    return QString::fromUtf8(s.toCString(true));
}

// The explicit length keeps zero bytes, which picture data is full of.
QByteArray bytes(const TagLib::ByteVector &v)
{
    return QByteArray(v.data(), qsizetype(v.size()));
}

enum class Kind { none, mpeg, flac, wav, aiff, mp4, ogg };

// The size of an ID3v2 tag at the start of a file (header included), 0 when there is none.
qint64 id3Size(const TagLib::ByteVector &head)
{
    if (head.size() < 10 || !head.startsWith("ID3"))
        return 0;
    qint64 size = 0;
    // The size is stored in four bytes of seven bits each, highest first: 00 00 02 01 gives 2 << 7
    // | 1 = 257.
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (uchar(head[i]) & 0x7f);
    // The stored size leaves out the ten-byte header and, when flag 0x10 is set, an equally long
    // footer: 257 becomes 267, or 277 with a footer.
    return size + 10 + ((uchar(head[5]) & 0x10) ? 10 : 0);
}

Kind kindOf(TagLib::IOStream &stream)
{
    stream.seek(0);
    TagLib::ByteVector head = stream.readBlock(12);
    // A tag that is present measures at least 10, so zero can only mean there is none.
    if (const qint64 skip = id3Size(head)) {
        // FLAC files sometimes carry an ID3 tag before the signature.
        stream.seek(long(skip));
        if (stream.readBlock(4) == TagLib::ByteVector("fLaC", 4))
            return Kind::flac;
        // Whatever else follows an ID3 tag is taken for MPEG audio, without looking for a sync
        // word.
        return Kind::mpeg;
    }
    stream.seek(0);
    // The checks below read as far as byte 11, so a shorter stream ends here.
    if (head.size() < 12)
        return Kind::none;
    if (head.startsWith("fLaC"))
        return Kind::flac;
    // Bytes 4 to 7 hold the chunk's size, so the form type is looked for at offset 8.
    if (head.startsWith("RIFF") && head.containsAt("WAVE", 8))
        return Kind::wav;
    if (head.startsWith("FORM") && (head.containsAt("AIFF", 8) || head.containsAt("AIFC", 8)))
        return Kind::aiff;
    if (head.containsAt("ftyp", 4))
        return Kind::mp4;
    if (head.startsWith("OggS"))
        return Kind::ogg;
    // An MPEG audio frame's sync word (ADTS AAC shares it; its ID3 tag, if any, came first).
    if (uchar(head[0]) == 0xff && (uchar(head[1]) & 0xe0) == 0xe0)
        return Kind::mpeg;
    return Kind::none;
}

// Appends without looking for an entry of the same key; a caller that wants only one checks first.
void addCommon(MetadataView &view, const char *key, const QString &value, const QByteArray &data = {})
{
    view.common.append({QString::fromLatin1(key), value, data});
}

void readId3(MetadataView &view, TagLib::ID3v2::Tag *tag)
{
    if (!tag)
        return;
    for (TagLib::ID3v2::Frame *frame : tag->frameList()) {
        const TagLib::ByteVector id = frame->frameID();
        const QString key = QStringLiteral("id3/") + QString::fromLatin1(id.data(), qsizetype(id.size()));
        if (auto *picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame *>(frame)) {
            const QByteArray data = bytes(picture->picture());
            view.full.append({key, QString(), data});
            // Only the first picture frame becomes the artwork, whatever picture type it declares;
            // later ones stay in the full list alone.
            const bool first = std::none_of(view.common.cbegin(), view.common.cend(),
                                            [](const MetadataView::Item &item) { return item.key == u"artwork"; });
            if (first)
                addCommon(view, "artwork", QString(), data);
            continue;
        }
        auto *textFrame = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame *>(frame);
        // A text frame can hold several values, and each gets an entry of its own: two artists in
        // TPE1 give two "artist" entries. Any other frame gives one entry with its description
        // from toString.
        const TagLib::StringList values = textFrame ? textFrame->fieldList() : TagLib::StringList(frame->toString());
        for (const TagLib::String &value : values) {
            view.full.append({key, text(value), {}});
            const char *common = id == "TIT2" ? "title" : id == "TPE1" ? "artist" : id == "TALB" ? "albumName" : nullptr;
            if (common)
                addCommon(view, common, text(value));
        }
    }
}

// Title, artist and album from an MP3's APE or ID3v1 tag, each only where no tag read before
// gave one.
void readFields(MetadataView &view, const TagLib::Tag *tag)
{
    if (!tag)
        return;
    const std::pair<const char *, TagLib::String> fields[] = {
        {"title", tag->title()}, {"artist", tag->artist()}, {"albumName", tag->album()}};
    for (const auto &field : fields) {
        const QLatin1StringView key(field.first);
        // Looks at everything gathered so far, so an earlier tag's title stays and a later one
        // only fills a gap. Nothing is added to the full list here.
        const bool known = std::any_of(view.common.cbegin(), view.common.cend(),
                                       [key](const MetadataView::Item &item) { return item.key == key; });
        if (!field.second.isEmpty() && !known)
            addCommon(view, field.first, text(field.second));
    }
}

void readXiph(MetadataView &view, TagLib::Ogg::XiphComment *comment)
{
    if (!comment)
        return;
    const TagLib::Ogg::FieldListMap fields = comment->fieldListMap();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const QString name = text(it->first);
        for (const TagLib::String &value : it->second) {
            view.full.append({QStringLiteral("vorb/") + name, text(value), {}});
            // TagLib keeps Vorbis comment field names in upper case, so these exact comparisons
            // also match a file that wrote "title".
            const char *common = name == u"TITLE" ? "title" : name == u"ARTIST" ? "artist" : name == u"ALBUM" ? "albumName" : nullptr;
            if (common)
                addCommon(view, common, text(value));
        }
    }
}

void readMp4(MetadataView &view, TagLib::MP4::Tag *tag)
{
    if (!tag)
        return;
    const TagLib::MP4::ItemMap items = tag->itemMap();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const QString name = text(it->first);
        const QString key = QStringLiteral("itsk/") + name;
        const TagLib::MP4::Item &item = it->second;
        if (name == u"covr") {
            const TagLib::MP4::CoverArtList covers = item.toCoverArtList();
            for (const TagLib::MP4::CoverArt &cover : covers)
                view.full.append({key, QString(), bytes(cover.data())});
            // All covers are in the full list by now; the first one also serves as the artwork.
            if (!covers.isEmpty())
                addCommon(view, "artwork", QString(), bytes(covers.front().data()));
        } else if (name == u"trkn" || name == u"disk") {
            // As the atom stores it: two zero bytes, the number, the count, two zero bytes.
            const TagLib::MP4::Item::IntPair pair = item.toIntPair();
            QByteArray data(8, '\0');
            // Both numbers are written high byte first, in 16 bits: track 300 of 12 gives 01 2C
            // for the number and 00 0C for the count.
            data[2] = char((pair.first >> 8) & 0xff);
            data[3] = char(pair.first & 0xff);
            data[4] = char((pair.second >> 8) & 0xff);
            data[5] = char(pair.second & 0xff);
            view.full.append({key, QString(), data});
        } else {
            // An item that holds no strings, such as a flag, gives an empty list and so no entry.
            for (const TagLib::String &value : item.toStringList()) {
                view.full.append({key, text(value), {}});
                const char *common = name == u"\u00a9nam" ? "title" : name == u"\u00a9ART" ? "artist"
                    : name == u"\u00a9alb" ? "albumName" : nullptr;
                if (common)
                    addCommon(view, common, text(value));
            }
        }
    }
}

} // namespace

MetadataView readTags(TagLib::IOStream &stream)
{
    MetadataView view;
    switch (kindOf(stream)) {
    case Kind::none:
        break;
    case Kind::mpeg: {
        // The false here and in the cases below tells TagLib not to read the audio properties,
        // which the view has no use for.
        TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (file.isValid()) {
            // The order sets the precedence: ID3v2 first, then APE, then ID3v1, whose fields are
            // cut to 30 characters.
            readId3(view, file.ID3v2Tag());
            readFields(view, file.APETag());
            readFields(view, file.ID3v1Tag());
        }
        break;
    }
    case Kind::flac: {
        TagLib::FLAC::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), false);
        if (file.isValid())
            readXiph(view, file.xiphComment());
        break;
    }
    case Kind::wav: {
        TagLib::RIFF::WAV::File file(&stream, false);
        // TagLib hands out a tag object even when the file has no ID3v2 tag, so its presence is
        // asked for separately.
        if (file.isValid() && file.hasID3v2Tag())
            readId3(view, file.ID3v2Tag());
        break;
    }
    case Kind::aiff: {
        TagLib::RIFF::AIFF::File file(&stream, false);
        if (file.isValid() && file.hasID3v2Tag())
            readId3(view, file.tag());
        break;
    }
    case Kind::mp4: {
        TagLib::MP4::File file(&stream, false);
        if (file.isValid())
            readMp4(view, file.tag());
        break;
    }
    case Kind::ogg: {
        // The OggS signature names only the container, so each codec's reader is tried until one
        // accepts the stream. Ogg with another codec, such as Speex, leaves the view empty.
        TagLib::Ogg::Vorbis::File vorbis(&stream, false);
        if (vorbis.isValid()) {
            readXiph(view, vorbis.tag());
            break;
        }
        TagLib::Ogg::Opus::File opus(&stream, false);
        if (opus.isValid()) {
            readXiph(view, opus.tag());
            break;
        }
        TagLib::Ogg::FLAC::File flac(&stream, false);
        if (flac.isValid())
            readXiph(view, flac.tag());
        break;
    }
    }
    return view;
}

MetadataView readTagFile(const QString &path)
{
    if (!HostFs::isRegularFile(path))
        return {};
    // The encoded path is a temporary that lasts until the constructor returns, and the file has
    // been opened by then. The true opens it for reading only.
    TagLib::FileStream stream(HostFs::encodePath(path).constData(), true);
    if (!stream.isOpen())
        return {};
    return readTags(stream);
}
