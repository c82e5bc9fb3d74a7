#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The fixed colours and opacities every hand-drawn control shares.
class ControlLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor inactiveGrey READ inactiveGrey CONSTANT)
    Q_PROPERTY(QColor destructive READ destructive CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(qreal disabledOpacity READ disabledOpacity CONSTANT)
    Q_PROPERTY(qreal disabledIconOpacity READ disabledIconOpacity CONSTANT)

public:
    // The one accent colour of each appearance: every tinted control, selection and mark draws it.
    Q_INVOKABLE static QColor accent(bool isDark)
    {
        return isDark ? QColor(0x0a, 0x84, 0xff) : QColor(0x00, 0x7a, 0xff);
    }
    // What a tinted control shows in place of its tint while its window is inactive.
    static QColor inactiveGrey() { return QColor::fromRgbF(0.62f, 0.62f, 0.62f); }
    // The fill of a button that deletes or discards.
    static QColor destructive() { return QColor(255, 59, 48); }
    static QColor warning() { return QColor(255, 149, 0); }
    static qreal disabledOpacity() { return 0.45; }
    static qreal disabledIconOpacity() { return 0.35; }

    // The tint, or the inactive grey outside the active window.
    Q_INVOKABLE static QColor tintFor(const QColor &tint, bool windowActive)
    {
        return windowActive ? tint : inactiveGrey();
    }
};
