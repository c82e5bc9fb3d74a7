/*
 * Checks the sort rules of the library on fixed tables, random albums and extreme tags.
 * LibraryOrder::key turns a text into a group, 0 for letters and 1 for the rest, and the text
 * without its leading article. Title order is checked through sortedByTitle, and track order
 * inside an album through the byte keys of albumTrackKey. The random test compares those keys
 * directly and holds them against the laws of a strict weak ordering and a simple reference rule.
 */
#include "Model/Music/Browse/LibraryCollator.h"
#include "Model/Music/Browse/LibraryOrder.h"

#include "LibraryTracks.h"
#include "TestMain.h"

#include <QRandomGenerator>

using LibraryTracks::TrackTags;

// The library's orders: the article and letter rule, title order, album track order (a strict weak
// ordering even where the tags mix numbered and unnumbered songs), and stability.
class LibraryOrderTest : public QObject
{
    Q_OBJECT

    LibraryCollator m_collator{QStringLiteral("en_US")};

    // Shows the artist next to the title, so rows with equal titles reveal which song came first.
    // It shares its name with the test slot, which takes no arguments.
    QStringList titleOrder(const QList<Track> &tracks)
    {
        QStringList titles;
        for (const Track &track : MusicLibraryOrder::sortedByTitle(tracks, m_collator))
            titles.append(track.title + QLatin1Char('/') + track.artist);
        return titles;
    }

