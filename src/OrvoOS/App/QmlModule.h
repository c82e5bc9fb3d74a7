#pragma once

// Registers the OrvoOS QML module; the module lives in a static library, so its registration must
// be referenced explicitly by whoever loads it (the program, tests, the tour).
void registerOrvoModule();
