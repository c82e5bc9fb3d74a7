/*
 * Supplies QML with one lasting TabSprings, shared between engines and owned by C++.
 */
#include "Core/Motion/TabSprings.h"

#include <QQmlEngine>

TabSprings *TabSprings::create(QQmlEngine *, QJSEngine *)
{
    static TabSprings *instance = new TabSprings;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}
