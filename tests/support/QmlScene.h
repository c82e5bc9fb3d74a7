#pragma once

#include <QQmlEngine>
#include <QQuickWindow>

#include <memory>

class Clock;
class SystemServices;
class TestServices;

// A window made from inline QML (its root is a Window) by an engine of its own that resolves
// `import OrvoOS`. Its singletons are the services of a root the test gives, else of a test root
// of the scene's own over the given clock (the system clock without one). A scene that fails to
// load warns with the errors, which fails the test.
class QmlScene
{
public:
    explicit QmlScene(const char *qml, Clock *clock = nullptr);
    QmlScene(const char *qml, SystemServices &services);
    ~QmlScene();

    // Shown on screen; active() also makes it the focused window, for keys.
    bool ready();
    bool active();

    // The item held by one of the window's properties, or the first object of that object name.
    QQuickItem *item(const char *property) const;
    QQuickItem *named(const char *objectName) const;

    // Types text one key at a time: QTest types whole strings only into widgets.
    void type(const char *text);

    SystemServices &services() const { return *m_services; }

private:
    void load(const char *qml);

    // Declared first, so that it outlives the engine whose singletons it gives.
    std::unique_ptr<TestServices> m_ownServices;
    SystemServices *m_services = nullptr;

public:
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};
