#pragma once

#include <QString>

class ORVOChromiumRuntime;

// Opens an installation's libWebdeck.so (immediate binding, local symbols) and calls its export
// ORVOCreateChromium with the folder. Null when the library cannot be opened or lacks the export
// (it is closed again), or when the export refuses (the library then stays loaded). An export
// found in another object than the library itself counts as missing.
ORVOChromiumRuntime *ORVOLoadChromium(const QString &frameworks);
