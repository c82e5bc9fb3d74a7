#pragma once

#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

// A window made from inline QML (its root is a Window) by an engine of its own that resolves
// `import OrvoOS`. A scene that fails to load warns with the errors, which fails the test.
class QmlScene
{
public:
    explicit QmlScene(const char *qml);

    // Shown on screen; active() also makes it the focused window, for keys.
    bool ready();
    bool active();

    // The item held by one of the window's properties, or the first object of that object name.
    QQuickItem *item(const char *property) const;
    QQuickItem *named(const char *objectName) const;

    // Types text one key at a time: QTest types whole strings only into widgets.
    void type(const char *text);

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};
