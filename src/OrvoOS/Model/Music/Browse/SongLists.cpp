/*
 * Turns clicks, menu picks and removals on the song lists into edits of one selection and calls on
 * the player, the playlists and the confirmation. Selection edits end in setSelection(), which
 * reports only real differences. A menu takes its songs from the selection before the row itself
 * is selected, and its entries hold copies, so they act on what the menu was built for. Removing
 * from the library only posts a request; the confirmed action does the work and then drops the
 * removed ids from the selection.
 */
#include "Model/Music/Browse/SongLists.h"

#include "Core/Localization/Localization.h"
#include "Model/Menus/MenuBuilder.h"
#include "Model/Music/Browse/SongActions.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/Windows/ConfirmCenter.h"

#include <QHash>

// Stored [a, x, b, a] with x gone from the library gives the rows a, b, a and the stored positions
// 0, 2, 3. The two lists grow together, so a row indexes both.
SongList SongList::ofPlaylist(const QUuid &id, const QStringList &stored, const QList<Track> &library)
{
    // Holds pointers into library, which must not change while the rows are built; an unknown id
    // looks up as null and gets no row.
    QHash<QString, const Track *> byID;
    for (const Track &track : library)
        byID.insert(track.id, &track);
    SongList list{{}, id, {}};
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (const Track *track = byID.value(stored.at(i))) {
            list.tracks.append(*track);
            list.storedPositions.append(i);
        }
    }
    return list;
}

SongLists::SongLists(const Setup &setup)
    : m_setup(setup)
{
}

void SongLists::change(const std::function<void(SongSelection &)> &edit)
{
    // Edits a copy, so that setSelection() still has the old value to compare with.
    SongSelection next = m_selection;
    edit(next);
    setSelection(next);
}

void SongLists::setSelection(const SongSelection &selection)
{
    // The comparison takes in the anchor too, so a moved anchor notifies even when the ids stay
    // the same.
    if (selection == m_selection)
        return;
    // Stored before the call, so a listener that reads selection() sees the new value.
    m_selection = selection;
    if (selectionChanged)
        selectionChanged();
}

void SongLists::click(const Track &track, const QList<Track> &list, bool shift, bool command)
{
    change([&](SongSelection &s) { s.click(track, list, shift, command); });
}

void SongLists::doubleClick(const Track &track, const SongList &list)
{
    m_setup.actions.play(track, list.tracks);
}

QList<MenuItem> SongLists::menu(qsizetype row, const SongList &list)
{
    // A row that is no longer in the list gets an empty menu.
    if (row < 0 || row >= list.tracks.size())
        return {};
    const Track track = list.tracks.at(row);
    const QList<Track> targets = m_selection.targets(track, m_setup.library());
    QSet<QString> ids;
    for (const Track &target : targets)
        ids.insert(target.id);
    // True only when every target is a favourite: with two of three starred the menu offers Add,
    // which then covers all three.
    const bool allFavourite = m_setup.playlists.favouriteIDs().contains(ids);
    // The favourites page is a playlist too, but there the favourites entry above does the
    // removing.
    const bool onPlaylist = list.playlist && *list.playlist != Playlists::favouriteSongsID;
    // The closures capture these references and so reach the objects themselves, not this
    // function's locals; the player actions and playlists must outlive the menu.
    SongActions &actions = m_setup.actions;
    Playlists &playlists = m_setup.playlists;

    QList<MenuItem> addTo = MenuBuilder()
        .add(MenuItem::button(QStringLiteral("New Playlist"), [&playlists, targets] { playlists.create(targets); },
                              {.icon = QStringLiteral("plus")}))
        .when(!playlists.all().isEmpty(), [](MenuBuilder &b) { b.add(MenuItem::separator()); })
        .forEach(playlists.all(), [&](MenuBuilder &b, const Playlist &playlist) {
            // The playlist on screen is not offered as a place to add its own songs to.
            if (list.playlist && playlist.id == *list.playlist)
                return;
            b.add(MenuItem::button(playlist.name, [&playlists, targets, id = playlist.id] { playlists.add(targets, id); },
                                   {.icon = QStringLiteral("music.note.list"), .plainTitle = true}));
        })
        .items();

    // Play starts the clicked song alone, with the whole list as its order; the entries after it
    // act on all the targets.
    const QList<MenuItem> items = MenuBuilder()
        .add(MenuItem::button(QStringLiteral("Play"), [&actions, track, songs = list.tracks] { actions.play(track, songs); }))
        .add(MenuItem::button(QStringLiteral("Play Next"), [&actions, targets] { actions.playNext(targets); }))
        .add(MenuItem::button(QStringLiteral("Play Later"), [&actions, targets] { actions.playLater(targets); }))
        .add(MenuItem::separator())
        .either(allFavourite,
            [&](MenuBuilder &b) {
                b.add(MenuItem::button(QStringLiteral("Remove from Favourites"),
                    [&playlists, targets] { playlists.setFavourite(false, targets); }, {.icon = QStringLiteral("star.slash")}));
            },
            [&](MenuBuilder &b) {
                b.add(MenuItem::button(QStringLiteral("Add to Favourites"),
                    [&playlists, targets] { playlists.setFavourite(true, targets); }, {.icon = QStringLiteral("star")}));
            })
        .add(MenuItem::submenu(QStringLiteral("Add to Playlist"), addTo))
        .when(onPlaylist, [&](MenuBuilder &b) {
            // The list is copied along with the row, since the row only means something in the
            // list it was counted in. This entry and the library removal hold this, so the lists
            // must still exist when one is picked.
            b.add(MenuItem::button(QStringLiteral("Remove from Playlist"),
                [this, row, list, targets] { removeFromPlaylist(row, list, targets); }));
        })
        .add(MenuItem::button(QStringLiteral("Find Artwork and Lyrics"), [&actions, ids] { actions.findArtworkAndLyrics(ids); }))
        .add(MenuItem::separator())
        .add(MenuItem::button(targets.size() == 1 ? L(QStringLiteral("Remove from Library…"))
                                                  : LF(QStringLiteral("Remove %lld Songs from Library…"), {targets.size()}),
                              [this, targets] { remove(targets); }, {.plainTitle = true}))
        .items();
    // Comes after the targets were taken; an unselected row gave just its own song, which is also
    // what gets selected here.
    change([&track](SongSelection &s) { s.openMenu(track); });
    return items;
}

