#pragma once

#include <QString>

namespace OrvoTest {

// Points HOME and the XDG config, data, cache and state folders at `home` and folders in it, made
// as needed; isolateHome() does it under a fresh temporary folder.
void useHome(const QString &home);

} // namespace OrvoTest
