/*
 * Checks the line under an album's name, made of song count, length and quality, and the matching
 * and storing of favourite artists. Each row of detailsLine_data() gives song lengths and a short
 * quality text, which the two helpers turn into an Album for albumDetails(). The favourites test
 * keeps its names in a UserDefaults on a temporary folder and reads them back through a second
 * object over the same defaults.
 */
#include "Model/Music/Browse/AlbumDetails.h"
#include "Model/Music/Browse/LibraryGroups.h"
#include "Model/Music/Lookup/FavouriteArtists.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"
#include "TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <limits>

namespace {

Album albumDetailsAlbum(const QList<double> &lengths, std::optional<AudioQuality> firstQuality)
{
    Album album;
    album.id = QStringLiteral("a");
    album.name = QStringLiteral("An Album");
    for (double length : lengths) {
        Track track;
        // The size is read before the append, so the ids are the positions "0", "1" and so on.
        track.id = QString::number(album.tracks.size());
        track.length = length;
        album.tracks.append(track);
    }
    // first() needs a song, so an album without any is left as it is.
    if (!album.tracks.isEmpty())
        album.tracks.first().audioQuality = firstQuality;
    // A later song's quality is never read.
    if (album.tracks.size() > 1)
        album.tracks.last().audioQuality = AudioQuality{QStringLiteral("FLAC"), true, 96000, 24, {}};
    return album;
}

// "FLAC 48000": a lossless quality at that rate; "MP3 44100" a lossy one; empty: none.
std::optional<AudioQuality> albumDetailsQuality(const QString &text)
{
    // Has to return before the split, since an empty text has no second word for parts.at(1).
    if (text.isEmpty())
        return std::nullopt;
    const QStringList parts = text.split(' ');
    const bool lossless = parts.at(0) == u"FLAC";
    // "FLAC 48000" gives FLAC, true, 48000, 16 and no last value; "MP3 44100" gives MP3, false,
    // 44100, no depth and 256.
    return AudioQuality{parts.at(0), lossless, parts.at(1).toDouble(), lossless ? std::optional<int>(16) : std::nullopt,
                        lossless ? std::nullopt : std::optional<int>(256)};
}

} // namespace

// The album header's details line in en_US, and the favourite artists keyed by folded names.
class AlbumHeaderDetailsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Minutes are cut, not rounded: 3599 s is 59 min. At 3600 s the hour appears and zero minutes
    // are left out, while 5100 s gives 1 hr, 25 min.
    void detailsLine_data()
    {
        QTest::addColumn<QList<double>>("lengths");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("details");
        const QString none;
        QTest::newRow("one song") << QList<double>{200} << none << "1 song, 3 min";
        QTest::newRow("no lengths: count alone") << QList<double>{0, 0} << none << "2 songs";
        QTest::newRow("3599 s: minutes") << QList<double>{3000, 599} << none << "2 songs, 59 min";
        QTest::newRow("3600 s: hours") << QList<double>{3000, 600} << none << "2 songs, 1 hr";
        QTest::newRow("hours and minutes") << QList<double>{3600, 1500} << none << "2 songs, 1 hr, 25 min";
        // The three broken lengths still count as songs but add no time, so only the 120 s remain.
        QTest::newRow("broken lengths count nothing")
            << QList<double>{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -5, 120}
            << none << "4 songs, 2 min";
        QTest::newRow("48 kHz lossless") << QList<double>{60} << "FLAC 48000"
                                         << "1 song, 1 min · Lossless";
        // Both lossless rows have a depth of 16 from the helper, so it is the rate alone that
        // makes this one Hi-Res.
        QTest::newRow("88.2 kHz lossless") << QList<double>{60} << "FLAC 88200"
                                           << "1 song, 1 min · Hi-Res Lossless";
        QTest::newRow("lossy shows its codec") << QList<double>{0} << "MP3 44100"
                                               << "1 song · MP3";
        QTest::newRow("first song without quality") << QList<double>{60, 60} << none << "2 songs, 2 min";
    }
    void detailsLine()
    {
        QFETCH(QList<double>, lengths);
        QFETCH(QString, quality);
        FormatLocale locale;
        QTEST(albumDetails(albumDetailsAlbum(lengths, albumDetailsQuality(quality)), locale), "details");
    }

    // Case, accents, full-width letters and punctuation don't matter when names are compared, so
    // "beyonce" takes away what "Beyoncé" added.
    void favouriteArtistsFoldTheirNamesAndPersist()
    {
        QTemporaryDir dir;
        ManualClock clock;
        UserDefaults defaults(dir.filePath("defaults.json"), clock);
        FavouriteArtists favourites(defaults);
        QSignalSpy changed(&favourites, &FavouriteArtists::namesChanged);
        favourites.toggle(QStringLiteral("Beyoncé"));
        QVERIFY(favourites.contains(QStringLiteral("BEYONCE")));
        QVERIFY(favourites.contains(QStringLiteral("ｂｅｙｏｎｃé!")));
        QVERIFY(!favourites.contains(QStringLiteral("Beyond")));
        // A new object over the same defaults has the same names, so toggle() has already stored
        // them there.
        QCOMPARE(FavouriteArtists(defaults).names(), favourites.names());

        favourites.toggle(QStringLiteral("beyonce"));
        QVERIFY(!favourites.contains(QStringLiteral("Beyoncé")));
        // One signal for each toggle, whether it adds or removes; contains() sends none.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(defaults.stringArrayValue(QLatin1String(FavouriteArtists::kDefaultsKey)), QStringList());
    }
};

ORVO_TEST_MAIN(AlbumHeaderDetailsTest)
#include "tst_albumheaderdetails.moc"
