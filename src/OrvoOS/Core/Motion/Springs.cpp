/*
 * Gives each asking engine the same Springs object, which stays owned by C++.
 */
#include "Core/Motion/Springs.h"

#include <QQmlEngine>

Springs *Springs::create(QQmlEngine *, QJSEngine *)
{
    static Springs *instance = new Springs;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

#include "moc_Springs.cpp"
