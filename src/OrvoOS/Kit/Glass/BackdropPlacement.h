#pragma once

#include "Core/Clock/Clock.h"
#include "Core/Qml/EngineServices.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// Where a backdrop blur lies over what it blurs, and when it may show. The rectangle follows the
// item frame by frame; the blur stays hidden after entering a window until its placement has
// settled (unchanged between two checks 1/60 s apart) or 0.5 s have passed on the engine's clock,
// so a panel that is still sliding into place never shows a wrongly placed blur.
class BackdropPlacement : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY backdropChanged)
    Q_PROPERTY(QRectF rect READ rect NOTIFY rectChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY revealedChanged)

public:
    static constexpr qint64 checkIntervalMs = 16;
    static constexpr qint64 settleLimitMs = 500;

    explicit BackdropPlacement(QObject *parent = nullptr);

    QQuickItem *item() const { return m_item; }
    void setItem(QQuickItem *item);
    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *backdrop);
    // The item's bounds in the backdrop's coordinates.
    QRectF rect() const { return m_rect; }
    bool revealed() const { return m_revealed; }

Q_SIGNALS:
    void itemChanged();
    void backdropChanged();
    void rectChanged();
    void revealedChanged();

private:
    void attachWindow();
    void enteredWindow();
    void scheduleCheck();
    void check();
    void updateRect();
    void setRevealed(bool revealed);

    EngineService<Clock> m_clock;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_backdrop;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameConnection;
    QRectF m_rect;
    std::optional<QRectF> m_lastPlacement;
    qint64 m_firstShownMs = 0;
    Scheduled m_check;
    bool m_revealed = false;
};
