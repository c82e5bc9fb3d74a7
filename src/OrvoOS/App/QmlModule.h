#pragma once

class QQmlEngine;

// Registers the OrvoOS QML module; the module lives in a static library, so its registration must
// be referenced explicitly by whoever loads it (the program, tests, the tour).
void registerOrvoModule();

// Lets an engine resolve the module's QML files by `import OrvoOS`: they live under qrc:/OrvoOS/.
// Also ends the engine's image reader safely when the engine goes.
void addOrvoImportPath(QQmlEngine &engine);
