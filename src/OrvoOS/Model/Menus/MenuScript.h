#pragma once

#include "Model/Menus/MenuItem.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Menus written in QML. A body is an array whose elements are, in order:
//   { title, shortcut, checked, enabled, icon, action }   a command (enabled unless false)
//   { title, items: [...], icon }                         a submenu, its items a body of their own
//   { tags: ["Red", ...], toggle: tag => ... }            the row of tag colours
//   { separator: true }                                   a separator
//   a menuItems value built in C++, or a nested array     their items, in place
//   null, undefined or false                              nothing (a conditional part that failed)
// Actions run the script functions they were given; toggle receives the tag's raw value.
class MenuScript : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static MenuScript *create(QQmlEngine *, QJSEngine *engine);

    Q_INVOKABLE MenuItems items(const QJSValue &body) const;

    static QList<MenuItem> build(const QJSValue &body);

private:
    MenuScript() = default;
};
