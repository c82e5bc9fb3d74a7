#include "App/ServiceSingletons.h"

#include "Core/Localization/Localization.h"

LocalizationQml *LocalizationSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    const EngineServices *services = EngineServices::of(engine);
    Localization *localization = services ? services->service<Localization>() : nullptr;
    return localization ? new LocalizationQml(*localization, *engine) : nullptr;
}

#include "moc_ServiceSingletons.cpp"
