#pragma once

#include <QString>
#include <QUrl>

// Where the system keeps its own state on the host. Its "OrvoOS" folder, the one
// other systems keep under Application Support, is supportDir(); its caches and logs live in the XDG cache and state homes.
//
// The fixed places of the private disk (a folder of the support folder) and of the host disk are
// standardised file URLs, read from the environment once.
namespace AppPaths {

// $XDG_DATA_HOME/OrvoOS: the private disk, JSON state files, the engine's folders.
QString supportDir();
// $XDG_CACHE_HOME/OrvoOS
QString cachesDir();
// $XDG_STATE_HOME/OrvoOS
QString logsDir();

// The private disk and its standard folders; home is the private disk itself.
QUrl sandboxRoot();
QUrl home();
QUrl desktop();
QUrl documents();
QUrl downloads();
QUrl music();
QUrl pictures();
QUrl movies();
// The private disk's own Trash folder and its put-back record.
QUrl trashFolder();
QString trashIndexPath();
// Virtual places, never created: the Applications folder and the parent of every tag view.
QUrl applications();
QUrl tagsRoot();
// The host's own disk: the user's real home and "/".
QUrl macHome();
QUrl macDisk();
// The "Music" folder in the user's real home, there or not.
QUrl macMusic();

} // namespace AppPaths
