#pragma once

#include <QString>

// Removing what the engine leaves in its profile root. Nothing here follows a symbolic link: a
// link, also one named like a profile, goes itself and what it points at stays. Safe to call from
// any thread.
namespace Webdeck::ProfileFolders {

// Removes the entry at path (a folder with everything in it, a file or a link); true when nothing
// is left there. The folders above path may be reached through links; path itself never is.
bool remove(const QString &path);

} // namespace Webdeck::ProfileFolders
