#pragma once

#include <QImage>
#include <QString>

// The app icons ("spotlight", "files", "settings", "music", "explorer", "appstore", "textedit") and
// the Trash pictures, each drawn on a square transparent canvas of `size` pixels.
QImage drawAppIcon(const QString &name, int size);
QImage drawTrash(bool full, int size);
