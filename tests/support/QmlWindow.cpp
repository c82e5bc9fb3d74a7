/*
 * Loads QML text with an engine of its own, adding the import path first so that the imports
 * resolve.
 */
#include "QmlWindow.h"

#include "App/QmlModule.h"

#include <QQmlComponent>

QmlWindow::QmlWindow(const char *qml)
{
    addOrvoImportPath(engine);
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!window)
        qWarning() << component.errors();
}
