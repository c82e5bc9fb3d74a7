#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Where the Settings panes' wallpaper pictures come from. The bundle holds the full desert
// pictures only, so a tile loads the file itself and decodes it at the tile's size off the main
// thread; nothing keeps the full picture.
class WallpaperPictures : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Still n (1…16); empty when the bundle lacks it.
    Q_INVOKABLE static QUrl still(int n);
    // A photo's thumbnail, at most 480 pixels on its longer side; transparent when unreadable.
    Q_INVOKABLE static QUrl photo(const QString &path);
};
