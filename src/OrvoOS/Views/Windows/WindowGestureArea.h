#pragma once

#include "Views/Windows/AppWindowController.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Spans one window and watches every mouse press on it, including those aimed at its content (the
// desktop's focus router has focused the window already): a drag that starts where the window may
// be grabbed takes the pointer from the content once it has moved 4 points and moves the window; a
// double click on the title bar zooms. Presses the content does not take land here too.
class WindowGestureArea : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppWindowController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // The item whose coordinates are desktop coordinates (the window layer).
    Q_PROPERTY(QQuickItem *desktop READ desktop WRITE setDesktop NOTIFY desktopChanged)

public:
    explicit WindowGestureArea(QQuickItem *parent = nullptr);

    AppWindowController *controller() const { return m_controller; }
    void setController(AppWindowController *controller);
    QQuickItem *desktop() const { return m_desktop; }
    void setDesktop(QQuickItem *desktop);

Q_SIGNALS:
    void controllerChanged();
    void desktopChanged();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;

private:
    QPointF screenPoint(const QPointF &scenePos) const;
    void press(const QPointF &scenePos);
    // Returns whether the move belongs to a window drag.
    bool move(const QPointF &scenePos);
    bool release(const QPointF &scenePos);

    QPointer<AppWindowController> m_controller;
    QPointer<QQuickItem> m_desktop;
    bool m_pressed = false;
    bool m_decided = false;
    bool m_dragging = false;
    QPointF m_start;
};
