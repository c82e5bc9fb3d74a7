/*
 * Creates SystemSprings once and returns that same object afterwards, never leaving it to an
 * engine's deletion.
 */
#include "Core/Motion/SystemSprings.h"

#include <QQmlEngine>

SystemSprings *SystemSprings::create(QQmlEngine *, QJSEngine *)
{
    static SystemSprings *instance = new SystemSprings;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

#include "moc_SystemSprings.cpp"
