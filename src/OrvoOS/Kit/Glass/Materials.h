#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The flat colours that stand in for the host's translucent materials, one per appearance. A
// live blur, where one is drawn, lies beneath them.
class Materials : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum Material { UltraThin, Thin, Regular, Thick };
    Q_ENUM(Material)


    Q_INVOKABLE static QColor fill(Material material, bool dark);
    // The base fill of settled glass: Control Center and widget tiles, the Dock's labels.
    Q_INVOKABLE static QColor blurTileTint(bool dark);
    // The primary label colour at an opacity, by the one rule every surface and control shares
    // (PaneStyle::primary).
    Q_INVOKABLE static QColor primary(bool dark, double opacity = 1);
    // The background of text fields and capsules behind header controls.
    Q_INVOKABLE static QColor controlBackground(bool dark);
};
