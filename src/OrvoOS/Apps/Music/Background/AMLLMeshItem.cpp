/*
 * Draws one of the driver's meshes through a scene-graph node with its own material and shader.
 * The driver's frame signal asks for a repaint, and updatePaintNode then copies the mesh into the
 * node while the main thread is held, so the driver can be read without locks. It copies as little
 * as it can: a new serial rebuilds geometry and texture, a new shape version rewrites the
 * vertices, and the uniforms go over on every repaint.
 */
#include "Apps/Music/Background/AMLLMeshItem.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Music/Background/AlbumTexture.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGMaterial>
#include <QSGMaterialShader>
#include <QSGTexture>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The uniform block of amllmesh.vert and .frag: the matrix, the eight mesh uniforms, the size.
constexpr int meshMatrixBytes = 64;
constexpr int meshUniformBytes = int(sizeof(MeshUniforms));
// The struct is copied into the block byte for byte, so a field added to it has to be added to
// both shaders as well.
static_assert(meshUniformBytes == 32);

// Holds what one node's draw needs and owns the texture, which goes when the node goes.
class AMLLMeshMaterial final : public QSGMaterial
{
public:
    AMLLMeshMaterial()
    {
        // Blending lands the node in the unordered pass; the shader forces One/Zero, so the mesh
        // writes its colour and alpha as they are. Batching would merge and rewrite the vertices.
        setFlag(Blending | NoBatching);
    }
    ~AMLLMeshMaterial() override { delete texture; }

    QSGMaterialType *type() const override
    {
        // The address of this one static object identifies the material type, which lets all mesh
        // nodes share a shader.
        static QSGMaterialType meshType;
        return &meshType;
    }
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode) const override;
    int compare(const QSGMaterial *other) const override
    {
        // Two materials are equal only if they are the same object, since each has its own texture
        // and uniforms. Otherwise the addresses give a stable order.
        return this == other ? 0 : (this < other ? -1 : 1);
    }

    QSGTexture *texture = nullptr;
    quint64 textureSerial = 0;
    MeshUniforms uniforms;
    QSizeF itemSize;
};

class AMLLMeshShader final : public QSGMaterialShader
{
public:
    AMLLMeshShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/OrvoOS/Apps/Music/Background/amllmesh.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/OrvoOS/Apps/Music/Background/amllmesh.frag.qsb"));
        // Without this flag updateGraphicsPipelineState is not called and the usual blend factors
        // stay.
        setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override
    {
        // Each stage's compiler may drop members it does not read, so the block may end early;
        // write what it holds.
        QByteArray *buffer = state.uniformData();
        const auto *material = static_cast<AMLLMeshMaterial *>(newMaterial);
        // QSizeF holds doubles, while the block takes 32-bit floats.
        const float size[2] = {float(material->itemSize.width()), float(material->itemSize.height())};
        const QMatrix4x4 matrix = state.combinedMatrix();
        // Order and sizes follow the block: matrix at 0, uniforms at 64, size at 96, 104 bytes in
        // all.
        const std::pair<const void *, int> parts[] = {{matrix.constData(), meshMatrixBytes},
                                                      {&material->uniforms, meshUniformBytes},
                                                      {size, int(sizeof size)}};
        int offset = 0;
        for (const auto &[data, bytes] : parts) {
            // With a block of 96 bytes, matrix and uniforms fit and the size gets 96 - 96 = 0
            // bytes. A negative rest is clamped to 0 too.
            const int fits = std::clamp(int(buffer->size()) - offset, 0, bytes);
            std::memcpy(buffer->data() + offset, data, size_t(fits));
            offset += bytes;
        }
        return true;
    }

    void updateSampledImage(RenderState &state, int binding, QSGTexture **texture, QSGMaterial *newMaterial,
                            QSGMaterial *) override
    {
        QSGTexture *cover = static_cast<AMLLMeshMaterial *>(newMaterial)->texture;
        // The cover is the sampler at binding 1; any other binding is left alone.
        if (binding != 1 || !cover)
            return;
        // A material's own texture uploads when its shader commits it.
        cover->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = cover;
    }

    bool updateGraphicsPipelineState(RenderState &, GraphicsPipelineState *state, QSGMaterial *,
                                     QSGMaterial *) override
    {
        // Source times one plus target times zero: 0.2 drawn over 0.9 gives 0.2.
        state->blendEnable = true;
        state->srcColor = GraphicsPipelineState::One;
        state->dstColor = GraphicsPipelineState::Zero;
        return true;
    }
};

QSGMaterialShader *AMLLMeshMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new AMLLMeshShader;
}

const QSGGeometry::AttributeSet &meshAttributes()
{
    // Position, colour and texture coordinate take 2 + 3 + 2 = 7 floats, 28 bytes a vertex. The
    // mesh's vertices are copied in unchanged, so both layouts must agree. The arrays are static
    // because a geometry keeps referring to its attribute set.
    static const QSGGeometry::Attribute attributes[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 3, QSGGeometry::FloatType, QSGGeometry::ColorAttribute),
        QSGGeometry::Attribute::createWithAttributeType(2, 2, QSGGeometry::FloatType, QSGGeometry::TexCoordAttribute),
    };
    static const QSGGeometry::AttributeSet set = {3, int(sizeof(float)) * 7, attributes};
    return set;
}

