#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the Settings panes' desert pictures come from. The bundle holds the full pictures only, so
// a tile loads the file itself and decodes it at the tile's size off the main thread; nothing keeps
// the full picture. (Photos come from the assets' thumbnails.)
class WallpaperPictures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Still n (1…16); empty when the bundle lacks it.
    Q_INVOKABLE static QUrl still(int n);
};
