#include "App/QmlModule.h"

#include <QQmlEngine>

extern void qml_register_types_OrvoOS();

void registerOrvoModule()
{
    static const bool done = (qml_register_types_OrvoOS(), true);
    (void)done;
}

void addOrvoImportPath(QQmlEngine &engine)
{
    registerOrvoModule();
    engine.addImportPath(QStringLiteral("qrc:/"));
}
