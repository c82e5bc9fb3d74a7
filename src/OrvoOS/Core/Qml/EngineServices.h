#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QJSEngine;

// The services of the engines a composition root is attached to, by type. The root publishes the
// services it makes and gives the directory to its engines; objects QML creates, and the module's
// QML singletons, then ask for a service by its class:
//   EngineService<Clock> m_clock;
//   if (Clock *clock = m_clock.of(this)) ...
//
// Contract:
// - An object no engine made or adopted, and an engine given no directory (a bare engine in a kit
//   test), get null.
// - A service is found by the type it was published as, not by its instance's own class.
// - A type published without an instance (a service made later, as the browser's) reads null
//   until its instance is published; so does a published service once it is destroyed.
// - A type never published ends the process with a message naming it at its first look-up, so a
//   forgotten publication cannot pass as a missing service.
// - The directory owns no service, and QML never takes one over: its publisher keeps it.
// - Main thread only. The directory outlives the engines it is given to.
class EngineServices : public QObject
{
    Q_OBJECT

public:
    template <typename T>
    void publish(T *service)
    {
        insert(key<T>(), service);
    }

    template <typename T>
    T *service() const
    {
        return static_cast<T *>(service(key<T>()));
    }

    // From now on the engine's services are this directory's.
    void attachTo(QJSEngine &engine);
    // The directory attached to the engine; null when none is.
    static EngineServices *of(const QJSEngine *engine);
    // The directory of the engine that made or adopted the object; null when there is none.
    static EngineServices *forObject(const QObject *object);

private:
    // A class without Q_OBJECT has its base's meta-object: it would be handed its base's service.
    template <typename T>
    static const QMetaObject &key()
    {
        static_assert(QtPrivate::HasQ_OBJECT_Macro<T>::Value, "a service type declares Q_OBJECT");
        return T::staticMetaObject;
    }
    void insert(const QMetaObject &type, QObject *service);
    QObject *service(const QMetaObject &type) const;

    QHash<const QMetaObject *, QPointer<QObject>> m_services;
};

// The service of that type of the engine that made or adopted the object, as the contract above says.
template <typename T>
T *engineService(const QObject *object)
{
    const EngineServices *services = EngineServices::forObject(object);
    return services ? services->service<T>() : nullptr;
}

// A service that an object QML creates finds through its engine on first use and keeps.
template <typename T>
class EngineService
{
public:
    T *of(const QObject *owner)
    {
        if (!m_found)
            m_found = engineService<T>(owner);
        return m_found;
    }

private:
    QPointer<T> m_found;
};
