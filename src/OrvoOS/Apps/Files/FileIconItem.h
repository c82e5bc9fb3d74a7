#pragma once

#include "Core/Qml/EngineSingleton.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class FilesModel;

// Draws the icon of a file (its type's themed icon, a folder's, an app's) as the engine's file
// model renders it, scaled to the item's size. Painting never waits on the disk: until the model
// has looked at the file, a faint placeholder shows.
class FileIconItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)

public:
    explicit FileIconItem(QQuickItem *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;

Q_SIGNALS:
    void urlChanged();

private:
    FilesModel *files();
    void refresh();

    EngineService<FilesModel> m_files{"FilesModel"};
    bool m_followingIcons = false;
    QUrl m_url;
    QImage m_image;
};
