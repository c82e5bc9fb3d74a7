#pragma once

#include <QByteArray>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>

#include <memory>

// A window made from QML text (a Window at its root), with an engine of its own that imports
// OrvoOS. Scene tests make one per test function and read or drive it with real events.
class SceneWindow
{
public:
    explicit SceneWindow(const QByteArray &qml);
    ~SceneWindow();

    // Null when the QML did not load; errors() says why.
    QQuickWindow *window() const { return m_window.get(); }
    QQmlEngine &engine() { return m_engine; }
    QString errors() const { return m_errors; }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QString m_errors;
};
