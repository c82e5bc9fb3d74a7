#pragma once

#include "Core/Qml/EngineServices.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class FilesModel;
class IconTextures;

// Draws the icon of a file (its type's themed icon, a folder's, an app's) as the engine's file
// model renders it, scaled to the item's size. Painting never waits on the disk: until the model
// has looked at the file, a faint placeholder shows. Items of one window that show the same
// picture share one texture, so a view that makes rows as it scrolls uploads nothing new.
class FileIconItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)

public:
    explicit FileIconItem(QQuickItem *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);

    // The picture drawn now: the icon, the placeholder, or none without a url.
    QImage shownImage() const;

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

Q_SIGNALS:
    void urlChanged();

private:
    FilesModel *files();
    void refresh();

    EngineService<FilesModel> m_files;
    bool m_followingIcons = false;
    QUrl m_url;
    QImage m_image;
    // The window's shared textures; set on the main thread as the item enters a window.
    QPointer<IconTextures> m_textures;
};
