/*
 * Runs Album::group and Artist::group over small hand-made libraries and compares the outcome with
 * plain strings. In the table tests a _data slot supplies tracks and expected strings, and the
 * slot of the same name groups them with the shared collator and flattens the groups through
 * albumNames or artistNames. One list comparison then covers names, members and order together.
 * Covers, the vote on an album's name and very large libraries are checked on the groups
 * themselves. Expected strings call the songs s0, s1 and so on, by their place in the input list.
 */
#include "Model/Music/Browse/LibraryCollator.h"
#include "Model/Music/Browse/LibraryGroups.h"

#include "LibraryTracks.h"
#include "TestMain.h"

using LibraryTracks::TrackTags;

// Grouping the library into albums and artists: which songs belong together, the names the groups
// take, their order and their covers.
class LibraryGroupsTest : public QObject
{
    Q_OBJECT

    LibraryCollator m_collator{QStringLiteral("en_US")};

    // Flattens each album to name/artist/ids in the order group returns them, so a wrong name, a
    // stray song or a wrong position shows up in the same comparison.
    QStringList albumNames(const QList<Track> &tracks)
    {
        QStringList names;
        for (const Album &album : Album::group(tracks, m_collator))
            names.append(album.name + QLatin1Char('/') + album.artist + QLatin1Char('/') + LibraryTracks::ids(album.tracks).join(','));
        return names;
    }

    QStringList artistNames(const QList<Track> &tracks)
    {
        QStringList names;
        for (const Artist &artist : Artist::group(tracks, m_collator))
            names.append(artist.name + QLatin1Char('/') + LibraryTracks::ids(artist.tracks).join(','));
        return names;
    }

    // Each copy takes its id from the title and its index (a0, a1, ...) while the tags stay
    // identical. Calls with different titles can be joined without clashing ids.
    static QList<Track> repeated(int count, const TrackTags &tags)
    {
        QList<Track> tracks;
        for (int i = 0; i < count; ++i)
            tracks.append(LibraryTracks::make(tags.title + QString::number(i), tags));
        return tracks;
    }

private Q_SLOTS:
    void albums_data()
    {
        // Row values must be streamed in the order of these columns and with exactly their types,
        // because QFETCH reads them back by type.
        QTest::addColumn<QList<Track>>("tracks");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QList<Track>() << QStringList();
        QTest::newRow("same title, two artists")
            << LibraryTracks::list({{"a", "Zed", "Hits"}, {"b", "Amy", "Hits"}})
            << QStringList{"Hits/Amy/s1", "Hits/Zed/s0"};
        // Case and accents fold when artists are matched, so s0 and s1 share an album. The title
        // "4" comes last because letters sort before digits.
        QTest::newRow("spellings of one artist")
            << LibraryTracks::list({{"a", "Beyoncé", "Lemonade"}, {"b", "BEYONCE", "Lemonade"}, {"c", "beyonce", "4"}})
            << QStringList{"Lemonade/Beyoncé/s0,s1", "4/beyonce/s2"};
        QTest::newRow("traditional and simplified")
            << LibraryTracks::list({{"a", "王菲", "浮躁"}, {"b", "王菲", "浮躁"}, {"c", "王菲", "愛與痛"}, {"d", "王菲", "爱与痛"}})
            << QStringList{"愛與痛/王菲/s2,s3", "浮躁/王菲/s0,s1"};
        QTest::newRow("unknown album per album artist")
            << LibraryTracks::list({{"a", "X", ""}, {"b", "Y", ""}, {"c", "X", ""}})
            << QStringList{"Unknown Album/X/s0,s2", "Unknown Album/Y/s1"};
        QTest::newRow("album artist wins over track artist")
            << LibraryTracks::list({{"a", "Guest", "Mix", "Various"}, {"b", "Host", "Mix", "Various"}})
            << QStringList{"Mix/Various/s0,s1"};
        // With no letter or digit to compare, both titles fall into one group. Each has one vote,
        // so the shorter "?!" names it.
        QTest::newRow("punctuation-only titles of one artist")
            << LibraryTracks::list({{"a", "X", "?!"}, {"b", "X", "..."}})
            << QStringList{"?!/X/s0,s1"};
        QTest::newRow("track order inside")
            << LibraryTracks::list({{"a", "X", "A", "", 2}, {"b", "X", "A", "", 1}})
            << QStringList{"A/X/s1,s0"};
        // A song really tagged "Unknown Album" shares the group of the untagged one, while the
        // title holding a control character keeps its own. That title is joined from pieces
        // because "\x1FB" in a literal would be read as one longer hex escape.
        QTest::newRow("placeholder-like tags stay apart from real names")
            << LibraryTracks::list({{"a", "X", "Unknown Album"}, {"b", "X", ""}, {"c", "X", QString("A") + QChar(0x1F) + "B"}})
            << QStringList{QString("A") + QChar(0x1F) + "B/X/s2", "Unknown Album/X/s0,s1"};
    }

    void albums()
    {
        QFETCH(QList<Track>, tracks);
        QFETCH(QStringList, expected);
        QCOMPARE(albumNames(tracks), expected);
    }

