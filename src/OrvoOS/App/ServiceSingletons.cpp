#include "App/ServiceSingletons.h"

LocalizationQml *LocalizationSingleton::create(QQmlEngine *engine, QJSEngine *)
{
    SystemServices *root = SystemServices::of(engine);
    return root ? new LocalizationQml(root->localization(), *engine) : nullptr;
}

#include "moc_ServiceSingletons.cpp"
