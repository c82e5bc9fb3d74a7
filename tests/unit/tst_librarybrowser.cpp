/*
 * Drives the Library page's browser and checks the state it offers a view: page, titles, subtitle,
 * songs shown, selection and slide. The tests build a fixture that holds the library, stored
 * defaults, open pages and playlists, then act on the browser in it. Opening a page works in two
 * steps: the selection empties at once, while the page itself changes by the time settle()
 * returns. Edits to the fixture's library reach the browser through libraryChanged(), which groups
 * the songs in place or on a worker; in the second case the tests wait for the pageChanged signal.
 */
#include "LibraryBrowserFixture.h"
#include "LibraryTracks.h"
#include "TestMain.h"

#include <QSignalSpy>

using LibraryTracks::TrackTags;

namespace {

// Six songs in five albums, with ids s0 to s5 by position. The fourth text is the album's artist:
// Guest Spot is by Beyoncé but its album belongs to Various, so Mixtape is not among her albums.
// Lost has no album name and falls under Unknown Album. The counts and ids expected in the tests
// below rest on this list, so adding or moving a row changes them.
QList<Track> libraryBrowserSongs()
{
    return LibraryTracks::list({
        {"Crazy in Love", "Beyoncé", "Dangerously in Love", "", 1},
        {"Halo", "Beyoncé", "I Am... Sasha Fierce", "", 1},
        {"Yesterday", "The Beatles", "Help!", "", 13},
        {"Help!", "The Beatles", "Help!", "", 1},
        {"Guest Spot", "Beyoncé", "Mixtape", "Various", 1},
        {"Lost", "Nobody", "", "", 0},
    });
}

// The title must be in the list and is matched exactly. The reference points into the list passed
// in, so that list has to outlive its use; a temporary one lasts until the end of the full
// expression, which is long enough to call action() on the result directly.
const MenuItem &libraryBrowserMenuItem(const QList<MenuItem> &items, const QString &title)
{
    const auto found = std::find_if(items.cbegin(), items.cend(), [&](const MenuItem &item) { return item.title == title; });
    Q_ASSERT(found != items.cend());
    return *found;
}

// Keeps the order of the albums given, so comparing the result checks their sorting as well.
QStringList libraryBrowserAlbumNames(const QList<Album> &albums)
{
    QStringList names;
    for (const Album &album : albums)
        names.append(album.name);
    return names;
}

} // namespace

