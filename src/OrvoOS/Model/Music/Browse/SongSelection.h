#pragma once

#include "Model/Music/Library/Track.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The selected songs of the library's song lists, by id, so a song selected in one row shows
// selected in every row and list that holds it, and the anchor a Shift-click range starts from.
// Plain values: the browser holds one and notifies on change.
struct SongSelection
{
    QSet<QString> ids;
    std::optional<QString> anchor;

    bool operator==(const SongSelection &) const = default;

    // One click on the row of track in list, with the modifiers held (Control stands for Command).
    // Every click runs it, also each click of a double click.
    void click(const Track &track, const QList<Track> &list, bool shift, bool command);
    // Opening the song menu on a row: an unselected row becomes the only selected one.
    void openMenu(const Track &track);
    // The songs a menu action on the row of track acts on: every selected song of the library in
    // library order when the row is selected, else the row's song alone.
    QList<Track> targets(const Track &track, const QList<Track> &library) const;
    // Every song of the list on screen; the anchor stays.
    void selectAll(const QList<Track> &list);
    // Keeps only the ids still in the library.
    void prune(const QList<Track> &library);
    // The selected songs of the library, in library order.
    QList<Track> selectedSongs(const QList<Track> &library) const;
};
