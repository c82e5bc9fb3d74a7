#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Draws the icon of a file (its type's themed icon, a folder's, an app's) as the shared file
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

Q_SIGNALS:
    void urlChanged();

private:
    void refresh();

    QUrl m_url;
    QImage m_image;
};
