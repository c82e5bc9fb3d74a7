/*
 * Works out the selected ids and the anchor after each click or menu opening, and turns the ids
 * back into tracks by walking the library. Only click() and openMenu() move the anchor.
 */
#include "Model/Music/Browse/SongSelection.h"

#include <algorithm>

namespace {

// A song listed twice counts at its first row, for both ends of a range; -1 when absent.
qsizetype firstPosition(const QList<Track> &list, const QString &id)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

void SongSelection::click(const Track &track, const QList<Track> &list, bool shift, bool command)
{
    if (shift && anchor) {
        const qsizetype from = firstPosition(list, *anchor);
        const qsizetype to = firstPosition(list, track.id);
        // In a, b, c, d with the anchor at d, a Shift-click on b selects b, c, d. The anchor stays
        // at d, so the next Shift-click measures from there again. When either end is missing from
        // the list, the click counts as one without Shift.
        if (from >= 0 && to >= 0) {
            ids.clear();
            for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
                ids.insert(list.at(i).id);
            return;
        }
    }
    if (command) {
        // remove() answers false when the id wasn't selected, which makes this a toggle.
        if (!ids.remove(track.id))
            ids.insert(track.id);
    } else {
        ids = {track.id};
    }
    anchor = track.id;
}

void SongSelection::openMenu(const Track &track)
{
    if (ids.contains(track.id))
        return;
    ids = {track.id};
    anchor = track.id;
}

QList<Track> SongSelection::targets(const Track &track, const QList<Track> &library) const
{
    if (!ids.contains(track.id))
        return {track};
    return selectedSongs(library);
}

void SongSelection::selectAll(const QList<Track> &list)
{
    ids.clear();
    for (const Track &track : list)
        ids.insert(track.id);
}

void SongSelection::prune(const QList<Track> &library)
{
    QSet<QString> kept;
    for (const Track &track : library) {
        if (ids.contains(track.id))
            kept.insert(track.id);
    }
    ids = kept;
}

QList<Track> SongSelection::selectedSongs(const QList<Track> &library) const
{
    QList<Track> selected;
    if (ids.isEmpty())
        return selected;
    for (const Track &track : library) {
        if (ids.contains(track.id))
            selected.append(track);
    }
    return selected;
}