// The Library page's decisions: modes, search, what each page shows and its texts, the way forward
// and back, and what a library change closes.
class LibraryBrowserTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modeIsStoredAndDefaultsToAlbums_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("mode");
        QTest::newRow("missing") << QVariant() << "albums";
        QTest::newRow("unknown") << QVariant("genres") << "albums";
        QTest::newRow("songs") << QVariant("songs") << "songs";
        QTest::newRow("playlists") << QVariant("playlists") << "playlists";
    }

    void modeIsStoredAndDefaultsToAlbums()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, mode);
        LibraryBrowserFixture f(libraryBrowserSongs());
        // Stored before make() builds the browser anew, since the mode checked is the one a fresh
        // browser starts with. An invalid QVariant stands for nothing stored, and a name that is
        // no mode ends at albums in the same way.
        f.defaults.set(LibraryBrowser::kModeKey, stored);
        f.make();
        QCOMPARE(f.browser->mode(), mode);
    }

    void modeSwitchKeepsSearchAndEmptiesSelection()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        QCOMPARE(f.browser->subtitle(), QString("5 albums"));
        f.browser->setQuery("help");
        f.browser->songs().click(f.library.at(0), f.library, false, false);
        QSignalSpy modeSpy(f.browser.get(), &LibraryBrowser::modeChanged);
        f.browser->setMode("songs");
        // Setting the mode it already has must change nothing: the spy counts one signal for the
        // two calls.
        f.browser->setMode("songs");
        QCOMPARE(modeSpy.count(), 1);
        QCOMPARE(f.defaults.stringValue(LibraryBrowser::kModeKey), std::optional<QString>("songs"));
        QCOMPARE(f.browser->query(), QString("help"));
        QVERIFY(f.browser->songs().selection().ids.isEmpty());
        // The kept query now filters songs: s2 matches through its album Help! and s3 through its
        // title, which makes two.
        QCOMPARE(f.browser->subtitle(), QString("2 songs"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("noResults");
        QTest::newRow("spaces only is empty") << "songs" << "  \t " << "6 songs" << "";
        QTest::newRow("diacritics and case ignored") << "artists" << "BEYONCE" << "1 artist" << "";
        // Yesterday is the one match, with the letters in the middle of its title.
        QTest::newRow("inside words") << "songs" << "ster" << "1 song" << "";
        QTest::newRow("song by album") << "songs" << "fierce" << "1 song" << "";
        QTest::newRow("song by artist") << "songs" << "beatles" << "2 songs" << "";
        // The album found is Unknown Album, by way of its artist Nobody.
        QTest::newRow("album by artist") << "albums" << "nobody" << "1 album" << "";
        QTest::newRow("trimmed in the message") << "albums" << " zzz " << "0 albums" << "No Results for “zzz”";
        // The test creates no playlist; the one counted is there from the start.
        QTest::newRow("playlists") << "playlists" << "favorite" << "1 playlist" << "";
        QTest::newRow("right to left, nothing found") << "songs" << "שלום" << "0 songs" << "No Results for “שלום”";
    }

    void search()
    {
        QFETCH(QString, mode);
        QFETCH(QString, query);
        QFETCH(QString, subtitle);
        QFETCH(QString, noResults);
        LibraryBrowserFixture f(libraryBrowserSongs());
        f.browser->setMode(mode);
        f.browser->setQuery(query);
        QCOMPARE(f.browser->subtitle(), subtitle);
        QCOMPARE(f.browser->noResults(), noResults);
    }

    void songsModeListsByTitle()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        f.browser->setMode("songs");
        // By title this is Crazy in Love, Guest Spot, Halo, Help!, Lost, Yesterday.
        QCOMPARE(LibraryTracks::ids(f.browser->shownList().tracks), QStringList({"s0", "s4", "s1", "s3", "s5", "s2"}));
    }

    void emptyLibrary_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("searchField");
        QTest::newRow("songs") << "songs" << "" << false;
        QTest::newRow("albums") << "albums" << "" << false;
        QTest::newRow("artists") << "artists" << "" << false;
        // A playlist exists even without songs, so this mode still has something to count and to
        // search.
        QTest::newRow("playlists") << "playlists" << "1 playlist" << true;
    }

    void emptyLibrary()
    {
        QFETCH(QString, mode);
        QFETCH(QString, subtitle);
        QFETCH(bool, searchField);
        LibraryBrowserFixture f;
        f.browser->setMode(mode);
        QCOMPARE(f.browser->subtitle(), subtitle);
        QCOMPARE(f.browser->showsSearchField(), searchField);
        // This speaks of the songs and not of the mode: it holds in playlists mode too, where one
        // playlist is listed.
        QVERIFY(f.browser->libraryEmpty());
    }

    // Album, its artist through the header, one of the artist's albums, then back three times.
    void albumArtistAlbumAndBack()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        const QList<Album> albums = f.browser->albums();
        const Album dangerously = albums.at(0);
        QCOMPARE(dangerously.name, QString("Dangerously in Love"));
        f.browser->openAlbum(dangerously.id);
        // The page has not changed yet: the root stays up until the navigation settles.
        QCOMPARE(f.browser->page(), QString("root"));
        f.settle();
        QCOMPARE(f.browser->page(), QString("album"));
        QCOMPARE(f.browser->pageTitle(), QString("Dangerously in Love"));
        QCOMPARE(f.browser->backTitle(), QString("Albums"));
        // One page change per navigation, though the album closes and the artist opens.
        QSignalSpy pageChanges(f.browser.get(), &LibraryBrowser::pageChanged);
        f.browser->openAlbumArtist(dangerously.id);
        f.settle();
        QCOMPARE(pageChanges.count(), 1);
        QCOMPARE(f.browser->page(), QString("artist"));
        QCOMPARE(f.browser->pageTitle(), QString("Beyoncé"));
        QCOMPARE(libraryBrowserAlbumNames(f.browser->albumsOf(*f.browser->shownArtist())),
                 QStringList({"Dangerously in Love", "I Am... Sasha Fierce"}));
        // The way back is named after the page just left. From the first album it was the root,
        // named after its mode.
        QCOMPARE(f.browser->backTitle(), QString("Dangerously in Love"));
        const Album sasha = f.browser->albumsOf(*f.browser->shownArtist()).at(1);
        f.browser->openAlbum(sasha.id);
        f.settle();
        QCOMPARE(f.browser->pageTitle(), QString("I Am... Sasha Fierce"));
        QCOMPARE(f.browser->backTitle(), QString("Beyoncé"));
        QVERIFY(f.browser->slide() == MotionKit::Slide::forward);

        f.browser->pop();
        // The direction turns with the call to pop() itself, before the page changes.
        QVERIFY(f.browser->slide() == MotionKit::Slide::back);
        f.settle();
        QCOMPARE(f.browser->page(), QString("artist"));
        QCOMPARE(f.browser->backTitle(), QString("Dangerously in Love"));
        f.browser->pop();
        f.settle();
        QCOMPARE(f.browser->pageTitle(), QString("Dangerously in Love"));
        QCOMPARE(f.browser->backTitle(), QString("Albums"));
        f.browser->pop();
        f.settle();
        QCOMPARE(f.browser->page(), QString("root"));
        // Three pops undo the three openings, so no page is left to go back to.
        QVERIFY(f.browser->history().isEmpty());
    }

    void navigationEmptiesTheSelection()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        f.browser->songs().click(f.library.at(0), f.library, false, false);
        f.browser->openAlbum(f.browser->albums().at(0).id);
        // Checked without settle(): the selection empties with the call, ahead of the page change.
        QVERIFY(f.browser->songs().selection().ids.isEmpty());
    }

    void artistSongsWithoutHistoryGoesBackToTheArtist()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        // The route is written straight to the page state and make() builds a browser on it, so
        // the page is open with no history behind it. Going back then climbs to the page it
        // belongs to: from the artist's songs to the artist, and from there to the root.
        LibraryRoute::artistSongs("Beyoncé").show(f.pages);
        f.make();
        QCOMPARE(f.browser->page(), QString("artistSongs"));
        QCOMPARE(f.browser->backTitle(), QString("Beyoncé"));
        QCOMPARE(LibraryTracks::ids(f.browser->shownList().tracks), QStringList({"s0", "s1"}));
        f.browser->pop();
        f.settle();
        QCOMPARE(f.browser->page(), QString("artist"));
        QCOMPARE(f.browser->backTitle(), QString("Albums"));
    }

    void placeholderNamesAreLocalised()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        // The album is found by its stored name, while the page title and the back title pass
        // through shownName().
        const Album unknown = *std::find_if(f.browser->albums().cbegin(), f.browser->albums().cend(),
                                            [](const Album &a) { return a.name == "Unknown Album"; });
        f.browser->openAlbum(unknown.id);
        f.settle();
        QCOMPARE(f.browser->pageTitle(), LibraryBrowser::shownName("Unknown Album"));
        f.browser->openAlbumArtist(unknown.id);
        f.settle();
        QCOMPARE(f.browser->pageTitle(), QString("Nobody"));
        QCOMPARE(f.browser->backTitle(), LibraryBrowser::shownName("Unknown Album"));
        // A name that only looks like a text key is shown as stored.
        QCOMPARE(LibraryBrowser::shownName("Songs"), QString("Songs"));
    }

    void pushingTheOpenAlbumAgainStacksIt()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        const QString id = f.browser->albums().at(0).id;
        f.browser->openAlbum(id);
        f.settle();
        f.browser->openAlbum(id);
        f.settle();
        // History holds the pages left behind: the root, then the first opening of the album. One
        // pop therefore lands on the same album again and not on the root.
        QCOMPARE(f.browser->history().size(), 2);
        f.browser->pop();
        f.settle();
        QVERIFY(f.browser->current() == LibraryRoute::album(id));
    }

    // A library grouped in place or, when large, on a worker: the change lands whole, once.
    void libraryChangeClosesVanishedPages_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::newRow("in place") << false;
        QTest::newRow("on a worker") << true;
    }

    void libraryChangeClosesVanishedPages()
    {
        QFETCH(bool, onWorker);
        LibraryBrowserFixture f(libraryBrowserSongs());
        if (onWorker) {
            // A threshold of 1 sends even this library of six songs to the worker. It is set
            // before make() so that the browser under test is built with it.
            f.groupOnWorkerFrom = 1;
            f.make();
        }
        // The first album is Dangerously in Love, whose one song is s0. Removing s0 from the
        // library below makes the open album vanish.
        const QString id = f.browser->albums().at(0).id;
        f.browser->openAlbum(id);
        f.settle();
        f.browser->songs().click(f.library.at(0), f.library, false, false);
        // The last flag adds s2 to the selection and leaves out s1 between them, so once s0 is
        // gone s2 alone remains.
        f.browser->songs().click(f.library.at(2), f.library, false, true);
        f.library.removeFirst();
        QSignalSpy pageChanges(f.browser.get(), &LibraryBrowser::pageChanged);
        f.browser->libraryChanged();
        if (onWorker) {
            // Until the grouping lands the page shows the library as grouped before.
            QCOMPARE(f.browser->page(), QString("album"));
            QCOMPARE(f.browser->albums().size(), 5);
            // Waiting runs the event loop and lets the worker's result land. Grouped in place, the
            // change is complete when libraryChanged() returns, so the checks below need no wait.
            QTRY_COMPARE(pageChanges.count(), 1);
        }
        QCOMPARE(f.browser->page(), QString("root"));
        // The open album is dropped from the page state too. In missingNamesFallThrough() no
        // library change comes, and the route stays.
        QVERIFY(!f.pages.musicOpenAlbum());
        QCOMPARE(pageChanges.count(), 1);
        // No navigation: the root page shows without a slide.
        QVERIFY(f.browser->slide() == MotionKit::Slide::none);
        QCOMPARE(f.browser->songs().selection().ids, QSet<QString>({"s2"}));
    }

    // A change that comes while the last one is grouped on a worker supersedes it: the page
    // never shows the library as it was in between.
    void aLaterChangeSupersedesAGroupingUnderWay()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        f.groupOnWorkerFrom = 1;
        f.make();
        const QList<Track> whole = f.library;
        f.browser->openAlbum(f.browser->albums().at(0).id);
        f.settle();
        QSignalSpy pageChanges(f.browser.get(), &LibraryBrowser::pageChanged);
        f.library.removeFirst();
        f.browser->libraryChanged();
        // The second change brings s0 back and drops Lost, the one song of Unknown Album. Had the
        // first grouping been shown, the open album would have closed to the root; as it is, the
        // album stays open and 5 - 1 = 4 albums remain.
        f.library = whole;
        f.library.removeLast();
        f.browser->libraryChanged();
        QTRY_COMPARE(pageChanges.count(), 1);
        QCOMPARE(f.browser->page(), QString("album"));
        QCOMPARE(f.browser->albums().size(), 4);
    }

    void playlistsOpenAndCloseByName()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        f.browser->setMode("playlists");
        // Creates a playlist and opens it in one go, which is why its id can be read from the page
        // state below. The count of two takes in the playlist that was there before.
        f.browser->newPlaylist();
        f.settle();
        QCOMPARE(f.browser->page(), QString("playlist"));
        QCOMPARE(f.browser->subtitle(), QString("2 playlists"));
        const QUuid id = *f.pages.musicOpenPlaylist();
        f.browser->openAlbum(f.browser->albums().at(0).id);
        f.settle();
        QCOMPARE(f.browser->backTitle(), f.playlists[id]->name);
        f.playlists.deletePlaylist(id);
        // The page behind is still the playlist, but its id names nothing now, so the title falls
        // back to that of the root in playlists mode. It is worked out on asking: no navigation or
        // library change comes between.
        QCOMPARE(f.browser->backTitle(), QString("Playlists"));
    }

    // A route naming nothing is passed over for the next page in order, and keeps its value.
    void missingNamesFallThrough()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        f.pages.setMusicOpenPlaylist(QUuid::createUuid());
        f.pages.setMusicOpenArtist(QString("The Beatles"));
        QCOMPARE(f.browser->page(), QString("artist"));
        // The route is reported as stored, still the playlist, while page() has moved on to the
        // artist. The two may differ, so code that needs what is on screen must ask page().
        QVERIFY(f.browser->current().kind == LibraryRoute::Kind::playlist);
    }

    void selectAllTakesTheSongsShown_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("selected");
        QTest::newRow("songs") << "songs" << 6;
        QTest::newRow("albums selects none") << "albums" << 0;
    }

    void selectAllTakesTheSongsShown()
    {
        QFETCH(QString, mode);
        QFETCH(int, selected);
        LibraryBrowserFixture f(libraryBrowserSongs());
        f.browser->setMode(mode);
        // One song is selected beforehand, so the zero expected in albums mode shows that Select
        // All leaves no earlier selection standing where no songs are listed.
        f.browser->songs().click(f.library.at(0), f.library, false, false);
        f.browser->selectAll();
        QCOMPARE(f.browser->songs().selection().ids.size(), selected);
    }

    // One album of 10,000 songs whose tags are empty, punctuation only, right to left or 10,000
    // characters long, some numbered and some not: its page opens whole, titled as stored (the
    // empty name as the placeholder), and Select All takes every song.
    void aTenThousandSongAlbumOpensWhole_data()
    {
        QTest::addColumn<QString>("album");
        QTest::addColumn<QString>("title");
        const QString longName(10000, QLatin1Char('n'));
        QTest::newRow("10,000 characters") << longName << longName;
        QTest::newRow("empty") << QString() << QString("Unknown Album");
        QTest::newRow("right to left") << QString("אלבום") << QString("אלבום");
    }

    void aTenThousandSongAlbumOpensWhole()
    {
        QFETCH(QString, album);
        QFETCH(QString, title);
        const QStringList titles{QString(), QString("!?…"), QString("שלום"), QString(10000, QLatin1Char('t'))};
        QList<TrackTags> tags;
        // Titles repeat every four songs, 2,500 of each kind. The track number is 0, for none,
        // where i is divisible by 3, and i itself otherwise: song 3 has no number and song 4 has
        // number 4.
        for (int i = 0; i < 10000; ++i)
            tags.append({titles.at(i % titles.size()), QString(), album, QString(), i % 3 ? i : 0});
        LibraryBrowserFixture f(LibraryTracks::list(tags));
        // The songs share one album name and an empty artist, so they must group as one album,
        // even when the album name is empty too.
        QCOMPARE(f.browser->albums().size(), 1);
        f.browser->openAlbum(f.browser->albums().constFirst().id);
        f.settle();
        QCOMPARE(f.browser->page(), QString("album"));
        QCOMPARE(f.browser->pageTitle(), title);
        QCOMPARE(f.browser->shownList().tracks.size(), 10000);
        f.browser->selectAll();
        QCOMPARE(f.browser->songs().selection().ids.size(), 10000);
    }

    // A playlist of 10,000 entries, half of them gone from the library and every song found twice:
    // the page lists the 5,000 found entries, Select All takes the 2,500 songs, and Remove from
    // Playlist on one row takes both entries of its song and keeps every missing one.
    void aHugePlaylistHalfMissingWithDuplicates()
    {
        QList<TrackTags> tags;
        // Ids follow position, so these songs are s0 to s2499, the ids the entries below refer to.
        for (int i = 0; i < 2500; ++i)
            tags.append({QString("Song %1").arg(i), QString("Artist"), QString("Album")});
        LibraryBrowserFixture f(LibraryTracks::list(tags));
        const Playlist mine = f.playlists.create({});
        QList<Track> entries;
        // Odd i gives an id the library lacks, gone1 to gone9999. Even i gives s0 to s2499 and,
        // from i = 5000 on, the same ids again. The stored list thus begins s0, gone1, s1, gone3,
        // and s1 stands at positions 2 and 5002.
        for (int i = 0; i < 10000; ++i)
            entries.append(LibraryTracks::make(i % 2 ? QString("gone%1").arg(i) : QString("s%1").arg((i / 2) % 2500), {}));
        f.playlists.add(entries, mine.id);
        QCOMPARE(f.playlists[mine.id]->songs.size(), 10000);
        f.browser->openPlaylist(mine.id.toString());
        f.settle();
        QCOMPARE(f.browser->page(), QString("playlist"));
        const SongList list = f.browser->shownList();
        QCOMPARE(list.tracks.size(), 5000);
        f.browser->selectAll();
        // The selection is a set of ids, so 5,000 rows holding each song twice come to 2,500.
        QCOMPARE(f.browser->songs().selection().ids.size(), 2500);

        // Emptied so that the menu stands for its own row and not for the 2,500 songs just
        // selected. Row 1 counts the entries shown, without the missing ones, so it is s1 and not
        // gone1.
        f.browser->songs().setSelection({});
        libraryBrowserMenuItem(f.browser->songs().menu(1, list), "Remove from Playlist").action();
        const QStringList stored = f.playlists[mine.id]->songs;
        // 10,000 less the two entries of s1. The 5,000 missing ids and both entries of s0 prove
        // that nothing else was taken.
        QCOMPARE(stored.size(), 9998);
        QVERIFY(!stored.contains("s1"));
        QCOMPARE(stored.filter("gone").size(), 5000);
        QCOMPARE(stored.count("s0"), 2);
    }

    // The library rescanned while a song menu is open: its actions keep the songs of the moment
    // it opened, and Remove from Playlist takes the stored entry it was opened on, though the rows
    // above it moved.
    void aRescanWhileTheSongMenuIsOpen()
    {
        LibraryBrowserFixture f(libraryBrowserSongs());
        const Playlist mine = f.playlists.create({f.library.at(0), f.library.at(1), f.library.at(2)});
        f.browser->openPlaylist(mine.id.toString());
        f.settle();
        // Row 2 is s2 when the menu opens. Once s0 leaves the library the page lists s1 and s2, so
        // s2 has moved to row 1 and looking up row 2 at that point would find nothing.
        const QList<MenuItem> items = f.browser->songs().menu(2, f.browser->shownList());
        f.library.removeFirst();
        f.browser->libraryChanged();
        QCOMPARE(LibraryTracks::ids(f.browser->shownList().tracks), QStringList({"s1", "s2"}));

        libraryBrowserMenuItem(items, "Play Next").action();
        QCOMPARE(f.actions.calls, QStringList{"next s2"});
        libraryBrowserMenuItem(items, "Remove from Playlist").action();
        // s0 is still stored although the library no longer has it: a playlist keeps its missing
        // entries, and the page merely leaves them out.
        QCOMPARE(f.playlists[mine.id]->songs, QStringList({"s0", "s1"}));
    }
};

// Q_OBJECT stands in a source file here, so moc's output has to be included after the class it
// describes.
ORVO_TEST_MAIN(LibraryBrowserTest)
#include "tst_librarybrowser.moc"
