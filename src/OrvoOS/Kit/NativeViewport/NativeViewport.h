#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Hosts one content item that the surrounding views cannot draw themselves (the browser engine's
// page view), always exactly the viewport's size, placed at its top-left corner, set directly
// (never animated) and clipped. With acceptsContentInput off, the viewport and everything inside
// it let the mouse through to whatever lies behind.
class NativeViewport : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool acceptsContentInput READ acceptsContentInput WRITE setAcceptsContentInput
                   NOTIFY acceptsContentInputChanged)
    Q_PROPERTY(QQuickItem *content READ content NOTIFY contentChanged)

public:
    explicit NativeViewport(QQuickItem *parent = nullptr);

    bool acceptsContentInput() const { return m_acceptsContentInput; }
    void setAcceptsContentInput(bool accepts);
    // The hosted item; null while empty.
    QQuickItem *content() const { return m_content; }

    // Shows item as the only content: the item already shown is only refitted; another one takes
    // the place of every current child and leaves its previous parent.
    Q_INVOKABLE void show(QQuickItem *item);
    // Refits the content and lays out and repaints its whole tree at once, for content that was
    // hidden and shows again. Does nothing while empty.
    Q_INVOKABLE void restoreContentLayout();

    // Mouse delivery stops here when input is off: the viewport clips, so a point it does not
    // contain reaches none of its children.
    bool contains(const QPointF &point) const override;

Q_SIGNALS:
    void acceptsContentInputChanged();
    void contentChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void fitContent();
    void contentMayHaveChanged();

    bool m_acceptsContentInput = true;
    QPointer<QQuickItem> m_content;
};
