/*
 * Gives each QML engine the same DockSprings, owned by C++ so that no engine deletes it.
 */
#include "Core/Motion/DockSprings.h"

#include <QQmlEngine>

DockSprings *DockSprings::create(QQmlEngine *, QJSEngine *)
{
    static DockSprings *instance = new DockSprings;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

#include "moc_DockSprings.cpp"
