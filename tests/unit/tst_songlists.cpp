/*
 * Checks what clicks, menu actions and removals do with songs in a list. A click changes the
 * selection, and the selection decides what an action takes: all selected songs when the row's
 * song is among them, otherwise that song alone. The menu tests build the items through SongLists,
 * run their actions and read the outcome from the fixture's recorded calls and playlists. Removal
 * from the library first sorts the songs by file path into a plan, whose message the dialog shows,
 * and goes ahead once the answer is yes. The ids s0 to s4 belong to the songs A to E in library
 * order.
 */
#include "Model/Music/Browse/SongLists.h"

#include "LibraryBrowserFixture.h"
#include "LibraryTracks.h"
#include "TestMain.h"

namespace {

// Ids follow the position here, so A is s0 and E is s4. Targets are expected in this order
// whatever order a list shows.
QList<Track> songListsLibrary()
{
    return LibraryTracks::list({{"A", "x", "al"}, {"B", "x", "al"}, {"C", "x", "al"}, {"D", "x", "al"}, {"E", "x", "al"}});
}

// The song menu's rows as "title" or "title[icon]", separators as "-", submenus in brackets.
QStringList songMenuShape(const QList<MenuItem> &items)
{
    // Calls itself for a submenu and joins the nested rows with "|", which gives for example "Add
    // to Playlist{New Playlist[plus]|-}".
    QStringList shape;
    for (const MenuItem &item : items) {
        if (item.kind == MenuItem::Kind::separator)
            shape.append("-");
        else if (item.kind == MenuItem::Kind::submenu)
            shape.append(item.title + "{" + songMenuShape(item.items).join('|') + "}");
        else
            shape.append(item.title + (item.icon ? "[" + *item.icon + "]" : QString()));
    }
    return shape;
}

const MenuItem &songMenuItem(const QList<MenuItem> &items, const QString &title)
{
    // The title must be in the list, since the search result is dereferenced directly; the first
    // match is taken. The reference points into items, so the list has to outlive it. A temporary
    // menu lasts until the end of the statement, which is long enough to run an action from it.
    return *std::find_if(items.cbegin(), items.cend(), [&](const MenuItem &item) { return item.title == title; });
}

} // namespace

