#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The store's sidebar rows for QML: one per page, named by the page's raw value.
class StoreSidebar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // SidebarItem values, without headers or dots.
    Q_INVOKABLE static QVariantList items();
};
