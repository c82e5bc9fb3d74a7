/*
 * Keeps the first child item at the viewport's bounds. Child changes arrive through itemChange,
 * which connects or disconnects the geometry signals, refits and updates the content property;
 * show only changes parents and leaves the rest to that path.
 */
#include "Kit/NativeViewport/NativeViewport.h"

#include "Core/Properties/AssignChanged.h"

namespace {

void relayoutTree(QQuickItem *item)
{
    // polish marks the item so that ensurePolished lays it out now instead of before the next
    // frame. Parents go first, so children are laid out within sizes already settled.
    item->polish();
    item->ensurePolished();
    if (item->flags() & QQuickItem::ItemHasContents)
        item->update();
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        relayoutTree(child);
}

} // namespace

NativeViewport::NativeViewport(QQuickItem *parent) : QQuickItem(parent)
{
    setClip(true);
}

void NativeViewport::setAcceptsContentInput(bool accepts)
{
    if (assignChanged(m_acceptsContentInput, accepts))
        Q_EMIT acceptsContentInputChanged();
}

void NativeViewport::show(QQuickItem *item)
{
    if (!item)
        return;
    if (item->parentItem() == this) {
        fitContent();
        return;
    }
    const auto children = childItems();
    // The others leave before the new item enters, since the first child is the one treated as
    // content.
    for (QQuickItem *child : children)
        child->setParentItem(nullptr);
    item->setParentItem(this);
}

void NativeViewport::restoreContentLayout()
{
    // The size is set first, so the layout pass below works with the final bounds.
    fitContent();
    if (QQuickItem *item = content())
        relayoutTree(item);
}

bool NativeViewport::contains(const QPointF &point) const
{
    return m_acceptsContentInput && QQuickItem::contains(point);
}

void NativeViewport::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitContent();
}

void NativeViewport::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemChildAddedChange) {
        // Whoever else moves or resizes the content, it snaps back to the viewport's bounds.
        for (auto signal : {&QQuickItem::xChanged, &QQuickItem::yChanged, &QQuickItem::widthChanged,
                            &QQuickItem::heightChanged})
            connect(data.item, signal, this, &NativeViewport::fitContent);
        contentMayHaveChanged();
    } else if (change == ItemChildRemovedChange) {
        // An item that left may be moved by its new parent without refitting the content here.
        disconnect(data.item, nullptr, this, nullptr);
        contentMayHaveChanged();
    }
}

void NativeViewport::contentMayHaveChanged()
{
    const auto children = childItems();
    QQuickItem *first = children.isEmpty() ? nullptr : children.first();
    // Fitted before the signal, so a listener of contentChanged finds the item already in place.
    fitContent();
    if (assignChanged(m_content, first))
        Q_EMIT contentChanged();
}

void NativeViewport::fitContent()
{
    const auto children = childItems();
    QQuickItem *item = children.isEmpty() ? nullptr : children.first();
    if (!item)
        return;
    const QRectF bounds(QPointF(0, 0), size());
    // Setting position or size fires the signals that call this method again; the comparison ends
    // that recursion once the bounds match.
    if (QRectF(item->position(), item->size()) != bounds) {
        item->setPosition(bounds.topLeft());
        item->setSize(bounds.size());
    }
}

#include "moc_NativeViewport.cpp"
