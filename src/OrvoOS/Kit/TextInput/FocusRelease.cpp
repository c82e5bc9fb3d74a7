#include "Kit/TextInput/FocusRelease.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr qreal kSlack = 4;

bool isSingleLine(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput");
}

bool isMultiLine(const QQuickItem *item)
{
    return item->inherits("QQuickTextEdit");
}

} // namespace

FocusRelease::FocusRelease(QObject *parent)
    : QObject(parent)
{
}

void FocusRelease::install(QCoreApplication &application)
{
    application.installEventFilter(new FocusRelease(&application));
}

QQuickItem *FocusRelease::editedItem(QQuickItem *focusItem)
{
    if (!focusItem)
        return nullptr;
    if (isSingleLine(focusItem)) {
        // A field built around a text input names its whole frame "orvoTextFieldFrame": that frame,
        // not the inner input, is what the user sees as the field.
        for (QQuickItem *up = focusItem->parentItem(); up; up = up->parentItem()) {
            if (up->objectName() == QLatin1String("orvoTextFieldFrame"))
                return up;
        }
        return focusItem;
    }
    if (isMultiLine(focusItem)) {
        // A text area is edited inside its scroll view, whose frame is the one the user sees.
        for (QQuickItem *up = focusItem->parentItem(); up; up = up->parentItem()) {
            if (up->inherits("QQuickFlickable"))
                return up;
        }
        return focusItem;
    }
    return nullptr;
}

std::optional<QRectF> FocusRelease::editingFrame(QQuickWindow *window)
{
    if (!window)
        return std::nullopt;
    QQuickItem *item = editedItem(window->activeFocusItem());
    if (!item)
        return std::nullopt;
    const QRectF frame = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return frame.adjusted(-kSlack, -kSlack, kSlack, kSlack);
}

bool FocusRelease::eventFilter(QObject *watched, QEvent *event)
{
    // Items receive the same mouse events again after the window; only the window's copy counts.
    if (!watched->isWindowType())
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        m_downPoint = mouse->scenePosition();
        m_focusAtDown = window ? window->activeFocusItem() : nullptr;
        return false;
    }
    if (!window || !m_downPoint)
        return false;
    const QPointF down = *m_downPoint;
    const QPointF up = mouse->scenePosition();
    m_downPoint.reset();
    // After the click has been delivered, so a click on another field has already moved the focus.
    QMetaObject::invokeMethod(
        this, [this, window = QPointer<QQuickWindow>(window), down, up, focusAtDown = m_focusAtDown] {
            if (window)
                releaseIfOutside(window, down, up, focusAtDown);
        },
        Qt::QueuedConnection);
    return false;
}

void FocusRelease::releaseIfOutside(QQuickWindow *window, QPointF down, QPointF up, QQuickItem *focusAtDown)
{
    // The focus moved during the click: to where the click put it, which stays.
    if (!focusAtDown || window->activeFocusItem() != focusAtDown)
        return;
    const std::optional<QRectF> frame = editingFrame(window);
    if (!frame || frame->contains(down) || frame->contains(up))
        return;
    if (QQuickItem *item = window->activeFocusItem())
        item->setFocus(false);
}

#include "moc_FocusRelease.cpp"
