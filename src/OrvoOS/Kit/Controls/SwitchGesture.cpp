#include "Kit/Controls/SwitchGesture.h"

#include <QQmlEngine>

#include <cmath>

SwitchGesture &SwitchGesture::shared()
{
    static SwitchGesture gesture;
    return gesture;
}

SwitchGesture *SwitchGesture::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

bool SwitchGesture::valueAfter(bool isOn, qreal dx, qreal dy, bool rightToLeft)
{
    if (std::abs(dx) < kClickSlop && std::abs(dy) < kClickSlop)
        return !isOn;
    if (std::abs(dy) < std::abs(dx))
        return rightToLeft ? dx < 0 : dx > 0;
    return isOn;
}
