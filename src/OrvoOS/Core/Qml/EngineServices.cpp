#include "Core/Qml/EngineServices.h"

#include <QQmlEngine>

namespace {

// The engine's property that holds its directory.
constexpr char kServicesProperty[] = "orvoEngineServices";

} // namespace

void EngineServices::attachTo(QJSEngine &engine)
{
    engine.setProperty(kServicesProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

EngineServices *EngineServices::of(const QJSEngine *engine)
{
    return engine ? qobject_cast<EngineServices *>(engine->property(kServicesProperty).value<QObject *>()) : nullptr;
}

EngineServices *EngineServices::forObject(const QObject *object)
{
    return object ? of(qmlEngine(object)) : nullptr;
}

void EngineServices::insert(const QMetaObject &type, QObject *service)
{
    // A service handed to QML without a parent would otherwise be the garbage collector's to delete.
    if (service)
        QQmlEngine::setObjectOwnership(service, QQmlEngine::CppOwnership);
    m_services.insert(&type, service);
}

QObject *EngineServices::service(const QMetaObject &type) const
{
    const auto found = m_services.constFind(&type);
    if (found == m_services.constEnd())
        qFatal("The engine's services have no %s: the composition root never published it", type.className());
    return found->data();
}

#include "moc_EngineServices.cpp"
