/*
 * Merges a song's probe, tags and information entry into one Track. Small lookups over the view's
 * two item lists each give a value or none, and firstOf() takes the first value there is, so its
 * argument order is the order of preference. Blank tag text counts as none, which lets the next
 * source step in. Only the cover may need the song file opened again and a file written, so
 * track() can block on the disk.
 */
#include "Model/Music/Library/Tags/TrackTags.h"

#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/Tags/FlacPicture.h"
#include "Platform/HostFs.h"

#include <QRegularExpression>

#include <algorithm>

namespace TrackTags {

namespace {

// Bounds for disc and track, so disc × 1000 + track can't overflow whatever a tag says.
constexpr qint64 kLargestNumber = 1'000'000'000;

// The tab is a control character, not a space separator, so it is named by itself; line breaks are
// control characters too and stay.
bool isTrimmed(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

std::optional<QString> nonEmpty(const QString &text)
{
    QString t = trimmed(text);
    return t.isEmpty() ? std::nullopt : std::optional<QString>(std::move(t));
}

// Only the first item with the key is looked at: when that one is blank the answer is none, even
// if a later one holds text.
std::optional<QString> commonText(const MetadataView &view, QStringView key)
{
    for (const MetadataView::Item &item : view.common) {
        if (item.key == key)
            return nonEmpty(item.text);
    }
    return std::nullopt;
}

// A tag that names several artists holds one item for each. All of them with a value, in the
// file's order and each once, read as one name list; none when no item has a value.
template <typename Matches>
std::optional<QString> joinedNames(const QList<MetadataView::Item> &items, Matches matches)
{
    QStringList names;
    for (const MetadataView::Item &item : items) {
        if (!matches(item.key))
            continue;
        const std::optional<QString> name = nonEmpty(item.text);
        // Items "A", "B" and "A" again give "A, B".
        if (name && !names.contains(*name))
            names.append(*name);
    }
    return names.isEmpty() ? std::nullopt : std::optional(names.join(QStringLiteral(", ")));
}

std::optional<QString> commonNames(const MetadataView &view, QStringView key)
{
    return joinedNames(view.common, [key](const QString &itemKey) { return itemKey == key; });
}

std::optional<QString> itemNames(const MetadataView &view, QStringView key)
{
    return joinedNames(view.full, [key](const QString &itemKey) { return itemKey == key; });
}

// Every Vorbis comment of the field that vorbis() finds first.
std::optional<QString> vorbisNames(const MetadataView &view, std::initializer_list<QStringView> names)
{
    // The first comment with a value, in the file's order and not that of names, picks the field.
    // Only that field's comments are then joined, so an ALBUMARTIST and an ALBUM ARTIST in one
    // file don't run together. The names passed must be upper case, since the field is.
    for (const MetadataView::Item &item : view.full) {
        // An item that is no Vorbis comment gets an empty field here, which matches none of the
        // names.
        const QString field = item.key.startsWith(u"vorb/") ? item.key.mid(5).toUpper() : QString();
        if (std::none_of(names.begin(), names.end(), [&field](QStringView n) { return field == n; }) || !nonEmpty(item.text))
            continue;
        return joinedNames(view.full, [&field](const QString &key) { return key.startsWith(u"vorb/") && key.mid(5).toUpper() == field; });
    }
    return std::nullopt;
}

// The first item with that key; only that one is looked at.
std::optional<QString> itemText(const MetadataView &view, QStringView key)
{
    for (const MetadataView::Item &item : view.full) {
        if (item.key == key)
            return nonEmpty(item.text);
    }
    return std::nullopt;
}

// The first Vorbis comment of any of the names with a value; empty ones are passed over.
std::optional<QString> vorbis(const MetadataView &view, std::initializer_list<QStringView> names)
{
    for (const MetadataView::Item &item : view.full) {
        if (!item.key.startsWith(u"vorb/"))
            continue;
        const QString field = item.key.mid(5).toUpper();
        if (std::none_of(names.begin(), names.end(), [&field](QStringView n) { return field == n; }))
            continue;
        if (std::optional<QString> value = nonEmpty(item.text))
            return value;
    }
    return std::nullopt;
}

// Picks by order, but the arguments are all worked out before the call: a later source is looked
// up even when the first has a value.
template <typename... Sources>
std::optional<QString> firstOf(const std::optional<QString> &first, const Sources &...rest)
{
    if constexpr (sizeof...(rest) == 0)
        return first;
    else
        return first ? first : firstOf(rest...);
}

// The MP4 track item stores the number big-endian in its bytes 2 and 3.
qint64 mp4TrackNumber(const MetadataView &view)
{
    for (const MetadataView::Item &item : view.full) {
        // Bytes 00 00 00 05 00 0C 00 00 give 5. An item shorter than four bytes gives 0, which
        // track() treats as no number.
        if (item.key == u"itsk/trkn")
            return item.data.size() >= 4 ? (qint64(uchar(item.data[2])) << 8 | uchar(item.data[3])) : 0;
    }
    return 0;
}

// Vorbis field names are compared without regard to case; the MP4 and ID3 keys have to match
// exactly.
bool isWriterItem(const QString &key)
{
    static const QStringList vorbisWriters{u"VORB/COMPOSER"_qs, u"VORB/LYRICIST"_qs, u"VORB/WRITER"_qs,
                                           u"VORB/SONGWRITER"_qs};
    return vorbisWriters.contains(key.toUpper()) || key == u"itsk/\u00a9wrt" || key == u"id3/TCOM"
        || key == u"id3/TEXT";
}

QStringList writersOf(const MetadataView &view)
{
    static const QRegularExpression separators(QStringLiteral("[;/,]"));
    QStringList writers;
    for (const MetadataView::Item &item : view.full) {
        if (!isWriterItem(item.key))
            continue;
        // "A/B; C" gives A, B and C. A name found again, in this item or a later one, is left out,
        // so a composer who also wrote the lyrics is listed once.
        for (const QString &piece : item.text.split(separators)) {
            const QString name = trimmed(piece);
            if (!name.isEmpty() && !writers.contains(name))
                writers.append(name);
        }
    }
    return writers;
}

QString fileStem(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // Only the last suffix goes, so "a.b.flac" gives "a.b"; a name whose only dot comes first,
    // like ".flac", is kept whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

// Tries the picture in the tags, a FLAC file's PICTURE blocks, the entry's image and at last the
// placeholder, so the answer is never empty for want of a cover.
QString artworkFor(const QString &path, const MetadataView &view, const std::optional<MusicInfoEntry> &entry,
                   ArtworkFile::Shelf &covers)
{
    std::optional<QByteArray> picture;
    // The first artwork item alone counts. When it has no bytes, picture stays unset and the FLAC
    // blocks get their turn.
    for (const MetadataView::Item &item : view.common) {
        if (item.key == u"artwork") {
            if (!item.data.isEmpty())
                picture = item.data;
            break;
        }
    }
    // This opens the song file a second time, so it is done only when the tags gave no picture.
    if (!picture && HostFs::splitName(path.mid(path.lastIndexOf(u'/') + 1)).second.toLower() == u"flac")
        picture = FlacPicture::inFile(path);
    // A picture already kept, by this song or another, is not written again. Bytes no image
    // reader knows are not written; the next source is tried instead.
    if (picture) {
        if (QString kept = covers.keep(*picture); !kept.isEmpty())
            return kept;
    }
    // The entry holds just a path, and the image may have been deleted since it was noted.
    if (entry && entry->artwork && !entry->artwork->isEmpty() && HostFs::exists(*entry->artwork))
        return *entry->artwork;
    return QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
}

} // namespace

QString trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    // The bound on begin stops this loop on text that is all blanks, where the first loop has
    // already reached the end; the result is then empty.
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

qint64 number(const std::optional<QString> &text)
{
    if (!text)
        return 0;
    const QStringList pieces = text->split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return 0;
    bool ok = false;
    const qint64 value = pieces.first().toLongLong(&ok);
    // toLongLong takes surrounding spaces; a tag's "5 /12" is no number.
    if (!ok || pieces.first().front().isSpace() || pieces.first().back().isSpace())
        return 0;
    // The lower bound matters as well, since a tag may hold a negative number.
    return std::clamp(value, -kLargestNumber, kLargestNumber);
}

Track track(const QString &path, const QString &id, const FormatProbe::Result &probe, const MetadataView &view,
            const std::optional<MusicInfoEntry> &entry, ArtworkFile::Shelf &covers)
{
    Track t;
    t.id = id;
    t.path = path;
    t.audioQuality = probe.quality;
    t.length = probe.seconds;

    // The raw values come from the file alone and are kept apart from the fallbacks below, because
    // hasOwnTags must not be set by a title from the entry or the file name.
    const std::optional<QString> rawTitle = firstOf(commonText(view, u"title"), vorbis(view, {u"TITLE"}));
    const std::optional<QString> rawArtist = firstOf(commonNames(view, u"artist"), vorbisNames(view, {u"ARTIST"}));
    t.title = firstOf(rawTitle, entry ? entry->title : std::nullopt).value_or(fileStem(path));
    t.artist = firstOf(rawArtist, entry ? entry->artist : std::nullopt).value_or(QString::fromUtf16(MusicFiles::kUnknownArtist));
    t.hasOwnTags = rawTitle && rawArtist;

    const QString fileAlbum = firstOf(commonText(view, u"albumName"), vorbis(view, {u"ALBUM"})).value_or(QString());
    const QString fileAlbumArtist = firstOf(itemNames(view, u"itsk/aART"),
                                            vorbisNames(view, {u"ALBUMARTIST", u"ALBUM ARTIST", u"ALBUM_ARTIST"}),
                                            itemNames(view, u"id3/TPE2"))
                                        .value_or(QString());

    // A number of 0 counts as missing, so the MP4 item is tried next and then the ID3 frame.
    qint64 trackNumber = number(vorbis(view, {u"TRACKNUMBER"}));
    if (trackNumber == 0)
        trackNumber = mp4TrackNumber(view);
    if (trackNumber == 0)
        trackNumber = number(itemText(view, u"id3/TRCK"));
    const qint64 disc = number(vorbis(view, {u"DISCNUMBER"}));
    // Disc 2, track 5 gives 2005, so sorting by this number puts a whole disc before the next. The
    // disc is read from Vorbis comments only; for other tags it is 0 and the track number stands
    // alone.
    t.trackNumber = disc * 1000 + trackNumber;

    // Once the file names an album, the entry's album artist is not used, even if the file has
    // none: the two are taken from the same source. Only an album from the entry brings the
    // entry's album artist along, with the file's as its fallback.
    if (!fileAlbum.isEmpty()) {
        t.album = fileAlbum;
        t.albumArtist = fileAlbumArtist;
    } else if (entry && entry->album) {
        t.album = *entry->album;
        t.albumArtist = entry->albumArtist.value_or(fileAlbumArtist);
    } else {
        t.albumArtist = fileAlbumArtist;
    }
    // An edition in the entry replaces even the file's own album name, so this has to come after
    // the album is chosen; the album artist stays as it was.
    if (entry && entry->edition && !entry->edition->isEmpty())
        t.album = *entry->edition;

    t.artwork = artworkFor(path, view, entry, covers);

    t.writers = writersOf(view);
    // The entry's writers stand in only when the tags name nobody; the two lists are not merged.
    if (t.writers.isEmpty() && entry && entry->writers)
        t.writers = *entry->writers;
    return t;
}

} // namespace TrackTags
