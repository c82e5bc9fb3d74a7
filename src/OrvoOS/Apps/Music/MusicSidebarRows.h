#pragma once

#include "Kit/SidebarApp/SidebarItem.h"

#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Music's two sidebar rows, Home and Library, whose ids are the pages' raw values. Now Playing has
// no row: the sidebar's card opens it.
class MusicSidebarRows : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList items READ items CONSTANT)

public:
    static QList<SidebarItem> rows();
    QVariantList items() const;
};
