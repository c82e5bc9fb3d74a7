#pragma once

#include <QString>

// Where the system keeps its own state on the host. Its "OrvoOS" folder, the one
// other systems keep under Application Support, is supportDir(); its caches and logs live in the XDG cache and state homes.
namespace AppPaths {

// $XDG_DATA_HOME/OrvoOS: the private disk, JSON state files, the engine's folders.
QString supportDir();
// $XDG_CACHE_HOME/OrvoOS
QString cachesDir();
// $XDG_STATE_HOME/OrvoOS
QString logsDir();

} // namespace AppPaths
