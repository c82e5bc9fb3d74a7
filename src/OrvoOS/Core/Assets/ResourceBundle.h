#pragma once

#include <QString>

// The resource bundle "OrvoOS_OrvoOS.bundle" that the build places beside the executable: images,
// sounds, string tables and the region-name table.
namespace ResourceBundle {

// The bundle's folder; stops the program when it cannot be found, as nothing can be drawn without it.
QString path();
// The path of a file inside the bundle, such as "Audio/trash.aiff"; it may not exist.
QString file(const QString &relativePath);

} // namespace ResourceBundle