    // The most common spelling names an album, the shorter between equally common ones.
    void albumNameVote_data()
    {
        QTest::addColumn<int>("plain");
        QTest::addColumn<int>("remastered");
        QTest::addColumn<QString>("name");
        QTest::newRow("more remastered") << 7 << 10 << "Abbey Road (Remastered)";
        QTest::newRow("tie: shorter") << 8 << 8 << "Abbey Road";
    }

    void albumNameVote()
    {
        QFETCH(int, plain);
        QFETCH(int, remastered);
        QFETCH(QString, name);
        QList<Track> tracks = repeated(plain, {"a", "The Beatles", "Abbey Road"})
            + repeated(remastered, {"b", "The Beatles", "Abbey Road (Remastered)"});
        const QList<Album> albums = Album::group(tracks, m_collator);
        // QCOMPARE leaves the function on failure, so at(0) below is reached only when both
        // spellings fell into one album.
        QCOMPARE(albums.size(), 1);
        QCOMPARE(albums.at(0).name, name);
        QCOMPARE(albums.at(0).tracks.size(), plain + remastered);
    }

    void artists_data()
    {
        QTest::addColumn<QList<Track>>("tracks");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty") << QList<Track>() << QStringList();
        QTest::newRow("first spelling names")
            << LibraryTracks::list({{"a", "Beyoncé", "x"}, {"b", "BEYONCE", "y"}, {"c", "beyonce", "z"}})
            << QStringList{"Beyoncé/s0,s1,s2"};
        // "The Beatles" stays a separate artist but is still placed among the Bs, so the article
        // counts for matching and not for sorting.
        QTest::newRow("slash and dash fold together, articles do not")
            << LibraryTracks::list({{"a", "AC/DC", "x"}, {"b", "AC-DC", "y"}, {"c", "The Beatles", "z"}, {"d", "Beatles", "z"}})
            << QStringList{"AC/DC/s0,s1", "The Beatles/s2", "Beatles/s3"};
        QTest::newRow("album artist, else artist")
            << LibraryTracks::list({{"a", "Guest", "Mix", "Various"}, {"b", "Guest", "Solo"}})
            << QStringList{"Guest/s1", "Various/s0"};
        QTest::newRow("punctuation-only names are one artist")
            << LibraryTracks::list({{"a", "?!", "x"}, {"b", "...", "y"}, {"c", "", "z"}})
            << QStringList{"?!/s0,s1,s2"};
    }

    void artists()
    {
        QFETCH(QList<Track>, tracks);
        QFETCH(QStringList, expected);
        QCOMPARE(artistNames(tracks), expected);
    }

    void covers()
    {
        QList<Track> none = LibraryTracks::list({{"a", "X", "A", "", 1}, {"b", "X", "A", "", 2}});
        QCOMPARE(Album::group(none, m_collator).at(0).cover().id, QString("s0"));
        QCOMPARE(Artist::group(none, m_collator).at(0).cover()->id, QString("s0"));
        // The only song with a picture has track number 2 and so comes second in the album. It
        // must still be the cover, ahead of s1; without any picture, as above, the first song is
        // used.
        QList<Track> one = LibraryTracks::list({{"a", "X", "A", "", 2, "", "/c/2.img"}, {"b", "X", "A", "", 1}});
        QCOMPARE(Album::group(one, m_collator).at(0).cover().id, QString("s0"));
        QCOMPARE(Artist::group(one, m_collator).at(0).cover()->id, QString("s0"));
        QVERIFY(!Artist().cover());
    }

    // Ten thousand songs in one album, or in ten thousand albums, with tags of ten thousand
    // characters: every song lands in exactly one album. (The benchmark times it.)
    void largeLibraries_data()
    {
        QTest::addColumn<bool>("oneAlbum");
        QTest::newRow("one album") << true;
        QTest::newRow("one album each") << false;
    }

    void largeLibraries()
    {
        QFETCH(bool, oneAlbum);
        QList<Track> tracks;
        const QString longTag(10000, QLatin1Char('y'));
        for (int i = 0; i < 10000; ++i) {
            const QString n = QString::number(i);
            // Odd songs share the long artist tag and even ones have their own. Every third song
            // has no track number, so numbered and unnumbered songs mix in the single album.
            tracks.append(LibraryTracks::make(n, {"Song " + n, i % 2 ? longTag : "Artist " + n,
                oneAlbum ? QString("Album") : "Album " + n, oneAlbum ? QString("Band") : QString(), i % 3 ? i : 0}));
        }
        const QList<Album> albums = Album::group(tracks, m_collator);
        const QList<Artist> artists = Artist::group(tracks, m_collator);
        qsizetype songs = 0;
        for (const Album &album : albums)
            songs += album.tracks.size();
        QCOMPARE(songs, tracks.size());
        QCOMPARE(albums.size(), oneAlbum ? 1 : 10000);
        // Without an album artist the track artist counts: 5000 even songs give 5000 names and the
        // odd ones share one, 5001 in all. With "Band" set, the differing track artists no longer
        // matter.
        QCOMPARE(artists.size(), oneAlbum ? 1 : 5001);
    }
};

// The moc output has to follow the class, since Q_OBJECT is used in a source file and the
// meta-object code needs the full definition.
ORVO_TEST_MAIN(LibraryGroupsTest)
#include "tst_librarygroups.moc"
