#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The one place that binds window keys to app views. An app view that is not in the resources
// (not built into this program) gives no address, and its window shows an empty content area.
class WindowContentViews : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The resource path of the app view a key shows; empty for keys that show nothing.
    static QString viewPath(const QString &windowKey);
    // The view's qrc address when the view exists in the resources; empty otherwise.
    Q_INVOKABLE QUrl viewFor(const QString &windowKey) const;
};
