/*
 * Makes the single PanelSprings on first request; C++ ownership stops an engine from deleting it.
 */
#include "Core/Motion/PanelSprings.h"

#include <QQmlEngine>

PanelSprings *PanelSprings::create(QQmlEngine *, QJSEngine *)
{
    static PanelSprings *instance = new PanelSprings;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

#include "moc_PanelSprings.cpp"
