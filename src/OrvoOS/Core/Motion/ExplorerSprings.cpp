/*
 * Hands one ExplorerSprings to each QML engine that asks, under C++ ownership so that it outlives
 * them.
 */
#include "Core/Motion/ExplorerSprings.h"

#include <QQmlEngine>

ExplorerSprings *ExplorerSprings::create(QQmlEngine *, QJSEngine *)
{
    static ExplorerSprings *instance = new ExplorerSprings;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

#include "moc_ExplorerSprings.cpp"
