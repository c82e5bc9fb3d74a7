/*
 * Maps button states to fixed opacities and brightness shifts; in these rules pressed is tested
 * before hover and wins over it.
 */
#include "Kit/Controls/ButtonLook.h"

double ButtonLook::glassFillOpacity(bool pressed, bool hovering, bool enabled)
{
    // Pressed applies even when enabled is false; only the hover step needs an enabled button.
    if (pressed)
        return 0.16;
    return hovering && enabled ? 0.10 : 0.07;
}

double ButtonLook::glassBrightness(bool filled, bool pressed, bool hovering, bool enabled)
{
    if (!filled)
        return 0;
    if (pressed)
        return -0.1;
    return hovering && enabled ? 0.04 : 0;
}

bool ButtonLook::iconBackgroundVisible(bool enabled, bool alwaysVisible, bool hovering, bool pressed)
{
    // Disabled hides the background even when alwaysVisible is set.
    return enabled && (alwaysVisible || hovering || pressed);
}

double ButtonLook::formFillOpacity(bool pressed, bool hovering, bool enabled)
{
    if (pressed)
        return 0.22;
    return hovering && enabled ? 0.16 : 0.12;
}

#include "moc_ButtonLook.cpp"
