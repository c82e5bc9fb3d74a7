#pragma once

#include <QString>

// The engine's profile root: which of its entries a start keeps, and removing what the engine
// leaves there. Nothing here follows a symbolic link: a link, also one named like a profile, goes
// itself and what it points at stays. Safe to call from any thread.
namespace Webdeck::ProfileFolders {

// What is left of a retired profile, and a profile set aside because the name of the active one
// did not read back: the prefix and the profile's UUID.
inline const QString removedPrefix = QStringLiteral(".removed-");
inline const QString keptPrefix = QStringLiteral("Kept-");

// A profile folder's name: a UUID in its 36-character form.
bool isProfileName(QStringView name);

// What a start does with an entry of the profile root, given the active profile's name and whether
// it was read back (else it was just made). Profiles other than the active one, and what is left
// of retired ones, are removed; when the name did not read back the other profiles are set aside
// instead, and they go at the next start that reads it back, once the new profile has started.
// Any other entry stays.
enum class Fate { stay, remove, setAside };
Fate fateOf(const QString &entry, const QString &active, bool activeWasRead);

// Removes the entry at path (a folder with everything in it, a file or a link); true when nothing
// is left there. The folders above path may be reached through links; path itself never is.
bool remove(const QString &path);

} // namespace Webdeck::ProfileFolders
