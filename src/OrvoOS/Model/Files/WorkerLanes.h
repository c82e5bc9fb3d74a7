#pragma once

#include <QThreadPool>

#include <atomic>

// The workers of the files model beside its operation queue and the shared pool that lists
// folders: a lane of its own for each kind of open-ended work, so that a listing never waits
// behind a search walk or a slow disk's icons. Each lane ends with the application.
namespace WorkerLanes {

// Name searches, each a walk of a tree.
QThreadPool &search();
// Looks at single files, for their icons and kinds.
QThreadPool &lookups();
// Finds where an item being opened leads: a disk that holds its look-ups never holds an open of
// an item elsewhere.
QThreadPool &opening();
// Reads and draws the icon theme's pictures: one thread, since Qt's theme lookups share caches
// that two threads must not use at once. Nothing else looks into the theme while files show.
QThreadPool &themeIcons();
// Set once the application is about to quit: long walks stop at their next entry.
const std::atomic_bool &quitting();

} // namespace WorkerLanes