// The song lists: the click rule, what a menu action acts on, the song menu, removing from a
// playlist by stored position, and the removal from the library with its dialog.
class SongListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each click as "row", with "+" for Shift and "^" for Control; the list on screen is E D C B A
    // (ids s4 … s0).
    void clickRule_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("anchor");
        // Row 1 is s3 and row 3 is s1; the second click replaces the first and moves the anchor.
        QTest::newRow("plain") << QStringList{"1", "3"} << QStringList{"s1"} << "s1";
        // Row 0 selects s4, then Control adds s2 and s0, and the last click takes s2 out again.
        // The anchor still moves to s2, though it is no longer selected.
        QTest::newRow("control adds and removes") << QStringList{"0", "^2", "^4", "^2"} << QStringList{"s0", "s4"} << "s2";
        QTest::newRow("shift range downwards") << QStringList{"1", "+3"} << QStringList{"s1", "s2", "s3"} << "s3";
        // After "3" and "^0" the selection is s1 and s4 with the anchor at s4. Shift on row 1 then
        // takes rows 0 to 1, s4 and s3, and s1 is dropped.
        QTest::newRow("shift range upwards drops others") << QStringList{"3", "^0", "+1"} << QStringList{"s3", "s4"} << "s4";
        // From the anchor s2, "+4" takes rows 2 to 4. "+0" measures from s2 again, not from row 4,
        // and so gives rows 0 to 2: s4, s3 and s2.
        QTest::newRow("shift keeps the anchor") << QStringList{"2", "+4", "+0"} << QStringList{"s2", "s3", "s4"} << "s2";
        QTest::newRow("shift without anchor is plain") << QStringList{"+2"} << QStringList{"s2"} << "s2";
        // "0" and "^3" leave s4 and s1 selected. The first plain click narrows that to s1, and the
        // second must not switch it off.
        QTest::newRow("double click selects through both clicks") << QStringList{"0", "^3", "3", "3"} << QStringList{"s1"} << "s1";
    }

    void clickRule()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, selected);
        QFETCH(QString, anchor);
        QList<Track> list = songListsLibrary();
        std::reverse(list.begin(), list.end());
        SongSelection selection;
        // The last character is the row, so rows in this table are limited to one digit.
        for (const QString &click : clicks)
            selection.click(list.at(click.right(1).toInt()), list, click.contains('+'), click.contains('^'));
        // A set has no fixed order, so the ids are sorted to match the sorted lists in the table.
        QStringList ids(selection.ids.cbegin(), selection.ids.cend());
        ids.sort();
        QCOMPARE(ids, selected);
        QCOMPARE(selection.anchor, std::optional<QString>(anchor));
    }

    void shiftWithAnchorElsewhereActsAsTheOtherModifiers()
    {
        const QList<Track> library = songListsLibrary();
        // The anchor names a song that isn't in the list, so Shift has no range to take. With
        // Control held too, the click adds s2 and keeps s0.
        SongSelection selection{{"s0"}, QString("gone")};
        selection.click(library.at(2), library, true, true);
        QCOMPARE(selection.ids, QSet<QString>({"s0", "s2"}));
        // The click before made s2 the anchor, so Shift alone now takes the range from s2 to s3
        // and drops s0.
        selection.click(library.at(3), library, true, false);
        QCOMPARE(selection.ids, QSet<QString>({"s2", "s3"}));
    }

    void targets()
    {
        const QList<Track> library = songListsLibrary();
        SongSelection selection{{"s3", "s0"}, QString("s3")};
        // Selected: every selected song in library order, also those this list doesn't show.
        QCOMPARE(LibraryTracks::ids(selection.targets(library.at(3), library)), QStringList({"s0", "s3"}));
        // s1 isn't selected, so the selection plays no part and the row's song is the only target.
        QCOMPARE(LibraryTracks::ids(selection.targets(library.at(1), library)), QStringList({"s1"}));
    }

    void songMenu_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("onPlaylist");
        QTest::addColumn<QStringList>("favourites");
        QTest::addColumn<QStringList>("shape");
        // Opening the menu can itself change the selection: a row outside it becomes the whole
        // selection, while a row inside it leaves it as it was.
        QTest::addColumn<QStringList>("selectedAfter");
        QTest::newRow("unselected row on the songs page")
            << QStringList{"s1", "s2"} << 0 << false << QStringList{}
            << QStringList{"Play", "Play Next", "Play Later", "-", "Add to Favourites[star]",
                           "Add to Playlist{New Playlist[plus]|-|Mine[music.note.list]}", "Find Artwork and Lyrics", "-",
                           "Remove from Library…"}
            << QStringList{"s0"};
        // Row 1 is s1, which is selected, so both songs are targets and are counted in the last
        // title. The favourites item offers removal because both of them are favourites.
        QTest::newRow("one of several selected, all favourites")
            << QStringList{"s1", "s2"} << 1 << false << QStringList{"s1", "s2"}
            << QStringList{"Play", "Play Next", "Play Later", "-", "Remove from Favourites[star.slash]",
                           "Add to Playlist{New Playlist[plus]|-|Mine[music.note.list]}", "Find Artwork and Lyrics", "-",
                           "Remove 2 Songs from Library…"}
            << QStringList{"s1", "s2"};
        // The list shown is Mine itself, so its name is missing from the submenu, and the item for
        // removing from the playlist appears, unlike on the songs page.
        QTest::newRow("own playlist left out, remove offered")
            << QStringList{} << 0 << true << QStringList{"s0"}
            << QStringList{"Play", "Play Next", "Play Later", "-", "Remove from Favourites[star.slash]",
                           "Add to Playlist{New Playlist[plus]|-}", "Remove from Playlist", "Find Artwork and Lyrics", "-",
                           "Remove from Library…"}
            << QStringList{"s0"};
    }

    void songMenu()
    {
        QFETCH(QStringList, selected);
        QFETCH(int, row);
        QFETCH(bool, onPlaylist);
        QFETCH(QStringList, favourites);
        QFETCH(QStringList, shape);
        QFETCH(QStringList, selectedAfter);
        LibraryBrowserFixture f(songListsLibrary());
        const Playlist mine = f.playlists.create({});
        f.playlists.rename(mine.id, "Mine");
        QList<Track> favouriteSongs;
        for (const QString &id : favourites)
            favouriteSongs.append(LibraryTracks::make(id, {}));
        f.playlists.setFavourite(true, favouriteSongs);
        SongLists &lists = f.browser->songs();
        lists.setSelection({QSet<QString>(selected.cbegin(), selected.cend()), std::nullopt});
        // No playlist belongs to this list, as on the songs page. ofPlaylist is given the
        // playlist's id and its stored songs instead.
        SongList list{f.library, std::nullopt, {}};
        if (onPlaylist)
            list = SongList::ofPlaylist(mine.id, {"s0", "s1"}, f.library);
        QCOMPARE(songMenuShape(lists.menu(row, list)), shape);
        QStringList after(lists.selection().ids.cbegin(), lists.selection().ids.cend());
        after.sort();
        QCOMPARE(after, selectedAfter);
    }

    void songMenuActsOnItsTargets()
    {
        LibraryBrowserFixture f(songListsLibrary());
        SongLists &lists = f.browser->songs();
        // Shown in reverse and without s1 and s3, so the results reveal whether an action follows
        // the list's order or the library's.
        const SongList list{{f.library.at(4), f.library.at(2), f.library.at(0)}, std::nullopt, {}};
        lists.setSelection({{"s0", "s4"}, std::nullopt});
        // Row 0 is s4, which is selected, so the targets are s0 and s4 in library order. Play
        // differs: it starts at the row's song and passes on the whole list shown, including the
        // unselected s2.
        const QList<MenuItem> items = lists.menu(0, list);
        songMenuItem(items, "Play").action();
        songMenuItem(items, "Play Next").action();
        songMenuItem(items, "Play Later").action();
        songMenuItem(items, "Find Artwork and Lyrics").action();
        songMenuItem(items, "Add to Favourites").action();
        // The new playlist is filled with the targets and comes last in the playlists. Neither
        // this nor the favourites action shows up among the recorded calls.
        songMenuItem(songMenuItem(items, "Add to Playlist").items, "New Playlist").action();
        QCOMPARE(f.actions.calls, QStringList({"play s4 in s4,s2,s0", "next s0,s4", "later s0,s4", "find s0,s4"}));
        QCOMPARE(f.playlists.favouriteIDs(), QSet<QString>({"s0", "s4"}));
        QCOMPARE(f.playlists.all().last().songs, QStringList({"s0", "s4"}));
        // A double click acts like Play: it starts at the clicked song and hands over the list as
        // shown, though s2 isn't selected.
        lists.doubleClick(f.library.at(2), list);
        QCOMPARE(f.actions.calls.last(), QString("play s2 in s4,s2,s0"));
    }

    // Rows skip entries whose songs left the library; removal goes by stored position, so the
    // right entries go and the missing ones stay.
    void removeFromPlaylistMapsRowsToStoredEntries()
    {
        LibraryBrowserFixture f(songListsLibrary());
        const Playlist mine = f.playlists.create({});
        // Missing songs stand between known ones, and s1 and gone1 occur twice, so rows and stored
        // positions differ: rows 0 to 3 are positions 1, 3, 4 and 6.
        const QStringList stored{"gone1", "s1", "gone2", "s2", "s1", "gone1", "s3"};
        QList<Track> entries;
        for (const QString &id : stored)
            entries.append(LibraryTracks::make(id, {}));
        f.playlists.add(entries, mine.id);
        // Adding must keep duplicates and songs the library doesn't have, or the positions used
        // below would be different.
        QCOMPARE(f.playlists[mine.id]->songs, stored);
        SongLists &lists = f.browser->songs();

        // An unselected row: the menu selects it, so every entry of its song goes.
        SongList list = SongList::ofPlaylist(mine.id, f.playlists[mine.id]->songs, f.library);
        QCOMPARE(LibraryTracks::ids(list.tracks), QStringList({"s1", "s2", "s1", "s3"}));
        // Row 2 is the second s1, at stored position 4; the s1 at position 1 goes with it. Taking
        // the row number as a position would have removed gone2 instead.
        songMenuItem(lists.menu(2, list), "Remove from Playlist").action();
        QCOMPARE(f.playlists[mine.id]->songs, QStringList({"gone1", "gone2", "s2", "gone1", "s3"}));
        QVERIFY(lists.selection().ids.isEmpty());

        // The row's song unselected when the action runs: only that row goes.
        list = SongList::ofPlaylist(mine.id, f.playlists[mine.id]->songs, f.library);
        // The list was built anew because the removal moved the entries: s3 is now row 1 at
        // position 4, no longer position 6. Opening the menu selects s3, so the selection is
        // cleared by hand before the action runs.
        const QList<MenuItem> items = lists.menu(1, list);
        lists.setSelection({});
        songMenuItem(items, "Remove from Playlist").action();
        QCOMPARE(f.playlists[mine.id]->songs, QStringList({"gone1", "gone2", "s2", "gone1"}));
    }

    void removalPlan_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("trashed");
        QTest::addColumn<QStringList>("excluded");
        QTest::addColumn<QString>("message");
        QTest::newRow("music folder") << QStringList{"/disk/Music/a.mp3", "/disk/Music/sub/b.mp3"}
            << QStringList{"/disk/Music/a.mp3", "/disk/Music/sub/b.mp3"} << QStringList{}
            << "The song files will be moved to the Trash.";
        // "/disk/Music Videos" begins with the same characters as the Music folder, so a plain
        // prefix test would trash its file; the match has to end at a separator.
        QTest::newRow("added folder, and a look-alike prefix") << QStringList{"/home/u/a.mp3", "/disk/Music Videos/b.mp3"}
            << QStringList{} << QStringList{"/home/u/a.mp3", "/disk/Music Videos/b.mp3"}
            << "The song files on your computer aren't affected.";
        // The empty path lands in neither list, but its song still belongs to the plan: 3 ids for
        // 1 trashed and 1 excluded path.
        QTest::newRow("both, and a song without a file") << QStringList{"/disk/Music/a.mp3", "/home/u/b.mp3", ""}
            << QStringList{"/disk/Music/a.mp3"} << QStringList{"/home/u/b.mp3"}
            << "Songs in the Music folder will be moved to the Trash. Other song files on your computer aren't affected.";
        // Resolved, the path is "/disk/secret.mp3", outside the folder, so the file must not be
        // trashed. The plan still lists the path as it was given.
        QTest::newRow("dot segments can't climb out") << QStringList{"/disk/Music/../secret.mp3"}
            << QStringList{} << QStringList{"/disk/Music/../secret.mp3"}
            << "The song files on your computer aren't affected.";
    }

    void removalPlan()
    {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, trashed);
        QFETCH(QStringList, excluded);
        QFETCH(QString, message);
        QList<Track> songs;
        for (const QString &path : paths) {
            // The index serves as the id, so the ids are distinct and their number can be compared
            // with the number of songs.
            Track track = LibraryTracks::make(QString::number(songs.size()), {});
            track.path = path;
            songs.append(track);
        }
        const SongRemovalPlan plan = SongRemovalPlan::make(songs, "/disk/Music");
        QCOMPARE(plan.trashed, trashed);
        QCOMPARE(plan.excluded, excluded);
        QCOMPARE(plan.ids.size(), songs.size());
        QCOMPARE(plan.message(), message);
    }

    void removalAsksFirst()
    {
        LibraryBrowserFixture f(songListsLibrary());
        // Of the songs used here, s0 is given a path in the Music folder. Alone it leads to the
        // plain Trash message; together with s1 and s2 it leads to the mixed one.
        f.library[0].path = "/disk/Music/a.mp3";
        SongLists &lists = f.browser->songs();
        // The song is passed directly, with no selection needed. The call only raises the
        // question, and a refusal must leave no removal recorded.
        lists.remove({f.library.at(0)});
        QCOMPARE(f.confirm.title(), QString("Remove “A” from your library?"));
        QCOMPARE(f.confirm.message(), QString("The song files will be moved to the Trash."));
        f.confirm.answer(false);
        QVERIFY(f.actions.removals.isEmpty());

        lists.setSelection({{"s0", "s1", "s2"}, std::nullopt});
        // The dialog's title now gives the number of songs, where a single song was named by its
        // title.
        lists.removeSelection();
        QCOMPARE(f.confirm.title(), QString("Remove 3 songs from your library?"));
        QCOMPARE(f.confirm.message(),
                 QString("Songs in the Music folder will be moved to the Trash. Other song files on your computer aren't affected."));
        // Accepting hands over one removal with all three ids and empties the selection, so it
        // keeps no id of a removed song.
        f.confirm.answer(true);
        QCOMPARE(f.actions.removals.size(), 1);
        QCOMPARE(f.actions.removals.at(0).ids, QSet<QString>({"s0", "s1", "s2"}));
        QVERIFY(lists.selection().ids.isEmpty());
    }

    void nothingToRemoveAsksNothing()
    {
        LibraryBrowserFixture f(songListsLibrary());
        // A song without a file gives no path to trash or to exclude, so on its own it raises no
        // question.
        f.library[0].path.clear();
        // Nothing is selected at this point. The one check at the end covers both calls, since
        // neither may leave a request behind.
        f.browser->songs().removeSelection();
        f.browser->songs().remove({f.library.at(0)});
        QVERIFY(!f.confirm.hasRequest());
    }
};

ORVO_TEST_MAIN(SongListsTest)
#include "tst_songlists.moc"
