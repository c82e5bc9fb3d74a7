#include "Kit/Controls/ControlLook.h"

#include <QQmlEngine>

ControlLook &ControlLook::shared()
{
    static ControlLook look;
    return look;
}

ControlLook *ControlLook::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}
