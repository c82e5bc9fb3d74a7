/*
 * Song files are written in real formats, tagged in the format's own items, and read back through
 * MusicFiles::track or FormatProbe::probe, and the result is compared with a table row or a fixed
 * value. The order in a case matters: the song is written, then tagged or damaged, and only then
 * read with a MusicInfo and a MusicCache opened over a temporary folder of that test's own. The
 * songs share one folder and some names recur, so each case writes its song again before using it.
 * What the cache holds never passes from one case to the next, which lets tests say that nothing
 * was written there.
 */
#include "Model/Music/Library/Cache/MusicCache.h"
#include "Model/Music/Library/FormatProbe.h"
#include "Model/Music/Library/Info/MusicInfo.h"
#include "Model/Music/Library/MusicFiles.h"
#include "Model/Music/Library/Tags/ArtworkFile.h"
#include "Model/Music/Library/TrackIdentity.h"
#include "Platform/HostFs.h"

#include "AudioFixtures.h"
#include "ManualClock.h"
#include "TaggedFixtures.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using AudioFixtures::Format;
using TaggedFixtures::Item;

// QTest carries column values as meta types, so each custom type used in addColumn and QFETCH is
// declared here, before the tables that use it.
Q_DECLARE_METATYPE(Format)
Q_DECLARE_METATYPE(QList<Item>)

namespace {

// What a row expects of the track. Rows fill it by position with braces, so a field added or moved
// in the middle shifts the values of every row. The test of found information compares only the
// texts and the writers, not the track number, own-tags flag or cover.
struct Expected
{
    // With no title in the tags or the found information, this is the file's name without its
    // extension: "Plain Song.wav" gives "Plain Song".
    QString title;
    QString artist;
    QString album;
    QString albumArtist;
    // Disc and track in one number, the disc counted in thousands: disc 2, track 5 is 2005. It is
    // 0 when no number can be read.
    qint64 trackNumber = 0;
    QStringList writers;
    // True only in rows whose file itself gives both a title and an artist. Either one alone, or
    // values that come from found information, leave it false.
    bool hasOwnTags = false;
    QByteArray cover; // the cached cover's bytes; empty for the placeholder
};

} // namespace

// The macro specialises a Qt template and so must stand at global scope, outside the unnamed
// namespace that holds the type.
Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(MusicInfoEntry)

