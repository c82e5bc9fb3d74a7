/*
 * Gives QML one process-wide metrics object, kept under C++ ownership so that no engine deletes
 * it.
 */
#include "Core/DesktopSpace/DesktopSpace.h"

#include <QQmlEngine>

DesktopSpaceMetrics *DesktopSpaceMetrics::create(QQmlEngine *, QJSEngine *)
{
    static DesktopSpaceMetrics *instance = new DesktopSpaceMetrics;
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

#include "moc_DesktopSpace.cpp"
