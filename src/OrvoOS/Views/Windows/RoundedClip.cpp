#include "Views/Windows/RoundedClip.h"

#include "Core/Properties/AssignChanged.h"

// The clip node the window makes for an item that clips is reached only inside Qt Quick; it can
// round its corners.
#include <QtQuick/private/qquickclipnode_p.h>
#include <QtQuick/private/qquickitem_p.h>

RoundedClip::RoundedClip(QQuickItem *parent)
    : QQuickItem(parent)
{
    // The clip node is rounded where the item's own node is updated.
    setFlag(ItemHasContents);
    connect(this, &QQuickItem::clipChanged, this, &QQuickItem::update);
}

void RoundedClip::setRadius(qreal radius)
{
    if (!assignChanged(m_radius, radius))
        return;
    Q_EMIT radiusChanged();
    update();
}

// Runs after the window has made or resized the clip node; a resize keeps the radius.
QSGNode *RoundedClip::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (QQuickDefaultClipNode *clip = QQuickItemPrivate::get(this)->clipNode();
        clip && !qFuzzyCompare(1 + clip->radius(), 1 + m_radius)) {
        clip->setRadius(m_radius);
        clip->update();
    }
    delete old;
    return nullptr;
}

#include "moc_RoundedClip.cpp"
