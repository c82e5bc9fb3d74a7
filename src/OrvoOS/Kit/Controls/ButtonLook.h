#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The fill and brightness rules of the kit's buttons: hover never lights a disabled button, and a
// prominent button outside the active window falls back to the regular look.
class ButtonLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Whether a glass button shows its tint fill.
    Q_INVOKABLE static bool glassFilled(bool prominent, bool windowActive) { return prominent && windowActive; }
    // Primary-colour opacity of an unfilled glass button's background.
    Q_INVOKABLE static double glassFillOpacity(bool pressed, bool hovering, bool enabled);
    // Brightness shift of a glass button: only a filled one changes.
    Q_INVOKABLE static double glassBrightness(bool filled, bool pressed, bool hovering, bool enabled);
    // Whether an icon button shows its background.
    Q_INVOKABLE static bool iconBackgroundVisible(bool enabled, bool alwaysVisible, bool hovering, bool pressed);
    // Primary-colour opacity of an unfilled dialog button's background; dialog buttons ignore hover.
    Q_INVOKABLE static double dialogFillOpacity(bool pressed) { return pressed ? 0.16 : 0.08; }
    // Primary-colour opacity of a form button's background.
    Q_INVOKABLE static double formFillOpacity(bool pressed, bool hovering, bool enabled);
};