    QStringList trackOrder(const QList<Track> &tracks)
    {
        return LibraryTracks::ids(LibraryOrder::sorted(
            tracks, [this](const Track &track) { return LibraryOrder::albumTrackKey(track, m_collator); }));
    }

private Q_SLOTS:
    void key_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("group");
        QTest::addColumn<QString>("keyText");
        QTest::newRow("the") << "The Harbour Lights" << 0 << "Harbour Lights";
        QTest::newRow("lower-case the") << "the river" << 0 << "river";
        QTest::newRow("a") << "A Winter Song" << 0 << "Winter Song";
        QTest::newRow("an") << "An Old Map" << 0 << "Old Map";
        QTest::newRow("upper-case") << "THE END" << 0 << "END";
        QTest::newRow("anthem keeps its word") << "Anthem" << 0 << "Anthem";
        QTest::newRow("abba") << "Abba" << 0 << "Abba";
        QTest::newRow("theory") << "Theory" << 0 << "Theory";
        QTest::newRow("them") << "Them" << 0 << "Them";
        // An article is dropped only when a word follows it; alone it is the whole name and stays.
        QTest::newRow("the alone") << "The" << 0 << "The";
        QTest::newRow("a alone") << "A" << 0 << "A";
        QTest::newRow("an alone") << "An" << 0 << "An";
        QTest::newRow("the and spaces") << "The   " << 0 << "The";
        // Outer spaces are trimmed first, then "The" and a single space are removed. The second
        // inner space remains, which gives " Band".
        QTest::newRow("inner space stays") << "  The  Band" << 0 << " Band";
        // Leading punctuation is passed over when the group is chosen, so the A of "And" puts this
        // among the letters, yet the key text keeps its dots.
        QTest::newRow("leading punctuation") << "...And Then Silence" << 0 << "...And Then Silence";
        QTest::newRow("inverted mark") << "¡Hola!" << 0 << "¡Hola!";
        QTest::newRow("digits") << "99 Steps" << 1 << "99 Steps";
        QTest::newRow("year") << "1999" << 1 << "1999";
        // Unlike punctuation, an emoji is not passed over: it decides the group itself, although a
        // letter follows.
        QTest::newRow("emoji") << "🎵 Song" << 1 << "🎵 Song";
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("punctuation only") << "?! ..." << 1 << "?! ...";
        QTest::newRow("umlaut") << "Über" << 0 << "Über";
        QTest::newRow("chinese") << "夜曲" << 0 << "夜曲";
        QTest::newRow("japanese") << "さくら" << 0 << "さくら";
        QTest::newRow("right to left") << "שלום" << 0 << "שלום";
        QTest::newRow("newline trimmed") << "\nThe Song\n" << 0 << "Song";
    }

    void key()
    {
        QFETCH(QString, text);
        QFETCH(int, group);
        QFETCH(QString, keyText);
        QCOMPARE(LibraryOrder::key(text), (LibraryOrder::Key{group, keyText}));
    }

    void titleOrder_data()
    {
        QTest::addColumn<QList<Track>>("tracks");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers by value") << LibraryTracks::list({{"Track 10", "x", ""}, {"Track 2", "x", ""}})
                                          << QStringList{"Track 2/x", "Track 10/x"};
        // The three titles outside the letters share group 1 and are ordered by the collator
        // within it: empty, then symbol, then digits.
        QTest::newRow("letters before digits and symbols")
            << LibraryTracks::list({{"1999", "x", ""}, {"🎵", "x", ""}, {"Zebra", "x", ""}, {"", "x", ""}})
            << QStringList{"Zebra/x", "/x", "🎵/x", "1999/x"};
        QTest::newRow("article ignored") << LibraryTracks::list({{"The Zoo", "x", ""}, {"Band", "x", ""}})
                                         << QStringList{"Band/x", "The Zoo/x"};
        QTest::newRow("case ignored, artist decides")
            << LibraryTracks::list({{"apple", "Zed", ""}, {"Apple", "Amy", ""}})
            << QStringList{"Apple/Amy", "apple/Zed"};
        // Titles are equal apart from case, so the artist decides and A comes first. "B" and "b"
        // are equal as well, and those two songs must keep their input order.
        QTest::newRow("equal songs keep their order")
            << LibraryTracks::list({{"Same", "B", ""}, {"same", "b", ""}, {"Same", "A", ""}})
            << QStringList{"Same/A", "Same/B", "same/b"};
        QTest::newRow("scripts are letters") << LibraryTracks::list({{"2 Go", "x", ""}, {"夜曲", "x", ""}})
                                             << QStringList{"夜曲/x", "2 Go/x"};
    }

    void titleOrder()
    {
        QFETCH(QList<Track>, tracks);
        QFETCH(QStringList, expected);
        QCOMPARE(titleOrder(tracks), expected);
        // A song must not sort before itself, which sort algorithms require of a comparison. Each
        // row needs at least one song for at(0).
        QCOMPARE(MusicLibraryOrder::byTitle(tracks.at(0), tracks.at(0)), false);
    }

    void albumTrackOrder_data()
    {
        QTest::addColumn<QList<Track>>("tracks");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("numbers by value")
            << LibraryTracks::list({{"", "", "", "", 10}, {"", "", "", "", 1}, {"", "", "", "", 2}})
            << QStringList{"s1", "s2", "s0"};
        // Track number 0 means none, so the file names decide, and "01" reads as 1, ahead of 2.
        QTest::newRow("no numbers: file names, digits by value")
            << LibraryTracks::list({{"", "", "", "", 0, "2 Song.flac"}, {"", "", "", "", 0, "01 Intro.flac"}})
            << QStringList{"s1", "s0"};
        QTest::newRow("shared number: file names")
            << LibraryTracks::list({{"", "", "", "", 1, "b.flac"}, {"", "", "", "", 1, "a.flac"}})
            << QStringList{"s1", "s0"};
        // The disc is part of the one track number, so 1002 comes before 2001 without a rule for
        // discs.
        QTest::newRow("two discs") << LibraryTracks::list({{"", "", "", "", 2001}, {"", "", "", "", 1002}})
                                   << QStringList{"s1", "s0"};
        // Numbered songs first, then the rest by name: "c" (1) < "a" (2) < "b" (none).
        QTest::newRow("mixed album")
            << LibraryTracks::list({{"", "", "", "", 2, "a.mp3"}, {"", "", "", "", 0, "b.mp3"}, {"", "", "", "", 1, "c.mp3"}})
            << QStringList{"s2", "s0", "s1"};
    }

    void albumTrackOrder()
    {
        QFETCH(QList<Track>, tracks);
        QFETCH(QStringList, expected);
        QCOMPARE(trackOrder(tracks), expected);
    }

    // Over random albums the order is a strict weak ordering, and where an album's songs all have
    // numbers or none do it says what the plain rule says: number first, file name otherwise.
    void albumTrackOrderIsStrictWeak()
    {
        // The fixed seed gives the same albums on every run, so a failure can be repeated.
        QRandomGenerator random(29);
        // Chosen to meet the collator's special cases: names that differ only by case, 10 against
        // 9, an accent, and an empty name.
        const QStringList names{"a.mp3", "B.mp3", "b.mp3", "10.mp3", "9.mp3", "", "é.mp3", "a.flac"};
        for (int round = 0; round < 300; ++round) {
            const int mix = round % 3; // 0: all numbered, 1: none, 2: mixed
            QList<Track> tracks;
            for (int i = 0; i < 7; ++i) {
                const bool numbered = mix == 0 || (mix == 2 && random.bounded(2) == 0);
                // The upper bound is exclusive, so numbers run from 1 to 3. Seven numbered songs
                // must then share some, which brings the file names into play.
                tracks.append(LibraryTracks::make(QString::number(i),
                    {"", "", "", "", numbered ? random.bounded(1, 4) : 0, names.at(random.bounded(int(names.size())))}));
            }
            QList<QByteArray> keys;
            for (const Track &track : tracks)
                keys.append(LibraryOrder::albumTrackKey(track, m_collator));
            const auto less = [&keys](int a, int b) { return keys.at(a) < keys.at(b); };
            const auto equivalent = [&less](int a, int b) { return !less(a, b) && !less(b, a); };
            for (int a = 0; a < tracks.size(); ++a) {
                QVERIFY(!less(a, a));
                for (int b = 0; b < tracks.size(); ++b) {
                    for (int c = 0; c < tracks.size(); ++c) {
                        // Tries every triple of the seven songs, 343 a round: if a is before b and
                        // b before c, then a must be before c.
                        if (less(a, b) && less(b, c))
                            QVERIFY(less(a, c));
                        // Songs that tie must tie as a group too, or sorting could give different
                        // results for the same album.
                        if (equivalent(a, b) && equivalent(b, c))
                            QVERIFY(equivalent(a, c));
                    }
                    // The plain rule is no ordering for mixed albums. Take "a" with number 2, "b"
                    // without one and "c" with number 1: by name a < b and b < c, but by number c
                    // < a, a circle. Mixed albums are still held to the laws above.
                    if (mix == 2)
                        continue;
                    const Track &x = tracks.at(a);
                    const Track &y = tracks.at(b);
                    // Numbers decide only if both songs have one and they differ; otherwise the
                    // last part of the path does, compared by the collator.
                    const bool plain = (x.trackNumber >= 1 && y.trackNumber >= 1 && x.trackNumber != y.trackNumber)
                        ? x.trackNumber < y.trackNumber
                        : m_collator.compare(x.path.section('/', -1), y.path.section('/', -1)) < 0;
                    QCOMPARE(less(a, b), plain);
                }
            }
        }
    }

    // Tags no one would write still give an order, and at speed.
    void badTags()
    {
        const QString longText(10000, QLatin1Char('x'));
        // Besides the long texts there are titles with no letter at all, one in a right-to-left
        // script, a lone control character and a name that looks like a placeholder.
        const QList<Track> tracks = LibraryTracks::list({{longText, longText, ""}, {"", "", ""}, {"?!", "", ""},
            {"מוזיקה", "", ""}, {"Unknown Album", "Unknown Artist", ""}, {QString(QChar(0x1F)), "", ""},
            {longText + "a", "", ""}});
        const QList<Track> sorted = MusicLibraryOrder::sortedByTitle(tracks, m_collator);
        QCOMPARE(sorted.size(), tracks.size());
        // Only the Latin titles have their places checked: U before x, and the shorter of the two
        // long titles first. For the others the size check shows that none was lost.
        QCOMPARE(sorted.at(0).title, QString("Unknown Album"));
        QCOMPARE(sorted.at(1).title, longText);
        // The two long titles differ only after 10000 equal characters. A comparison that stopped
        // early would take them for equal and let the artist decide.
        QCOMPARE(sorted.at(2).title, longText + "a");
    }
};

ORVO_TEST_MAIN(LibraryOrderTest)
#include "tst_libraryorder.moc"