// Song files of every format, tagged in their own items, read into tracks.
class MusicTagsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every MusicInfo here is made with this clock, and no test advances it, so nothing in these
    // tests depends on real time passing through it.
    ManualClock m_clock;

    // Writes a fresh sound file and returns its path, or an empty string when writing fails. The
    // QVERIFY macro returns without a value and can't be used in a function that returns a
    // QString, so the check is left to the caller. In the ladder the rate comes first, the bits
    // third and the length in seconds last: the default is one second of 16-bit sound at 44.1 kHz.
    QString song(const QString &name, Format format, const AudioFixtures::Ladder &ladder = {44100, 2, 16, 1})
    {
        const QString path = m_dir.filePath(name);
        if (!AudioFixtures::writeLadder(path, format, ladder))
            return {};
        return path;
    }

    // What a reader that trusts the first bytes takes for a PNG.
    static QByteArray pictureSignatureThenJunk()
    {
        // The eight signature bytes are right but no header chunk follows them, so a look at the
        // signature succeeds and only a real decode fails.
        return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4000, '\x5a');
    }

    // A file that can't be opened reads as empty, the same as an empty file. Comparing the result
    // with a picture's bytes therefore also proves that the file exists.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    // The part of an item's key before the slash chooses the kind of tag, and a key given twice
    // means two values. Pictures go in the third field as bytes. File names differ between the
    // rows because a missing title falls back to the name.
    void tagsBecomeTracks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Format>("format");
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<Expected>("expected");
        const QByteArray red = TaggedFixtures::png(Qt::red);
        const QByteArray blue = TaggedFixtures::jpeg(Qt::blue);
        const QString unknown = QString::fromUtf16(MusicFiles::kUnknownArtist);

        QTest::newRow("untagged") << "Plain Song.wav" << Format::wav << QList<Item>{}
                                  << Expected{"Plain Song", unknown, "", "", 0, {}, false, {}};
        // The disc adds its thousands and the total after the slash is dropped: 2 * 1000 + 5 =
        // 2005.
        QTest::newRow("flac disc and track")
            << "a.flac" << Format::flac
            << QList<Item>{{"vorb/TITLE", "Tune"}, {"vorb/ARTIST", "Band"}, {"vorb/ALBUM", "LP"},
                           {"vorb/ALBUMARTIST", "Band & Co"}, {"vorb/DISCNUMBER", "2"}, {"vorb/TRACKNUMBER", "5/12"}}
            << Expected{"Tune", "Band", "LP", "Band & Co", 2005, {}, true, {}};
        // The key with a space in it counts as the album artist too. With nothing before the
        // slash, the number after it is used, so "/12" gives 12 and not 0.
        QTest::newRow("flac album artist spelt apart")
            << "b.flac" << Format::flac << QList<Item>{{"vorb/ALBUM ARTIST", "Spaced"}, {"vorb/TRACKNUMBER", "/12"}}
            << Expected{"b", unknown, "", "Spaced", 12, {}, false, {}};
        // The space stays with the part before the slash, and "5 " is not accepted as a number, so
        // the result is 0. The next row shows that spaces around the whole value do no harm.
        QTest::newRow("space before the slash")
            << "c.flac" << Format::flac << QList<Item>{{"vorb/TRACKNUMBER", "5 /12"}} << Expected{"c", unknown, "", "", 0, {}, false, {}};
        QTest::newRow("spaces around the value")
            << "d.flac" << Format::flac << QList<Item>{{"vorb/TRACKNUMBER", " 7 "}} << Expected{"d", unknown, "", "", 7, {}, false, {}};
        // A title of spaces counts as missing, so the file's name is used, and the artist alone
        // does not make the tags the file's own.
        QTest::newRow("title of spaces only")
            << "Spaces.flac" << Format::flac << QList<Item>{{"vorb/TITLE", "   "}, {"vorb/ARTIST", "Band"}}
            << Expected{"Spaces", "Band", "", "", 0, {}, false, {}};
        QTest::newRow("title without artist")
            << "e.mp3" << Format::mp3 << QList<Item>{{"id3/TIT2", "Only Title"}} << Expected{"Only Title", unknown, "", "", 0, {}, false, {}};
        // Writers are split at ";" and "/", and the lyricist's names follow the composer's. "A;
        // B/C" gives A, B, C, and the later "B" is already there, so it adds nothing.
        QTest::newRow("mp3 frames")
            << "f.mp3" << Format::mp3
            << QList<Item>{{"id3/TIT2", "Song"}, {"id3/TPE1", "Singer"}, {"id3/TALB", "Record"}, {"id3/TPE2", "Various"},
                           {"id3/TRCK", "3/10"}, {"id3/TCOM", "A; B/C"}, {"id3/TEXT", "B"}, {"id3/APIC", {}, red}}
            << Expected{"Song", "Singer", "Record", "Various", 3, {"A", "B", "C"}, true, red};
        QTest::newRow("mp3 with ID3v1 only")
            << "n.mp3" << Format::mp3 << QList<Item>{{"id3v1/title", "Old"}, {"id3v1/artist", "Tape"}, {"id3v1/album", "Cassette"}}
            << Expected{"Old", "Tape", "Cassette", "", 0, {}, true, {}};
        QTest::newRow("mp3 with APE only")
            << "o.mp3" << Format::mp3 << QList<Item>{{"ape/title", "Ape Song"}, {"ape/artist", "Ape Band"}, {"ape/album", "Ape LP"}}
            << Expected{"Ape Song", "Ape Band", "Ape LP", "", 0, {}, true, {}};
        // The order holds for each field by itself, not for the tag as a whole: the title comes
        // from ID3v2, the artist, which ID3v2 lacks, from APE, and the album, which both lack,
        // from ID3v1.
        QTest::newRow("ID3v2 before APE before ID3v1")
            << "p.mp3" << Format::mp3
            << QList<Item>{{"id3/TIT2", "New"}, {"ape/title", "Ape"}, {"ape/artist", "Ape Band"}, {"id3v1/title", "V1"},
                           {"id3v1/artist", "V1 Band"}, {"id3v1/album", "V1 Album"}}
            << Expected{"New", "Ape Band", "V1 Album", "", 0, {}, true, {}};
        QTest::newRow("id3 in wav")
            << "g.wav" << Format::wav << QList<Item>{{"id3/TIT2", "Wave"}, {"id3/TPE1", "W"}, {"id3/TPE2", "WA"}, {"id3/TRCK", "4"}}
            << Expected{"Wave", "W", "", "WA", 4, {}, true, {}};
        // The cover is taken from the file even though the missing title and artist leave the
        // own-tags flag false.
        QTest::newRow("id3 in aiff")
            << "h.aiff" << Format::aiff << QList<Item>{{"id3/TALB", "Aiff Album"}, {"id3/TCOM", "Comp"}, {"id3/APIC", {}, blue}}
            << Expected{"h", unknown, "Aiff Album", "", 0, {"Comp"}, false, blue};
        QTest::newRow("mp4 items")
            << "i.m4a" << Format::aac
            << QList<Item>{{QString::fromUtf16(u"itsk/\u00a9nam"), "Four"}, {QString::fromUtf16(u"itsk/\u00a9ART"), "Quartet"}, {"itsk/aART", "Q"},
                           {"itsk/trkn", "4/9"}, {QString::fromUtf16(u"itsk/\u00a9wrt"), "X, Y"}, {"itsk/covr", {}, red}}
            << Expected{"Four", "Quartet", "", "Q", 4, {"X", "Y"}, true, red};
        // A tag naming several artists names them all, each once.
        QTest::newRow("flac artists, a comment each")
            << "q.flac" << Format::flac
            << QList<Item>{{"vorb/TITLE", "Duet"}, {"vorb/ARTIST", "Ann"}, {"vorb/ARTIST", "Bo"}, {"vorb/ARTIST", "Ann"},
                           {"vorb/ALBUMARTIST", "Ann"}, {"vorb/ALBUMARTIST", "Bo"}}
            << Expected{"Duet", "Ann, Bo", "", "Ann, Bo", 0, {}, true, {}};
        // Names are trimmed, so " Bo " joins as "Bo", and the empty value is dropped instead of
        // leaving a stray comma.
        QTest::newRow("mp3 artists in one frame")
            << "r.mp3" << Format::mp3
            << QList<Item>{{"id3/TIT2", "Duet"}, {"id3/TPE1", "Ann"}, {"id3/TPE1", " Bo "}, {"id3/TPE1", ""},
                           {"id3/TPE2", "Ann"}, {"id3/TPE2", "Cy"}}
            << Expected{"Duet", "Ann, Bo", "", "Ann, Cy", 0, {}, true, {}};
        QTest::newRow("mp4 artists in one item")
            << "s.m4a" << Format::aac
            << QList<Item>{{QString::fromUtf16(u"itsk/\u00a9nam"), "Duet"}, {QString::fromUtf16(u"itsk/\u00a9ART"), "Ann"},
                           {QString::fromUtf16(u"itsk/\u00a9ART"), "Bo"}, {"itsk/aART", "Ann"}, {"itsk/aART", "Bo"}}
            << Expected{"Duet", "Ann, Bo", "", "Ann, Bo", 0, {}, true, {}};
        QTest::newRow("mp4 track 0 falls through")
            << "j.m4a" << Format::alac << QList<Item>{{"itsk/trkn", "0/0"}} << Expected{"j", unknown, "", "", 0, {}, false, {}};
        // All the composers come before the lyricist, and a name seen before is skipped: A, B, C
        // from the first comment, nothing new from the second, then D.
        QTest::newRow("vorbis writers in order")
            << "k.flac" << Format::flac << QList<Item>{{"vorb/COMPOSER", "A; B/C"}, {"vorb/COMPOSER", "B"}, {"vorb/LYRICIST", "D"}}
            << Expected{"k", unknown, "", "", 0, {"A", "B", "C", "D"}, false, {}};
        // FLAC numbers a back cover 4 and a front cover 3. The back cover is written first, so
        // taking simply the first picture would give blue and fail.
        QTest::newRow("flac front cover block")
            << "l.flac" << Format::flac << QList<Item>{{"flac/PICTURE", "4", blue}, {"flac/PICTURE", "3", red}}
            << Expected{"l", unknown, "", "", 0, {}, false, red};
        // Bytes no image reader knows are never written as a cover.
        QTest::newRow("unknown picture bytes")
            << "m.mp3" << Format::mp3 << QList<Item>{{"id3/APIC", {}, "not an image"}} << Expected{"m", unknown, "", "", 0, {}, false, {}};
    }

    // Reads one tagged song with no found information, so every value comes from the tags or from
    // a fallback.
    void tagsBecomeTracks()
    {
        QFETCH(QString, name);
        QFETCH(Format, format);
        QFETCH(QList<Item>, items);
        QFETCH(Expected, expected);

        const QString path = song(name, format);
        QVERIFY(!path.isEmpty());
        // An untagged row leaves the file just as the encoder wrote it, without even an empty tag.
        if (!items.isEmpty())
            QVERIFY(TaggedFixtures::tag(path, items));
        // Each row has its own cache folder, since a cover left by an earlier row would break the
        // check that no file was written. It is declared before the cache and the information, so
        // it is destroyed after them.
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);

        const std::optional<Track> track = MusicFiles::track(path, info, cache);
        QVERIFY(track);
        QCOMPARE(track->id, trackID(path));
        QCOMPARE(track->path, path);
        QCOMPARE(track->title, expected.title);
        QCOMPARE(track->artist, expected.artist);
        QCOMPARE(track->album, expected.album);
        QCOMPARE(track->albumArtist, expected.albumArtist);
        QCOMPARE(track->trackNumber, expected.trackNumber);
        QCOMPARE(track->writers, expected.writers);
        QCOMPARE(track->hasOwnTags, expected.hasOwnTags);
        // MP3 and AAC hold whole frames and pad the sound to fill them, so the length can't be
        // compared exactly.
        QVERIFY(std::abs(track->length - 1.0) < 0.1);
        if (expected.cover.isEmpty()) {
            QCOMPARE(track->artwork, QString::fromUtf16(MusicFiles::kPlaceholderArtwork));
            // The placeholder alone would not show that unreadable picture bytes stayed off the
            // disk; the empty folder does.
            QVERIFY(QDir(cache.artwork()).isEmpty());
        } else {
            // The expected name is made from the expected picture's bytes, so a wrong picture
            // already fails on the path. The contents then show that the picture was stored byte
            // for byte, not encoded again.
            const QString cachePath = ArtworkFile::pathFor(cache.artwork(), expected.cover);
            QCOMPARE(track->artwork, cachePath);
            QCOMPARE(contents(cachePath), expected.cover);
        }
    }

    // A bit depth of 0 marks the lossy formats: their text gives a bit rate in place of the depth,
    // and the test writes them from 16-bit sound. Rates are told in kHz without needless decimals,
    // 44100 as 44.1 and 96000 as 96.
    void qualityOfEachFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("detail");
        QTest::newRow("wav 16") << "a.wav" << Format::wav << 44100 << 16 << "16-bit / 44.1 kHz WAV";
        QTest::newRow("wav 24") << "b.wav" << Format::wav << 96000 << 24 << "24-bit / 96 kHz WAV";
        QTest::newRow("aiff") << "c.aiff" << Format::aiff << 48000 << 16 << "16-bit / 48 kHz AIFF";
        // An AIFC file is told as AIFF, with no name of its own.
        QTest::newRow("aifc") << "d.aifc" << Format::aifc << 44100 << 24 << "24-bit / 44.1 kHz AIFF";
        QTest::newRow("flac 16") << "e.flac" << Format::flac << 44100 << 16 << "16-bit / 44.1 kHz FLAC";
        QTest::newRow("flac 24 at 192k") << "f.flac" << Format::flac << 192000 << 24 << "24-bit / 192 kHz FLAC";
        QTest::newRow("alac 16") << "g.m4a" << Format::alac << 44100 << 16 << "16-bit / 44.1 kHz ALAC";
        QTest::newRow("alac 24") << "h.m4a" << Format::alac << 96000 << 24 << "24-bit / 96 kHz ALAC";
        QTest::newRow("aac") << "i.m4a" << Format::aac << 44100 << 0 << QString::fromUtf16(u"AAC 128 kbps \u00b7 44.1 kHz");
        QTest::newRow("mp3") << "j.mp3" << Format::mp3 << 48000 << 0 << QString::fromUtf16(u"MP3 128 kbps \u00b7 48 kHz");
    }

    // Calls the probe directly, without tags, cache or found information, so a failure here lies
    // in reading the format itself.
    void qualityOfEachFormat()
    {
        QFETCH(QString, name);
        QFETCH(Format, format);
        QFETCH(int, rate);
        QFETCH(int, bits);
        QFETCH(QString, detail);
        // Long enough that headers weigh little in the lossy estimate.
        const QString path = song(name, format, {rate, 2, bits ? bits : 16, 10});
        QVERIFY(!path.isEmpty());
        const std::optional<FormatProbe::Result> probe = FormatProbe::probe(path);
        QVERIFY(probe);
        QCOMPARE(probe->quality.detail(), detail);
        QVERIFY(std::abs(probe->seconds - 10.0) < 0.1);
    }

    // Each row sets the file's tags against an entry of found information. The rule is settled
    // field by field, and the entry's title goes before the file's name, which is only a fallback.
    void informationFillsWhatTagsLack_data()
    {
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<MusicInfoEntry>("entry");
        QTest::addColumn<Expected>("expected");
        MusicInfoEntry found;
        found.title = "Found Title";
        found.artist = "Found Artist";
        found.album = "Found Album";
        found.albumArtist = "Found AA";
        found.writers = QStringList{"W"};
        QTest::newRow("entry fills gaps") << QList<Item>{} << found << Expected{"Found Title", "Found Artist", "Found Album", "Found AA", 0, {"W"}, false, {}};
        // The file's album, album artist and writer are kept, while its missing title and artist
        // are still filled from the entry.
        QTest::newRow("file album wins")
            << QList<Item>{{"vorb/ALBUM", "Own"}, {"vorb/ALBUMARTIST", "Own AA"}, {"vorb/COMPOSER", "Own W"}} << found
            << Expected{"Found Title", "Found Artist", "Own", "Own AA", 0, {"Own W"}, false, {}};
        // A copy without an album artist: the album comes from the entry, and the album artist in
        // the file stays beside it rather than being cleared.
        MusicInfoEntry noArtist = found;
        noArtist.albumArtist.reset();
        QTest::newRow("entry album, file album artist")
            << QList<Item>{{"vorb/ALBUMARTIST", "File AA"}} << noArtist << Expected{"Found Title", "Found Artist", "Found Album", "File AA", 0, {"W"}, false, {}};
        // The edition replaces even the file's own album. The album artist stays empty although
        // the entry has "Found AA": the file names an album of its own, and that keeps the entry's
        // album artist out.
        MusicInfoEntry edition = found;
        edition.edition = "Found Album (Deluxe)";
        QTest::newRow("edition replaces any album")
            << QList<Item>{{"vorb/ALBUM", "Own"}} << edition
            << Expected{"Found Title", "Found Artist", "Found Album (Deluxe)", "", 0, {"W"}, false, {}};
        // An edition that is set but empty counts as none, so "Own" stays and is not replaced by
        // an empty text.
        MusicInfoEntry emptyEdition = found;
        emptyEdition.edition = "";
        QTest::newRow("empty edition changes nothing")
            << QList<Item>{{"vorb/ALBUM", "Own"}} << emptyEdition << Expected{"Found Title", "Found Artist", "Own", "", 0, {"W"}, false, {}};
    }

    void informationFillsWhatTagsLack()
    {
        QFETCH(QList<Item>, items);
        QFETCH(MusicInfoEntry, entry);
        QFETCH(Expected, expected);
        const QString path = song("Entry.flac", Format::flac);
        if (!items.isEmpty())
            QVERIFY(TaggedFixtures::tag(path, items));
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        // The entry is found by the track's id, which is made from the path, and must be set
        // before the song is read.
        info.set(trackID(path), entry);

        const std::optional<Track> track = MusicFiles::track(path, info, cache);
        QVERIFY(track);
        QCOMPARE(track->title, expected.title);
        QCOMPARE(track->artist, expected.artist);
        QCOMPARE(track->album, expected.album);
        QCOMPARE(track->albumArtist, expected.albumArtist);
        QCOMPARE(track->writers, expected.writers);
        // Fixed for all rows: none of them tags a title or an artist, and what the entry supplies
        // must not count as the file's own tags.
        QCOMPARE(track->hasOwnTags, false);
    }

    void foundArtworkServesUntilTheFileHasItsOwn()
    {
        const QString path = song("Found.mp3", Format::mp3);
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        MusicInfoEntry entry;
        // The entry names a picture that does not exist yet, so the first read must fall back to
        // the placeholder rather than hand out a dead path.
        entry.artwork = cacheDir.filePath("gone.img");
        info.set(trackID(path), entry);
        QCOMPARE(MusicFiles::track(path, info, cache)->artwork, QString::fromUtf16(MusicFiles::kPlaceholderArtwork));

        QFile found(*entry.artwork);
        QVERIFY(found.open(QIODevice::WriteOnly));
        found.write(TaggedFixtures::png(Qt::green));
        found.close();
        // The entry was not set again and the same objects are used, so this read passes only if
        // the file's presence is checked anew each time.
        QCOMPARE(MusicFiles::track(path, info, cache)->artwork, *entry.artwork);
    }

    // The cover is taken from the file once; later reads use the cached file, even when the file
    // now carries another picture. A cached file that is empty, or that does not decode, counts
    // as absent: it was left by a crash or an older writer and would otherwise stay.
    void cachedCoverIsReusedUnlessBroken_data()
    {
        QTest::addColumn<QByteArray>("cached");
        QTest::addColumn<bool>("reused");
        // Yellow, where the song's own cover is red, so the bytes left in the file tell whether it
        // was kept or written again.
        QTest::newRow("a picture") << TaggedFixtures::png(Qt::yellow) << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("no image") << QByteArray("\x89PN", 3) << false;
        QTest::newRow("a picture's signature, then junk") << pictureSignatureThenJunk() << false;
    }

    void cachedCoverIsReusedUnlessBroken()
    {
        QFETCH(QByteArray, cached);
        QFETCH(bool, reused);
        const QString path = song("Cover.mp3", Format::mp3);
        const QByteArray own = TaggedFixtures::png(Qt::red);
        QVERIFY(TaggedFixtures::tag(path, {{"id3/APIC", {}, own}}));
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        // The file is planted under the name the song's own cover will get, though its bytes are
        // others. A name made from the planted bytes would never be looked up.
        const QString cachePath = ArtworkFile::pathFor(cache.artwork(), own);
        QFile file(cachePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cached);
        file.close();

        QCOMPARE(MusicFiles::track(path, info, cache)->artwork, cachePath);
        // The path is the same in both outcomes, so only the contents decide: the yellow picture
        // survives, while the three broken files are replaced by the red one.
        QCOMPARE(contents(cachePath), reused ? cached : own);
    }

    // A cover is named by its bytes alone: another process, as a later start is, names the same
    // picture as this one did, and so finds the file instead of writing it again. The test runs
    // itself in a second process, which only says the name.
    void coverKeepsItsNameAcrossStarts()
    {
        const QByteArray own = TaggedFixtures::png(Qt::darkCyan);
        const QString sayTo = qEnvironmentVariable("ORVO_COVER_NAME_TO");
        // Only the second process has this variable set. It writes the name and returns here;
        // going on would start a further process, and so on without end.
        if (!sayTo.isEmpty()) {
            QFile said(sayTo);
            QVERIFY(said.open(QIODevice::WriteOnly));
            // With an empty folder, the result is just the part that follows the folder, which the
            // first process puts after its own artwork folder.
            said.write(ArtworkFile::pathFor(QString(), own).toUtf8());
            return;
        }
        const QString path = song("Seeded.mp3", Format::mp3);
        QVERIFY(TaggedFixtures::tag(path, {{"id3/APIC", {}, own}}));
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        const QString kept = MusicFiles::track(path, info, cache)->artwork;

        QProcess later;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set only in the copy handed to the child. In this process's own environment it would
        // send a later run of this test down the child's branch.
        environment.insert(QStringLiteral("ORVO_COVER_NAME_TO"), cacheDir.filePath(QStringLiteral("said")));
        later.setProcessEnvironment(environment);
        later.start(QCoreApplication::applicationFilePath(), {QStringLiteral("MusicTagsTest"), QStringLiteral("coverKeepsItsNameAcrossStarts")});
        QVERIFY(later.waitForFinished(OrvoTest::kWaitMs));
        // A QVERIFY that fails in the child shows here only as an exit code other than 0.
        QCOMPARE(later.exitCode(), 0);
        QFile said(cacheDir.filePath(QStringLiteral("said")));
        QVERIFY(said.open(QIODevice::ReadOnly));
        QCOMPARE(cache.artwork() + QString::fromUtf8(said.readAll()), kept);
        // Exactly one file, hidden ones counted, so neither a second copy nor a leftover from
        // writing remains.
        QCOMPARE(QDir(cache.artwork()).entryList(QDir::Files | QDir::Hidden), QStringList{kept.section(u'/', -1)});
    }

    // A song's own picture that does not decode is not kept: the song shows the placeholder, and
    // the next read tries the file again.
    void ownCoverThatDoesNotDecodeIsNotKept()
    {
        const QString path = song("Junk.mp3", Format::mp3);
        QVERIFY(TaggedFixtures::tag(path, {{"id3/APIC", {}, pictureSignatureThenJunk()}}));
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        QCOMPARE(MusicFiles::track(path, info, cache)->artwork, QString::fromUtf16(MusicFiles::kPlaceholderArtwork));
        QVERIFY(!QFile::exists(cache.artwork() + u'/' + trackID(path) + ".img"));
    }

    // A name with a byte that is not UTF-8 names its own file to FFmpeg, TagLib and the picture
    // walk alike, not the file its lossy text would name.
    void nameThatIsNotUtf8IsReadWhole()
    {
        // The character U+F780 carries the byte that is not UTF-8 through a QString, so the path
        // must be turned into the host's bytes wherever the file is opened.
        const QString path = song(QString::fromUtf16(u"Stray\uf780.flac"), Format::flac);
        QVERIFY(!path.isEmpty());
        const QByteArray cover = TaggedFixtures::png(Qt::cyan);
        QVERIFY(TaggedFixtures::tag(path, {{"vorb/TITLE", "Stray"}, {"flac/PICTURE", "3", cover}}));
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        const std::optional<Track> track = MusicFiles::track(path, info, cache);
        QVERIFY(track);
        // The title, the codec and the cover are each checked, because a single reader that opened
        // the lossy name would lose only its own part.
        QCOMPARE(track->title, QString("Stray"));
        QCOMPARE(track->audioQuality->codec, QString("FLAC"));
        QCOMPARE(contents(track->artwork), cover);
        // Qt's own removal of the temporary folder can't name it.
        QVERIFY(!HostFs::remove(path));
    }

    // The names all end in a song's extension, so only the contents can lead to a refusal.
    void probeRejectsWhatIsNotAudio_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("zero bytes") << "empty.flac" << QByteArray();
        QTest::newRow("text named flac") << "text.flac" << QByteArray("just some words\n");
        QTest::newRow("playlist named mp3") << "list.mp3" << QByteArray("#EXTM3U\n#EXTINF:1,x\n/etc/hostname\n");
        // FFmpeg can choose a format by content, and its concat format opens the files that the
        // script names. The probe must refuse the script, or the track would describe another
        // file.
        QTest::newRow("concat script named mp3") << "concat.mp3" << QByteArray("ffconcat version 1.0\nfile '/etc/hostname'\n");
    }

    void probeRejectsWhatIsNotAudio()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        // The answer is no track at all, not one with a fallback title and the placeholder.
        QVERIFY(!MusicFiles::track(file.fileName(), info, cache));
    }

    void damagedSongsReadWithoutHarm_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Format>("format");
        QTest::addColumn<int>("keep"); // bytes kept of the file; -1 for all
        QTest::newRow("truncated flac") << "cut.flac" << Format::flac << 300;
        QTest::newRow("truncated m4a") << "cut.m4a" << Format::alac << 200;
        QTest::newRow("truncated mp3") << "cut.mp3" << Format::mp3 << 500;
        // A plain PCM header is 12 bytes of RIFF, 24 of format and 8 of data chunk header, 44 in
        // all, so no sample is left.
        QTest::newRow("header of a wav") << "cut.wav" << Format::wav << 44;
    }

    void damagedSongsReadWithoutHarm()
    {
        QFETCH(QString, name);
        QFETCH(Format, format);
        QFETCH(int, keep);
        const QString path = song(name, format);
        QVERIFY(QFile::resize(path, keep));
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        // Whatever the probe makes of it, reading ends, and a track it gives names the file.
        if (const std::optional<Track> track = MusicFiles::track(path, info, cache))
            QCOMPARE(track->path, path);
    }

    void wavClaimingFourBillionFrames()
    {
        const QString path = song("huge.wav", Format::wav);
        QFile file(path);
        // ReadWrite keeps the contents, where WriteOnly alone would empty the file before the
        // sizes could be changed.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The RIFF size and the data chunk's size both say 2^32 - 1 bytes.
        const QByteArray all = file.readAll();
        const qsizetype data = all.indexOf("data");
        // A failed search gives -1, and the later seek would then go to offset 3 and spoil the
        // RIFF header instead.
        QVERIFY(data > 0);
        file.seek(4);
        file.write("\xff\xff\xff\xff", 4);
        // A chunk's size follows its four-letter name, hence the 4 added to the place where "data"
        // was found.
        file.seek(data + 4);
        file.write("\xff\xff\xff\xff", 4);
        file.close();
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        const std::optional<Track> track = MusicFiles::track(path, info, cache);
        QVERIFY(track);
        // Only a finite length is asked for, not a certain one. The sample rate stands in the
        // format chunk, which was not touched, and so must still be right.
        QVERIFY(std::isfinite(track->length));
        QVERIFY(track->audioQuality->sampleRate == 44100);
    }

    void largeCoverIsKeptWhole()
    {
        const QString path = song("Big.mp3", Format::mp3);
        // About 50 MB: a PNG's header and then data no decoder needs to finish.
        QByteArray cover = TaggedFixtures::png(Qt::red);
        // The bytes come after a complete PNG, so it still decodes and passes as a cover. The tag
        // stays below the 256 MB that an ID3v2 size can express.
        cover.append(QByteArray(50 * 1024 * 1024, '\x5a'));
        QVERIFY(TaggedFixtures::tag(path, {{"id3/APIC", {}, cover}}));
        QTemporaryDir cacheDir;
        MusicCache cache(cacheDir.path(), m_dir.path());
        MusicInfo info(cache.info(), m_clock);
        const std::optional<Track> track = MusicFiles::track(path, info, cache);
        QVERIFY(track);
        // The size shows that the bytes behind the picture were kept too: neither cut at a limit
        // nor lost by encoding the picture again.
        QCOMPARE(QFileInfo(track->artwork).size(), cover.size());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the .moc file has to be included after it,
// or its meta-object code would be missing at link time.
ORVO_TEST_MAIN(MusicTagsTest)
#include "tst_musictags.moc"
