#pragma once

#include "Core/Qml/EngineServices.h"
#include "Kit/Resize/ResizeDebounce.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Holds content that lays out expensively (grids, wrapped text) and builds it anew, from scratch,
// a quarter second after the width last changed, so that a live window resize costs one rebuild
// after the user stops instead of one per frame. The width counts rounded to half points; height
// changes never rebuild. The content fills the item; the first width it gets is no change.
//
//   RelayoutAfterResize { anchors.fill: parent; GridView { ... } }
class RelayoutAfterResize : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("DefaultProperty", "content")
    Q_PROPERTY(QQmlComponent *content READ content WRITE setContent NOTIFY contentChanged)
    // The current build of the content; null while there is no content.
    Q_PROPERTY(QQuickItem *contentItem READ contentItem NOTIFY contentItemChanged)
    // How many times the content was rebuilt after a resize.
    Q_PROPERTY(int epoch READ epoch NOTIFY epochChanged)

public:
    explicit RelayoutAfterResize(QQuickItem *parent = nullptr);

    QQmlComponent *content() const { return m_content; }
    void setContent(QQmlComponent *content);
    QQuickItem *contentItem() const { return m_contentItem; }
    int epoch() const { return m_epoch; }

Q_SIGNALS:
    void contentChanged();
    void contentItemChanged();
    void epochChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void rebuild();
    void fitContent();

    QPointer<QQmlComponent> m_content;
    QPointer<QQuickItem> m_contentItem;
    int m_epoch = 0;
    EngineService<Clock> m_clock;
    ResizeDebounce m_debounce;
};
