#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class SystemState;

// How a floating overlay panel (Control Center, the widgets panel) tells the window layer where it
// lies: while enabled, its frame in desktop coordinates goes to the overlays' panel frame, and
// again whenever it changes. Turning it off, or the panel going, withdraws the frame only when it
// is still the one this panel reported: another panel may have reported its own since.
class OverlayPanelFrame : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(QRectF frame READ frame WRITE setFrame NOTIFY frameChanged)

public:
    explicit OverlayPanelFrame(QObject *parent = nullptr);
    ~OverlayPanelFrame() override;

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);

Q_SIGNALS:
    void systemChanged();
    void enabledChanged();
    void frameChanged();

private:
    void report();
    void withdraw();

    QPointer<SystemState> m_system;
    bool m_enabled = false;
    QRectF m_frame;
    // What this panel last wrote, while it stands.
    QRectF m_reported;
};
