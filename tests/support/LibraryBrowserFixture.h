/*
 * Sets up a library browser whose song actions are logged as text instead of carried out. The
 * browser and the playlists reach the tracks through callbacks that return the fixture's own list,
 * so the fixture must stay where it was built.
 */
#pragma once

#include "Model/Music/Browse/LibraryBrowser.h"
#include "Model/Music/Browse/SongActions.h"
#include "Model/Music/Library/Playlists/Playlists.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include "ManualClock.h"

#include <QTemporaryDir>

#include <memory>

// Song actions that only record what they were asked.
class RecordedSongActions : public SongActions
{
public:
    QStringList calls;
    QList<SongRemovalPlan> removals;

    static QString ids(const QList<Track> &tracks)
    {
        QStringList result;
        for (const Track &track : tracks)
            result.append(track.id);
        return result.join(',');
    }

    // Playing b from a list of a and b logs "play b in a,b".
    void play(const Track &track, const QList<Track> &list) override { calls.append("play " + track.id + " in " + ids(list)); }
    void playNext(const QList<Track> &tracks) override { calls.append("next " + ids(tracks)); }
    void playLater(const QList<Track> &tracks) override { calls.append("later " + ids(tracks)); }
    void findArtworkAndLyrics(const QSet<QString> &set) override
    {
        // A QSet has no fixed order, so the ids are sorted to give the same log line on each run.
        QStringList sorted(set.cbegin(), set.cend());
        sorted.sort();
        calls.append("find " + sorted.join(','));
    }
    void remove(const SongRemovalPlan &plan) override { removals.append(plan); }
};

// A library browser over a library the test sets, with real playlists, page requests and confirm
// centre on a manual clock, and recorded song actions.
struct LibraryBrowserFixture
{
    // Declaration order matters: the folder and clock come before the members built from them, and
    // the browser comes after the services it is given, so it is destroyed before them.
    QTemporaryDir dir;
    ManualClock clock;
    QList<Track> library;
    UserDefaults defaults{dir.filePath("defaults.json"), clock};
    PageRequests pages{clock};
    ConfirmCenter confirm;
    RecordedSongActions actions;
    Playlists playlists{dir.filePath("Playlists.json"), {}, defaults, [this]() -> const QList<Track> & { return library; }};
    std::unique_ptr<LibraryBrowser> browser;
    // Read only in make, so a new value takes effect with the next browser made.
    qsizetype groupOnWorkerFrom = LibraryBrowser::kGroupOnWorkerFrom;

    explicit LibraryBrowserFixture(const QList<Track> &tracks = {}) : library(tracks) { make(); }

    void make()
    {
        // Assigning alone would build the new browser while the old one still lived on the same
        // services; resetting first keeps them from overlapping.
        browser.reset();
        browser = std::make_unique<LibraryBrowser>(LibraryBrowser::Setup{pages, defaults, clock, playlists, actions,
            confirm, [this]() -> const QList<Track> & { return library; }, QStringLiteral("/disk/Music"),
            QStringLiteral("en_US"), groupOnWorkerFrom});
    }

    // Lets a deferred page change land.
    void settle() { clock.advance(1); }
};
