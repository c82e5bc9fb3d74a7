#pragma once

#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class SystemState;

// The bare wallpaper's context menu, built afresh at each opening so its check marks show the
// state of that moment.
class DesktopMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static DesktopMenu *create(QQmlEngine *, QJSEngine *);

    static QList<MenuItem> items(SystemState &system);
    Q_INVOKABLE MenuItems menu(SystemState *system) const;

private:
    DesktopMenu() = default;
};
