#pragma once

#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class DesktopFolder;
class FilesModel;
class SystemState;

// The file menu of a desktop icon, built afresh at each opening. It acts on the desktop's
// selection when the icon belongs to it, else on the icon alone; renaming happens on the desktop,
// and Get Info and Quick Look first bring up the Files window on the Desktop folder.
class DesktopIconMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static DesktopIconMenu *create(QQmlEngine *, QJSEngine *);

    static QList<MenuItem> items(DesktopFolder &desktop, FilesModel &files, SystemState &system, const QUrl &url);
    Q_INVOKABLE MenuItems menu(DesktopFolder *desktop, FilesModel *files, SystemState *system, const QUrl &url) const;

private:
    DesktopIconMenu() = default;
};
