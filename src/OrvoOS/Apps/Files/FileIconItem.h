#pragma once

#include "Core/Qml/EngineSingleton.h"

#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class FilesModel;

// Draws the icon of a file (its type's themed icon, a folder's, an app's) as the engine's file
// model renders it, scaled to the item's size.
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

Q_SIGNALS:
    void urlChanged();

private:
    EngineService<FilesModel> m_files{"FilesModel"};
    QUrl m_url;
};
