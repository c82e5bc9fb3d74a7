#pragma once

#include "Core/Qml/EngineServices.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ContextMenuCenter;
class SystemState;

// Lies over the whole desktop and takes only right presses and Control-clicks (Meta on this
// platform), handing their point to the context-menu centre. Every other press falls through to
// what lies beneath, and it takes no hover or wheel. A press over a web page that is shown and
// takes input is left to the page, which opens its own menu.
class RightClickRouter : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)

public:
    explicit RightClickRouter(QQuickItem *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);

    static bool claims(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Whether the scene point lies on the content of a page viewport that takes input, where the
    // content is shown and not transparent.
    bool overWebPage(QPointF scenePoint) const;

Q_SIGNALS:
    void systemChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    EngineService<ContextMenuCenter> m_menus;
    QPointer<SystemState> m_system;
};
