/*
 * Checks the music library's rules on in-memory values alone, without opening a song file. Qt Test
 * pairs each slot that takes rows with the slot of the same name ending in _data: the _data slot
 * declares typed columns and fills named rows, then the test slot runs once per row and reads the
 * columns back by name with QFETCH. Column names and types must therefore match in both slots. The
 * rows share no state, so they can be added or reordered freely within a table.
 */
#include "Model/Music/Library/AlbumArtwork.h"
#include "Model/Music/Library/AudioQuality.h"
#include "Model/Music/Library/FoldedName.h"
#include "Model/Music/Library/FormatProbe.h"
#include "Model/Music/Library/Info/MusicLookup.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Tags/FlacPicture.h"
#include "Model/Music/Library/Tags/TrackTags.h"
#include "Model/Music/Library/TrackIdentity.h"

#include "OptionalMetaTypes.h"
#include "TaggedFixtures.h"
#include "TestMain.h"

#include <QRegularExpression>

#include <limits>

using TaggedFixtures::Picture;

// QTest::addColumn and QFETCH carry values through QVariant, so a type of the library's own has to
// be declared as a metatype before a table can hold it.
Q_DECLARE_METATYPE(AudioQuality)
Q_DECLARE_METATYPE(FormatProbe::Facts)

// The library's pure rules: ids, album titles and keys, quality texts, the probe's table, tag
// numbers and the FLAC picture walk.
class MusicLibraryRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void idsHashThePath()
    {
        // Pins the exact id of one path. The scan tests look up stored song info by such ids, so a
        // changed hash or prefix would leave info already stored under the old ones unfound.
        QCOMPARE(trackID("/a"), QString("file-3hmt1"));
        // Names that are not UTF-8 keep their stray bytes as private-range characters; two such
        // names must not share an id, nor with the shown form of either.
        QVERIFY(trackID(QString::fromUtf16(u"/m/\uf780.mp3")) != trackID(QString::fromUtf16(u"/m/\uf781.mp3")));
        QVERIFY(trackID(QString::fromUtf16(u"/m/\uf780.mp3")) != trackID(QString::fromUtf16(u"/m/\ufffd.mp3")));
        // The 64-bit hash wraps around on long paths and still reads in base 36.
        QVERIFY(trackID(QString(500, u'z')).contains(QRegularExpression("^file-[0-9a-z]+$")));
    }

    void baseAlbumDropsEditionNotes_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("base");
        QTest::newRow("deluxe") << "Album (Deluxe Edition)" << "Album";
        // Both notes have to go: taking off only one bracket would leave "Album [2011 Remaster]"
        // or "Album (Bonus Tracks)", which no longer matches plain "Album".
        QTest::newRow("two notes") << "Album [2011 Remaster] (Bonus Tracks)" << "Album";
        // The two forms of note can be mixed on one title, here one after a dash and one in
        // brackets, and neither may survive.
        QTest::newRow("note then dash") << "Hits - Expanded Edition (Remastered)" << "Hits";
        QTest::newRow("dash") << "Album - Special Edition" << "Album";
        QTest::newRow("version") << "Songs (Live Version)" << "Songs";
        // The word "Version" is not enough to make a note: a possessive before it names a
        // different recording, which must not merge with the plain "Songs".
        QTest::newRow("someone's version stays") << "Songs (Taylor's Version)" << "Songs (Taylor's Version)";
        // The same title with U+2019 for the apostrophe, as many tags write it. A rule that knows
        // only the ASCII sign would strip this one.
        QTest::newRow("curly apostrophe stays") << QString::fromUtf16(u"Songs (Taylor\u2019s Version)") << QString::fromUtf16(u"Songs (Taylor\u2019s Version)");
        QTest::newRow("plus") << "Album (+3)" << "Album";
        // A title made up of nothing but a note is kept whole, since dropping it would leave an
        // empty base.
        QTest::newRow("note starting the title") << "(Deluxe Edition)" << "(Deluxe Edition)";
        // Brackets alone do not mark an edition: "(Live)" stays, while "(Live Version)" above
        // goes.
        QTest::newRow("other brackets stay") << "Album (Live)" << "Album (Live)";
        QTest::newRow("trimmed") << "\t Album  " << "Album";
        QTest::newRow("empty") << "" << "";
        // Blank input comes back unchanged rather than trimmed to an empty text, unlike the row
        // "trimmed", where something is left.
        QTest::newRow("nothing left") << "  " << "  ";
    }

    void baseAlbumDropsEditionNotes()
    {
        QFETCH(QString, album);
        QFETCH(QString, base);
        QCOMPARE(MusicLookup::baseAlbum(album), base);
    }

    void foldedNamesCompareAsOne_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case") << "Abbey Road" << "ABBEY ROAD" << true;
        QTest::newRow("accents") << QString::fromUtf16(u"Beyonc\u00e9") << "beyonce" << true;
        // The first name is spelled in fullwidth letters, U+FF22 and on, which have to fold to
        // their ASCII counterparts as well as to one case.
        QTest::newRow("width") << QString::fromUtf16(u"\uff22\uff45\uff59\uff4f\uff4e\uff43\uff45") << "Beyonce" << true;
        QTest::newRow("punctuation") << "AC/DC" << "acdc" << true;
        QTest::newRow("traditional and simplified") << QString::fromUtf16(u"\u5c08\u8f2f") << QString::fromUtf16(u"\u4e13\u8f91") << true;
        QTest::newRow("different") << "Abbey Road" << "Let It Be" << false;
        // If digits were dropped along with punctuation, both titles would fold to nothing and
        // count as the same name.
        QTest::newRow("digits kept") << "1989" << "1998" << false;
    }

    void foldedNamesCompareAsOne()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Only the equality of the two folded names is checked, not their text, so the folded form
        // itself may change as long as it groups names the same way.
        QCOMPARE(foldedName(a) == foldedName(b), same);
    }

    void albumsShareArtwork_data()
    {
        QTest::addColumn<QString>("albumA");
        QTest::addColumn<QString>("artistA");
        QTest::addColumn<QString>("albumB");
        QTest::addColumn<QString>("artistB");
        QTest::addColumn<bool>("shared");
        QTest::newRow("deluxe edition") << "Album (Deluxe Edition)" << "X" << "Album" << "X" << true;
        QTest::newRow("case") << "ALBUM" << "X" << "album" << "X" << true;
        QTest::newRow("width") << QString::fromUtf16(u"\uff21lbum") << "X" << "Album" << "X" << true;
        QTest::newRow("script") << QString::fromUtf16(u"\u5c08\u8f2f") << "X" << QString::fromUtf16(u"\u4e13\u8f91") << "X" << true;
        QTest::newRow("other album artist") << "Album" << "X" << "Album" << "Y" << false;
        // The artists match here, so the empty album alone has to prevent sharing; otherwise one
        // cover would spread over all of an artist's songs that have no album.
        QTest::newRow("no album") << "" << "X" << "" << "X" << false;
    }

    void albumsShareArtwork()
    {
        QFETCH(QString, albumA);
        QFETCH(QString, artistA);
        QFETCH(QString, albumB);
        QFETCH(QString, artistB);
        QFETCH(bool, shared);
        const QString placeholder = QString::fromUtf16(MusicFiles::kPlaceholderArtwork);
        // The track artist is the same throughout, so a row's outcome depends on the album and the
        // album artist alone.
        const auto track = [](const QString &album, const QString &albumArtist, const QString &artwork) {
            Track t;
            t.artist = "Artist";
            t.album = album;
            t.albumArtist = albumArtist;
            t.artwork = artwork;
            return t;
        };
        // A later cover of the same album does not replace the first one found.
        QList<Track> tracks{track(albumA, artistA, placeholder), track(albumB, artistB, "/covers/b.img"),
                            track(albumB, artistB, "/covers/c.img")};
        // Works on the list in place: only the first track starts with the placeholder, so it is
        // the one that may gain a cover.
        shareAlbumArtwork(tracks);
        QCOMPARE(tracks[0].artwork, shared ? QString("/covers/b.img") : placeholder);
        // The third track came with a cover of its own and keeps it, even when its album already
        // has another.
        QCOMPARE(tracks[2].artwork, QString("/covers/c.img"));
    }

    void detailReadsQuality_data()
    {
        QTest::addColumn<AudioQuality>("quality");
        QTest::addColumn<QString>("detail");
        // The values are format, lossless, sample rate in Hz, bit depth and kbps. Lossless texts
        // lead with depth and rate; lossy ones lead with the format and kbps. An empty optional
        // drops its part of the text.
        QTest::newRow("hi-res flac") << AudioQuality{"FLAC", true, 96000, 24, {}} << "24-bit / 96 kHz FLAC";
        QTest::newRow("wav without depth") << AudioQuality{"WAV", true, 44100, {}, {}} << "44.1 kHz WAV";
        QTest::newRow("mp3") << AudioQuality{"MP3", false, 44100, {}, 320} << QString::fromUtf16(u"MP3 320 kbps \u00b7 44.1 kHz");
        QTest::newRow("aac without rate") << AudioQuality{"AAC", false, 48000, {}, {}} << QString::fromUtf16(u"AAC \u00b7 48 kHz");
        // 22050.5 Hz is 22.0505 kHz, just above the midpoint between 22.0 and 22.1, so one decimal
        // gives 22.1.
        QTest::newRow("odd rate") << AudioQuality{"WAV", true, 22050.5, 16, {}} << "16-bit / 22.1 kHz WAV";
        // Too large for any integer of kilohertz: still a text, and no undefined conversion.
        QTest::newRow("huge rate") << AudioQuality{"WAV", true, 1e300, 16, {}} << "16-bit / ? kHz WAV";
        QTest::newRow("not a rate") << AudioQuality{"MP3", false, std::nan(""), {}, {}} << QString::fromUtf16(u"MP3 \u00b7 ? kHz");
    }

    void detailReadsQuality()
    {
        QFETCH(AudioQuality, quality);
        QFETCH(QString, detail);
        // German writes a decimal comma, so a text built with the default locale would read "44,1
        // kHz" and fail.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(quality.detail(), detail);
        QLocale::setDefault(QLocale::c());
    }

    void probeTable_data()
    {
        // Facts are given as codec, file extension, bit depth, size in bytes, length in samples
        // and sample rate; seconds are length divided by rate.
        QTest::addColumn<FormatProbe::Facts>("facts");
        QTest::addColumn<AudioQuality>("quality");
        using F = FormatProbe::Facts;
        QTest::newRow("wav") << F{"pcm_s16le", "wav", 16, 1000, 44100, 44100} << AudioQuality{"WAV", true, 44100, 16, {}};
        QTest::newRow("aifc holding pcm") << F{"pcm_s16be", "aifc", 16, 1000, 44100, 44100} << AudioQuality{"AIFF", true, 44100, 16, {}};
        // Only the extension differs in kind from the "wav" row: PCM under an extension without a
        // name of its own is called just "PCM".
        QTest::newRow("wave is plain pcm") << F{"pcm_s24le", "wave", 24, 1000, 44100, 44100} << AudioQuality{"PCM", true, 44100, 24, {}};
        QTest::newRow("caf") << F{"pcm_f32le", "caf", 32, 1000, 44100, 44100} << AudioQuality{"CAF", true, 44100, 32, {}};
        QTest::newRow("flac 24") << F{"flac", "flac", 24, 1000, 96000, 96000} << AudioQuality{"FLAC", true, 96000, 24, {}};
        // A depth of 12 is left out of the result, while 16, 20, 24 and 32 in the other rows are
        // passed on.
        QTest::newRow("flac 12 tells no depth") << F{"flac", "flac", 12, 1000, 8000, 8000} << AudioQuality{"FLAC", true, 8000, {}, {}};
        QTest::newRow("alac 20") << F{"alac", "m4a", 20, 1000, 44100, 44100} << AudioQuality{"ALAC", true, 44100, 20, {}};
        // 5,000,000 bytes × 8 / 160 s is 250 kbps, yet 256 is expected: the computed average is
        // moved to a usual bitrate, not shown raw.
        QTest::newRow("5 MB mp3 of 160 s") << F{"mp3", "mp3", 0, 5000000, 160.0 * 44100, 44100} << AudioQuality{"MP3", false, 44100, {}, 256};
        // 1,000,000 bytes × 8 / 62.5 s is exactly 128 kbps.
        QTest::newRow("aac") << F{"aac", "m4a", 0, 1000000, 62.5 * 48000, 48000} << AudioQuality{"AAC", false, 48000, {}, 128};
        QTest::newRow("ogg by extension") << F{"vorbis", "ogg", 0, 1000000, 62.5 * 44100, 44100} << AudioQuality{"OGG", false, 44100, {}, 128};
        QTest::newRow("no size") << F{"mp3", "mp3", 0, 0, 44100, 44100} << AudioQuality{"MP3", false, 44100, {}, {}};
        // With no samples the length is zero seconds, and a rate would mean dividing by it.
        QTest::newRow("no length") << F{"mp3", "mp3", 0, 1000, 0, 44100} << AudioQuality{"MP3", false, 44100, {}, {}};
        // A few samples of duration make any size an absurd rate: none rather than an overflow.
        QTest::newRow("tiny length") << F{"mp3", "mp3", 0, 50000000, 1, 44100} << AudioQuality{"MP3", false, 44100, {}, {}};
        // Dividing by an endless length would give 0 kbps; the answer has to be no bitrate at all.
        QTest::newRow("endless length") << F{"mp3", "mp3", 0, 1000, std::numeric_limits<double>::infinity(), 44100}
                                        << AudioQuality{"MP3", false, 44100, {}, {}};
        // NaN compares false with everything, so a test such as "length <= 0" would let it
        // through.
        QTest::newRow("not a length") << F{"mp3", "mp3", 0, 1000, std::nan(""), 44100} << AudioQuality{"MP3", false, 44100, {}, {}};
    }

    void probeTable()
    {
        QFETCH(FormatProbe::Facts, facts);
        QFETCH(AudioQuality, quality);
        QCOMPARE(FormatProbe::quality(facts), quality);
    }

    void tagNumbers_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<qint64>("number");
        // A missing tag and an unreadable one both give 0, so callers cannot tell them apart.
        QTest::newRow("none") << std::optional<QString>() << qint64(0);
        QTest::newRow("plain") << std::optional<QString>("7") << qint64(7);
        QTest::newRow("of a count") << std::optional<QString>("5/12") << qint64(5);
        // With nothing before the slash, the number after it is taken.
        QTest::newRow("count only") << std::optional<QString>("/12") << qint64(12);
        // The part before the slash is "5 " with its space, which does not read as a number; it is
        // not trimmed, and the 12 is not used instead.
        QTest::newRow("space before slash") << std::optional<QString>("5 /12") << qint64(0);
        QTest::newRow("not a number") << std::optional<QString>("five") << qint64(0);
        QTest::newRow("sign") << std::optional<QString>("+3") << qint64(3);
        // Bounded, so disc × 1000 + track can't overflow.
        QTest::newRow("huge") << std::optional<QString>("99999999999999999") << qint64(1'000'000'000);
    }

    void tagNumbers()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(qint64, number);
        QCOMPARE(TrackTags::number(text), number);
    }

    void flacPictureWalk_data()
    {
        using namespace TaggedFixtures;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QByteArray>>("picture");
        // A picture is its type, MIME type, description and data. In FLAC, type 3 is the front
        // cover, 4 the back and 0 any other.
        const Picture back{4, "image/png", "back", "BACK"};
        const Picture front{3, "image/jpeg", "", "FRONT"};
        const Picture other{0, "image/png", "", "OTHER"};
        const QByteArray streamInfo = block(0, 34, false);
        QTest::newRow("front after back") << flacStream({streamInfo, pictureBlock(back, false), pictureBlock(front, true)})
                                          << std::optional<QByteArray>("FRONT");
        QTest::newRow("only back") << flacStream({streamInfo, pictureBlock(back, true)}) << std::optional<QByteArray>("BACK");
        // Without a front cover the first picture in file order wins, whatever its type.
        QTest::newRow("two others: the first") << flacStream({pictureBlock(back, false), pictureBlock(other, true)})
                                               << std::optional<QByteArray>("BACK");
        // 70000 needs all three bytes of a FLAC block's length: with only the lower two it would
        // read as 4464, and the walk would land inside the block.
        QTest::newRow("other blocks skipped") << flacStream({streamInfo, block(4, 5000, false), block(1, 70000, false), pictureBlock(front, true)})
                                              << std::optional<QByteArray>("FRONT");
        // A front cover settles the answer, so the bytes after it do not matter, although its
        // block is not marked as the last.
        QTest::newRow("front before the end stops the walk")
            << flacStream({pictureBlock(front, false), QByteArray("garbage")}) << std::optional<QByteArray>("FRONT");
        // The signature has to be at byte 0; a front cover behind anything else is not looked for.
        QTest::newRow("id3 before the signature") << QByteArray("ID3") + flacStream({pictureBlock(front, true)}) << std::optional<QByteArray>();
        QTest::newRow("no picture") << flacStream({streamInfo, block(1, 10, true)}) << std::optional<QByteArray>();
        // An empty front cover neither ends the walk nor becomes the fallback, so the back cover
        // after it is still found.
        QTest::newRow("empty picture passed over")
            << flacStream({pictureBlock({3, "image/png", "", ""}, false), pictureBlock(back, true)}) << std::optional<QByteArray>("BACK");
        // The last field declares 1000 bytes of data where the block holds one. That picture is
        // rejected, but the back cover found earlier is still the answer.
        QTest::newRow("malformed last block ends with the fallback")
            << flacStream({pictureBlock(back, false), pictureBlock({3, "image/png", "", "X", {}, 1000}, true)})
            << std::optional<QByteArray>("BACK");
        // Twenty bytes are the 4-byte block header and 16 bytes of the picture's fields, so the
        // data is never reached.
        QTest::newRow("truncated picture") << flacStream({pictureBlock(other, false), pictureBlock(front, true).left(20)})
                                           << std::optional<QByteArray>("OTHER");
        // Type 6 marks a picture block, but 6 bytes cannot hold even the picture type and the MIME
        // length, 4 bytes each.
        QTest::newRow("block shorter than its fields") << flacStream({block(6, 6, true)}) << std::optional<QByteArray>();
        // Declared lengths near 2^32 wrap a 32-bit sum into a small offset and read far out of
        // the block; summed in 64 bits they are just too long.
        QTest::newRow("mime length wraps") << flacStream({pictureBlock({3, "image/png", "", "X", 0xfffffff0u, {}}, false), pictureBlock(back, true)})
                                           << std::optional<QByteArray>("BACK");
        // The data starts after 32 bytes of fixed fields and the 9 of "image/png", at 41. Adding
        // 0xffffffe0 in 32 bits gives 9, which would pass as lying inside the block.
        QTest::newRow("data length wraps") << flacStream({pictureBlock({3, "image/png", "", "X", {}, 0xffffffe0u}, false), pictureBlock(back, true)})
                                           << std::optional<QByteArray>("BACK");
        QTest::newRow("empty") << QByteArray() << std::optional<QByteArray>();
        QTest::newRow("signature only") << QByteArray("fLaC") << std::optional<QByteArray>();
    }

    void flacPictureWalk()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<QByteArray>, picture);
        QCOMPARE(FlacPicture::inBytes(bytes), picture);
    }
};

// The class is declared in a .cpp file, so the output moc makes for its Q_OBJECT has to be
// included here, below the class.
ORVO_TEST_MAIN(MusicLibraryRulesTest)
#include "tst_musiclibraryrules.moc"
