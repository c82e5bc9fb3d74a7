#include "Shared/FileIcon/FileIconItem.h"

#include "Core/Properties/AssignChanged.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FileOperations.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace {

// A faint rounded tile, drawn once and shared like an icon.
const QImage &placeholder()
{
    static const QImage image = [] {
        constexpr int side = 64;
        QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128, 38));
        const qreal inset = side * 0.12;
        painter.drawRoundedRect(QRectF(0, 0, side, side).adjusted(inset, inset * 0.5, -inset, -inset * 0.5),
            side * 0.1, side * 0.1);
        return drawn;
    }();
    return image;
}

} // namespace

// The textures of one window's file icons, one per picture: icons are shared images (one per
// type), so a folder of many files needs a handful of uploads however many rows come and go.
// Found or made on the main thread; textures are made while the scene graph syncs and dropped
// with it.
class IconTextures : public QObject
{
public:
    static IconTextures *of(QQuickWindow *window)
    {
        if (!window)
            return nullptr;
        IconTextures *&textures = windows()[window];
        if (!textures)
            textures = new IconTextures(window);
        return textures;
    }

    ~IconTextures() override { windows().remove(m_window); }

    // On the render thread, while the main thread waits for the sync.
    QSGTexture *texture(const QImage &image)
    {
        QSGTexture *&texture = m_textures[image.cacheKey()];
        // Icons are drawn large and shown small: mipmaps keep them smooth at every size.
        if (!texture)
            texture = m_window->createTextureFromImage(image, QQuickWindow::TextureHasMipmaps);
        return texture;
    }

private:
    explicit IconTextures(QQuickWindow *window)
        : QObject(window)
        , m_window(window)
    {
        connect(window, &QQuickWindow::sceneGraphInvalidated, this, [this] {
            qDeleteAll(m_textures);
            m_textures.clear();
        }, Qt::DirectConnection);
    }

    // Main thread only.
    static QHash<QQuickWindow *, IconTextures *> &windows()
    {
        static QHash<QQuickWindow *, IconTextures *> all;
        return all;
    }

    QQuickWindow *m_window;
    QHash<qint64, QSGTexture *> m_textures;
};


FileIconItem::FileIconItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void FileIconItem::setUrl(const QUrl &url)
{
    if (!assignChanged(m_url, url))
        return;
    Q_EMIT urlChanged();
    refresh();
}

QImage FileIconItem::shownImage() const
{
    if (m_url.isEmpty())
        return {};
    return m_image.isNull() ? placeholder() : m_image;
}

// The engine's file model, followed for icons that arrive later from the first time it is found.
FilesModel *FileIconItem::files()
{
    FilesModel *model = m_files.of(this);
    if (model && !m_followingIcons) {
        m_followingIcons = true;
        connect(&model->operations(), &FileOperations::iconReady, this, [this](const QUrl &url) {
            if (url == m_url)
                refresh();
        });
    }
    return model;
}

void FileIconItem::componentComplete()
{
    QQuickItem::componentComplete();
    refresh();
}

void FileIconItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        m_textures = IconTextures::of(data.window);
        update();
    }
}

void FileIconItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

// On the main thread: the render thread only draws what is here.
void FileIconItem::refresh()
{
    FilesModel *model = files();
    m_image = m_url.isEmpty() || !model ? QImage() : model->operations().icon(m_url);
    update();
}

QSGNode *FileIconItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    const QImage image = shownImage();
    if (image.isNull() || !m_textures || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(false);
        node->setFiltering(QSGTexture::Linear);
        node->setMipmapFiltering(QSGTexture::Linear);
    }
    node->setTexture(m_textures->texture(image));
    node->setRect(boundingRect());
    return node;
}

#include "moc_FileIconItem.cpp"