// Remembers which mesh and which shape it last took over. It starts at serial 0, so a mesh needs
// another serial to get its geometry and texture built.
class AMLLMeshNode final : public QSGGeometryNode
{
public:
    AMLLMeshNode()
    {
        // The material is a member, so the node is not flagged as its owner; it would otherwise be
        // deleted twice.
        setMaterial(&material);
    }

    AMLLMeshMaterial material;
    quint64 serial = 0;
    quint64 shapeVersion = 0;
};

} // namespace

AMLLMeshItem::AMLLMeshItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents);
}

void AMLLMeshItem::setDriver(AMLLBackgroundDriver *driver)
{
    if (m_driver == driver)
        return;
    // Otherwise the former driver would go on asking this item for repaints.
    disconnect(m_frames);
    m_driver = driver;
    if (driver)
        m_frames = connect(driver, &AMLLBackgroundDriver::frameAdvanced, this, &AMLLMeshItem::frameAdvanced);
    Q_EMIT driverChanged();
    update();
}

void AMLLMeshItem::frameAdvanced()
{
    const bool hasMesh = m_driver && m_driver->meshAt(m_slot);
    // For mesh, none, none this asks twice: once to draw, once to clear, then no more.
    if (hasMesh || m_hadMesh)
        update();
    m_hadMesh = hasMesh;
}

void AMLLMeshItem::setSlot(int slot)
{
    if (!assignChanged(m_slot, slot))
        return;
    Q_EMIT slotChanged();
    update();
}

QSGNode *AMLLMeshItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const AMLLMeshRenderer::MeshState *mesh = m_driver ? m_driver->meshAt(m_slot) : nullptr;
    // The texture's size is tested because its raw bytes are wrapped in an image of fixed side
    // below.
    if (!mesh || mesh->indexCount <= 0 || width() <= 0 || height() <= 0 || !window()
        || mesh->texture.size() != AlbumTexture::byteCount) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<AMLLMeshNode *>(old);
    if (!node)
        node = new AMLLMeshNode;
    // 700 floats make 100 vertices.
    const int vertexCount = int(mesh->vertices.size() / 7);
    if (node->serial != mesh->serial) {
        node->serial = mesh->serial;
        // Made to differ on purpose, so that the shape step below fills the new, still empty
        // vertices.
        node->shapeVersion = mesh->shapeVersion - 1;
        auto *geometry = new QSGGeometry(meshAttributes(), vertexCount, mesh->indexCount,
                                         QSGGeometry::UnsignedIntType);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        // The indices are 32 bits wide, matching UnsignedIntType above.
        std::memcpy(geometry->indexData(), mesh->indices.data(), size_t(mesh->indexCount) * sizeof(quint32));
        node->setGeometry(geometry);
        // The node now frees its geometry, also when a later mesh replaces it.
        node->setFlag(QSGNode::OwnsGeometry);
        // Already premultiplied RGBA8888, which the scene graph uploads as it is; a texture of its
        // own (never a part of the atlas), since the mesh samples beyond 0…1 in mirrored repeat.
        const QImage image(reinterpret_cast<const uchar *>(mesh->texture.constData()), AlbumTexture::side,
                           AlbumTexture::side, AlbumTexture::side * 4, QImage::Format_RGBA8888_Premultiplied);
        // The material's destructor frees just the last texture, so the one being replaced goes
        // here. The new one is made from a deep copy, because the image merely borrows the mesh's
        // bytes and the upload comes later.
        delete node->material.texture;
        node->material.texture = window()->createTextureFromImage(image.copy(), QQuickWindow::TextureHasAlphaChannel);
        node->material.texture->setFiltering(QSGTexture::Linear);
        node->material.texture->setHorizontalWrapMode(QSGTexture::MirroredRepeat);
        node->material.texture->setVerticalWrapMode(QSGTexture::MirroredRepeat);
    }
    // The copy takes the mesh's length, so the counts must match or it would write past the
    // geometry. On a mismatch the version is not taken over either, and the next repaint tries
    // again.
    if (node->shapeVersion != mesh->shapeVersion && node->geometry()->vertexCount() == vertexCount) {
        node->shapeVersion = mesh->shapeVersion;
        std::memcpy(node->geometry()->vertexData(), mesh->vertices.data(), mesh->vertices.size() * sizeof(float));
        node->markDirty(QSGNode::DirtyGeometry);
    }
    node->material.uniforms = m_driver->uniforms();
    node->material.itemSize = size();
    // The uniforms may change with each frame, so the material is marked even when the mesh is the
    // same.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

#include "moc_AMLLMeshItem.cpp"
