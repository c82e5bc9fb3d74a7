#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The items that show web pages, held weakly: the Edit commands ask it whether the focus is inside
// a web page, and the desktop's right-click catcher which items a right click may reach.
class BrowserEngines : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the system")

public:
    explicit BrowserEngines(QObject *parent = nullptr);

    // Every engine registers the item it shows, once; it stays until the item is gone.
    void registerView(QQuickItem *view);
    // Whether the item, or one of its ancestors, is a registered page item.
    Q_INVOKABLE bool contains(QQuickItem *item) const;
    // The registered items still alive, in no set order.
    QList<QQuickItem *> all() const;

private:
    mutable QList<QPointer<QQuickItem>> m_views;
};
