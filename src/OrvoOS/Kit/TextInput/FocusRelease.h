#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <optional>

class QCoreApplication;
class QQuickItem;
class QQuickWindow;

// Ends text editing when a click falls outside the field being edited: both the press and the
// release must lie outside the field's frame grown by 4 points, so a drag that starts or ends in
// the field keeps editing. Only the field that was being edited when the click began is ended: one
// that the click itself gave the focus (Search opened from the Dock) keeps it. It only watches;
// every event is delivered as usual.
class FocusRelease : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application from now until the application goes.
    static void install(QCoreApplication &application);

    // The frame of the item being edited in the window, in scene coordinates and grown by 4 points;
    // none when no text item has the keyboard focus.
    static std::optional<QRectF> editingFrame(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FocusRelease(QObject *parent);

    static QQuickItem *editedItem(QQuickItem *focusItem);
    void releaseIfOutside(QQuickWindow *window, QPointF down, QPointF up, QQuickItem *focusAtDown);

    std::optional<QPointF> m_downPoint;
    QPointer<QQuickItem> m_focusAtDown;
};
