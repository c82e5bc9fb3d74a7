/*
 * Builds an item from the content component and replaces it when the component changes or the
 * width settles. Each change of geometry first stretches the current build to the new size, then
 * hands the width to the debounce, whose callback raises epoch and calls rebuild(). The first
 * build waits for componentComplete().
 */
#include "Kit/Resize/RelayoutAfterResize.h"

#include "Core/Properties/AssignChanged.h"

#include <QQmlContext>
#include <QQmlInfo>

RelayoutAfterResize::RelayoutAfterResize(QQuickItem *parent) : QQuickItem(parent) {}

void RelayoutAfterResize::setContent(QQmlComponent *content)
{
    if (!assignChanged(m_content, content))
        return;
    Q_EMIT contentChanged();
    if (isComponentComplete())
        rebuild();
}

void RelayoutAfterResize::componentComplete()
{
    QQuickItem::componentComplete();
    rebuild();
}

void RelayoutAfterResize::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitContent();
    Clock *clock = m_clock.of(this);
    if (!clock)
        return;
    // The height is passed as 0, so it never differs. Widths of 300 and 300.2 both round to 300
    // and start no wait; 300.3 becomes 300.5 and does.
    m_debounce.measured(QSizeF(roundedToHalfPoint(newGeometry.width()), 0), *clock, this, [this] {
        // Raised before the rebuild, so the new content already reads the new epoch as it is
        // created.
        ++m_epoch;
        Q_EMIT epochChanged();
        rebuild();
    });
}

void RelayoutAfterResize::rebuild()
{
    if (!m_contentItem && !m_content)
        return;
    if (m_contentItem) {
        // Out of the scene at once; deleted once the events that may still refer to it are done.
        m_contentItem->setParentItem(nullptr);
        m_contentItem->deleteLater();
        m_contentItem = nullptr;
    }
    if (m_content) {
        QQmlContext *context = m_content->creationContext() ? m_content->creationContext() : qmlContext(this);
        // Creation is split in two so that the item has its parent and size before
        // completeCreate() finishes its bindings and completion handlers.
        QObject *object = m_content->beginCreate(context);
        auto *item = qobject_cast<QQuickItem *>(object);
        if (item) {
            // The QObject parent owns the item's lifetime; the parent item below puts it in the
            // scene.
            item->setParent(this);
            item->setParentItem(this);
            m_contentItem = item;
            fitContent();
        }
        m_content->completeCreate();
        // No object means creation failed and the errors are logged; an object that is not an item
        // cannot be shown and is deleted.
        if (!object)
            qmlWarning(this) << m_content->errors();
        else if (!item)
            delete object;
    }
    Q_EMIT contentItemChanged();
}

void RelayoutAfterResize::fitContent()
{
    if (m_contentItem)
        m_contentItem->setSize(size());
}

#include "moc_RelayoutAfterResize.cpp"
