/*
 * Loads a scene in its constructor and keeps either the window or the reason there is none.
 */
#include "SceneWindow.h"

#include "App/QmlModule.h"

#include <QQmlComponent>

SceneWindow::SceneWindow(const QByteArray &qml)
{
    // Set before setData, which needs the path to resolve the text's imports.
    addOrvoImportPath(m_engine);
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!m_window)
        m_errors = component.errorString();
}

// The window goes before the engine that made it.
SceneWindow::~SceneWindow()
{
    m_window.reset();
}