void SongLists::removeFromPlaylist(qsizetype row, const SongList &list, const QList<Track> &targets)
{
    QSet<QString> ids;
    for (const Track &target : targets)
        ids.insert(target.id);
    QList<qsizetype> rows;
    // Reads the selection at the time of the pick. For a selected row every row holding a target
    // goes, repeats included: rows a, b, a with a selected lose 0 and 2. For an unselected row
    // only that one entry goes.
    if (m_selection.ids.contains(list.tracks.at(row).id)) {
        for (qsizetype i = 0; i < list.tracks.size(); ++i) {
            if (ids.contains(list.tracks.at(i).id))
                rows.append(i);
        }
    } else {
        rows.append(row);
    }
    // Rows skip entries whose songs left the library: hand over the stored positions they show.
    QList<qsizetype> stored;
    // With stored positions 0, 2, 3, the rows 1 and 2 become 2 and 3. A row without a stored
    // position is passed on as it is.
    for (qsizetype i : rows)
        stored.append(i < list.storedPositions.size() ? list.storedPositions.at(i) : i);
    m_setup.playlists.remove(stored, *list.playlist);
    // Empties the ids but keeps the anchor for a later Shift-click.
    setSelection({{}, m_selection.anchor});
}

void SongLists::remove(const QList<Track> &songs)
{
    const SongRemovalPlan plan = SongRemovalPlan::make(songs, m_setup.ownMusic);
    // Every song with a path is in one of the two lists, so both being empty means there is no
    // file to act on and nothing to ask.
    if (plan.trashed.isEmpty() && plan.excluded.isEmpty())
        return;
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = songs.size() == 1 ? LF(QStringLiteral("Remove “%@” from your library?"), {songs.at(0).title})
                                      : LF(QStringLiteral("Remove %lld songs from your library?"), {songs.size()});
    request.message = plan.message();
    request.confirm = L(QStringLiteral("Remove"));
    request.icon = QStringLiteral("trash");
    request.cancellable = true;
    // The actions outlive the page that asked; the lists may not.
    request.action = [actions = &m_setup.actions, self = std::weak_ptr<SongLists *>(m_self), plan] {
        // The plan is a copy made when the question was put, so a selection changed in the
        // meantime doesn't alter what is removed.
        actions->remove(plan);
        // m_self is the only lasting owner of the pointer, so lock() fails once the lists are
        // destroyed. Subtracting, not clearing, keeps songs that were selected while the question
        // was open.
        if (const std::shared_ptr<SongLists *> lists = self.lock())
            (*lists)->change([&plan](SongSelection &s) { s.ids.subtract(plan.ids); });
    };
    m_setup.confirm.setRequest(request);
}

void SongLists::removeSelection()
{
    // Resolved through the library, so ids it no longer holds drop out, and with none left no
    // question appears.
    const QList<Track> selected = m_selection.selectedSongs(m_setup.library());
    if (!selected.isEmpty())
        remove(selected);
}

void SongLists::selectAll(const QList<Track> &list)
{
    change([&list](SongSelection &s) { s.selectAll(list); });
}

void SongLists::prune(const QList<Track> &library)
{
    change([&library](SongSelection &s) { s.prune(library); });
}

void SongLists::clear()
{
    // The anchor stays, as it does after selectAll() and prune().
    change([](SongSelection &s) { s.ids.clear(); });
}
