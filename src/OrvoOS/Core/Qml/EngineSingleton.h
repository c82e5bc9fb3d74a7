#pragma once

#include <QPointer>
#include <QQmlEngine>

// The instance of one of the module's singletons ("Clock", "WorkScheduler", ...) that the engine
// which made object hands out. Objects that QML creates find the services they use this way,
// never through a process-wide static; null for an object that no engine made or adopted.
template <typename T>
T *engineSingleton(const QObject *object, const char *typeName)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    if (!engine)
        return nullptr;
    return engine->singletonInstance<T *>(qmlTypeId("OrvoOS", 1, 0, typeName));
}

// A service that an object QML creates finds through its engine on first use and keeps:
//   EngineService<Clock> m_clock{"Clock"};
//   if (Clock *clock = m_clock.of(this)) ...
template <typename T>
class EngineService
{
public:
    explicit EngineService(const char *typeName) : m_typeName(typeName) {}

    T *of(const QObject *owner)
    {
        if (!m_found)
            m_found = engineSingleton<T>(owner, m_typeName);
        return m_found;
    }

private:
    const char *m_typeName;
    QPointer<T> m_found;
};
