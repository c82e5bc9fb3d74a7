/*
 * Draws a shadow as eight textured pieces cut from one small picture. A changed shadow value or
 * item size works out again whether there is anything to draw and asks for an update. The scene
 * graph then calls updatePaintNode, which fetches the picture, uploads it if a value changed, and
 * lays the pieces out for the present size. m_pictureChanged carries the need for a new texture
 * from the setters to that call.
 */
#include "Kit/Surfaces/RestingShadow.h"

#include "Core/Properties/AssignChanged.h"

#include <QMutex>
#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGTextureMaterial>
#include <QSGTexture>

#include <memory>

namespace {

// The parts as one geometry over the picture's texture, which goes with the node.
class RestingShadowNode final : public QSGGeometryNode
{
public:
    // Two triangles for each of the eight parts.
    RestingShadowNode() : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 6 * 8)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        setGeometry(&m_geometry);
        m_material.setFiltering(QSGTexture::Linear);
        setMaterial(&m_material);
    }

    void setTexture(QSGTexture *texture)
    {
        // The material holds only a bare pointer, so it is given the new texture in the same call
        // that frees the old one.
        m_texture.reset(texture);
        m_material.setTexture(texture);
        markDirty(DirtyMaterial);
    }

    // Needs setTexture to have run, as it reads the texture's rectangle, and no more than eight
    // parts, as the geometry has a fixed 48 vertices.
    void setParts(const QList<ShadowPatch::Part> &parts, QSizeF pictureSize)
    {
        // Texel positions to the texture's coordinates; in the atlas the picture is a part of it.
        const QRectF within = m_texture->normalizedTextureSubRect();
        // In a picture 87 pixels wide, x = 43.5 lands halfway across the texture's rectangle.
        const auto u = [&](qreal x) { return float(within.x() + x / pictureSize.width() * within.width()); };
        const auto v = [&](qreal y) { return float(within.y() + y / pictureSize.height() * within.height()); };
        QSGGeometry::TexturedPoint2D *vertex = m_geometry.vertexDataAsTexturedPoint2D();
        for (const ShadowPatch::Part &part : parts) {
            const QRectF &t = part.target;
            const QRectF &s = part.source;
            const QSGGeometry::TexturedPoint2D corners[4] = {
                {float(t.left()), float(t.top()), u(s.left()), v(s.top())},
                {float(t.right()), float(t.top()), u(s.right()), v(s.top())},
                {float(t.left()), float(t.bottom()), u(s.left()), v(s.bottom())},
                {float(t.right()), float(t.bottom()), u(s.right()), v(s.bottom())},
            };
            // The two triangles share the diagonal from top right to bottom left.
            for (const int corner : {0, 1, 2, 1, 3, 2})
                *vertex++ = corners[corner];
        }
        markDirty(DirtyGeometry);
    }

private:
    QSGGeometry m_geometry;
    QSGTextureMaterial m_material;
    std::unique_ptr<QSGTexture> m_texture;
};

// Cards of one grid ask for the same picture; it is made once for them all, on whichever render
// thread asks first.
QImage patchShadowPicture(const ShadowPatch::Shadow &shadow)
{
    static QMutex lock;
    static ShadowPatch::Shadow last;
    static QImage picture;
    // Held until the return value is copied; QImage shares its pixels by reference count, so a
    // later replacement leaves the caller's image intact.
    QMutexLocker locker(&lock);
    // Only the latest shadow is kept, so asking for a different one replaces it.
    const bool same = !picture.isNull() && last.corner == shadow.corner && last.opacity == shadow.opacity
                      && last.radius == shadow.radius && last.offsetY == shadow.offsetY;
    if (!same) {
        picture = ShadowPatch::patch(shadow);
        last = shadow;
    }
    return picture;
}

} // namespace

RestingShadow::RestingShadow(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void RestingShadow::setValue(qreal ShadowPatch::Shadow::*field, qreal value)
{
    if (!assignChanged(m_shadow.*field, value))
        return;
    // Set before update(), so that the next updatePaintNode uploads a new texture.
    m_pictureChanged = true;
    Q_EMIT shadowChanged();
    updateDrawable();
    update();
}

void RestingShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone changes nothing here, since the parts are placed in the item's own coordinates.
    if (newGeometry.size() != oldGeometry.size()) {
        updateDrawable();
        update();
    }
}

void RestingShadow::updateDrawable()
{
    const int smallest = ShadowPatch::smallestShape(m_shadow);
    const bool drawable = m_shadow.opacity > 0 && width() >= smallest && height() >= smallest;
    if (assignChanged(m_drawable, drawable))
        Q_EMIT drawableChanged();
}

QSGNode *RestingShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<RestingShadowNode *>(old);
    if (!m_drawable || !window()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = new RestingShadowNode;
        // The earlier texture went with its node, so a new node needs one even if no value
        // changed; setParts would otherwise have no texture to read.
        m_pictureChanged = true;
    }
    const QImage picture = patchShadowPicture(m_shadow);
    if (m_pictureChanged) {
        node->setTexture(window()->createTextureFromImage(
            picture, QQuickWindow::CreateTextureOptions(QQuickWindow::TextureCanUseAtlas | QQuickWindow::TextureHasAlphaChannel)));
        m_pictureChanged = false;
    }
    // Done on every update, because a resize moves the parts while the texture stays the same.
    node->setParts(ShadowPatch::outsideParts(m_shadow, size()), picture.size());
    return node;
}

#include "moc_RestingShadow.cpp"
