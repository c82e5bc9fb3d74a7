#pragma once

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class SystemState;

// What the bare desktop does with the pointer: a click makes the desktop active, a drag draws the
// rubber band (never into the menu-bar strip), and whether the front window fills the screen so
// the menu bar and the Dock hide. Points are in the screen space, menu bar included.
class DesktopController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    // The last rubber band; kept after the drag so the marquee fades out in place.
    Q_PROPERTY(QRectF marquee READ marquee NOTIFY marqueeChanged)
    Q_PROPERTY(bool selecting READ selecting NOTIFY selectingChanged)
    Q_PROPERTY(bool inFullScreen READ inFullScreen NOTIFY inFullScreenChanged)

public:
    explicit DesktopController(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    QRectF marquee() const { return m_marquee; }
    bool selecting() const;
    bool inFullScreen() const { return m_inFullScreen; }

    // The rectangle a drag from start to current spans, cut off below the menu bar.
    static QRectF selectionRect(QPointF start, QPointF current);

    Q_INVOKABLE void click();
    // An Escape that reached the desktop: leaves full screen and answers true (taken) while the
    // front window is in full screen; false otherwise, so the press travels on.
    Q_INVOKABLE bool escape();
    Q_INVOKABLE void dragTo(QPointF start, QPointF current);
    Q_INVOKABLE void endDrag();

Q_SIGNALS:
    void systemChanged();
    void marqueeChanged();
    void selectingChanged();
    void inFullScreenChanged();

private:
    void updateFullScreen();

    QPointer<SystemState> m_system;
    QRectF m_marquee;
    bool m_inFullScreen = false;
};
