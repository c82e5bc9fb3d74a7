#pragma once

class QObject;

namespace Webdeck {

// Keeps a profile's pages away from the program's own files: every request for a qrc: address,
// typed, linked, framed or fetched, is refused. Qt WebEngine serves qrc: to any page by default.
// The guard lives as long as the profile.
void guardProgramResources(QObject *profile);

} // namespace Webdeck
